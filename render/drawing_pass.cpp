#include "render/drawing_pass.h"

#include "render/line_families.h"
#include "render/retinal_projection.h"
#include "render/slanted_lines.h"

namespace pexolar {

void DrawPassBackground(TCanvas& canvas) {
  canvas.SetPenColor(clWhite);
  canvas.SetBrushColor(clWhite);  // solid from here, whatever the last pass left
  canvas.Rectangle(0, 0, PictureSize + 1, PictureSize + 1);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.SetPenColor(clBlack);
  canvas.Ellipse(131, 131, 369, 369);  // 90 degrees from the gaze
  canvas.Ellipse(11, 11, 489, 489);    // 180 degrees: straight behind the eye
  canvas.SetBrushColor(clBlack);       // solid again: every dot is all black
}

void DrawFixationMark(TCanvas& canvas) {
  canvas.SetPenColor(clRed);
  canvas.SetBrushColor(clRed);
  canvas.Ellipse(246, 246, 254, 254);
}

void RunDrawingPass(TCanvas& canvas, const TReadDrawParams& readDrawParams) {
  DrawPassBackground(canvas);
  const TDrawParams p = readDrawParams();
  TProjectionState state = MakeProjectionState(p.ElevationDeg, p.PlaneDistance);
  DrawYParallelLines(p, state, canvas);
  DrawXParallelLines(p, state, canvas);
  for (const TSlantedFamily& family : SlantedFamilies(p)) DrawSlantedLines(state, canvas, family);
  DrawFixationMark(canvas);
}

}  // namespace pexolar
