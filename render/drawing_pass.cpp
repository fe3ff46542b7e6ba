#include "render/drawing_pass.h"

#include "render/line_families.h"
#include "render/retinal_projection.h"
#include "render/room_pass.h"
#include "render/slanted_lines.h"

namespace pexolar {

namespace {

// The ellipse inscribed in the square of the given radius around the centre.
void CentredCircle(TCanvas& canvas, int centre, int radius) {
  canvas.Ellipse(centre - radius, centre - radius, centre + radius, centre + radius);
}

}  // namespace

void DrawPassBackground(TCanvas& canvas, const TPictureLayout& layout) {
  canvas.SetPenColor(clWhite);
  canvas.SetBrushColor(clWhite);  // solid from here, whatever the last pass left
  canvas.Rectangle(0, 0, layout.size + 1, layout.size + 1);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.SetPenColor(clBlack);
  // By default (131, 131, 369, 369) and (11, 11, 489, 489). A field of
  // view keeps the circles inside it and draws its rim.
  const auto inField = [&](int degrees) { return layout.fieldDeg == 0 || degrees < layout.fieldDeg; };
  if (const std::optional<int> r = layout.CircleRadius(90); r && inField(90)) CentredCircle(canvas, layout.Centre(), *r);
  // 180 degrees: straight behind the eye.
  if (const std::optional<int> r = layout.CircleRadius(180); r && inField(180)) CentredCircle(canvas, layout.Centre(), *r);
  if (layout.fieldDeg != 0) CentredCircle(canvas, layout.Centre(), layout.Centre());
  canvas.SetBrushColor(clBlack);  // solid again: every dot is all black
}

void DrawFixationMark(TCanvas& canvas, const TPictureLayout& layout) {
  canvas.SetPenColor(clRed);
  canvas.SetBrushColor(clRed);
  CentredCircle(canvas, layout.Centre(), layout.MarkRadius());  // by default (246, 246, 254, 254)
}

void RunDrawingPass(TCanvas& canvas, const TReadDrawParams& readDrawParams, const TPictureLayout& layout) {
  DrawPassBackground(canvas, layout);
  const TDrawParams p = readDrawParams();
  TProjectionState state = MakeProjectionState(p.ElevationDeg, p.PlaneDistance, layout.turn);
  DrawYParallelLines(p, state, canvas, layout);
  DrawXParallelLines(p, state, canvas, layout);
  for (const TSlantedFamily& family : SlantedFamilies(p)) DrawSlantedLines(state, canvas, family, layout);
  DrawWallsPointByPoint(canvas, p.ElevationDeg, layout);
  DrawFixationMark(canvas, layout);
}

}  // namespace pexolar
