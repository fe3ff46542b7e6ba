#pragma once
// A figure ready to draw: the picture's parts as shapes in the output's own
// units (pixels for raster files, points for PDF and SVG), placed on a page
// or a square, with the colours, widths and caption the options chose.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/draw_params.h"
#include "export/params/figure_options.h"
#include "export/formats/vector_picture.h"
#include "render/figure_dots.h"
#include "render/picture_overlay.h"

namespace pexolar {

// Pieces of lines drawn at once. Cairo's stroker works on every crossing of
// a path with itself, and a family's lines all cross near its vanishing
// points: one path of n lines costs n², batches of a fixed size cost n.
constexpr size_t kLinePiecesPerBatch = 256;

// A family's lines as curves in grid coordinates, traced while they are
// drawn rather than all before: a figure of millions of lines holds one
// batch of them at a time, whatever the count.
struct TFigureLines {
  // Takes one batch of pieces; false stops the tracing.
  using TTake = std::function<bool(const TPictureCurve& batch)>;
  // Hands every piece, in drawing order, to take in batches of
  // kLinePiecesPerBatch (the last may be shorter; an empty one is never
  // handed on). False when take stopped it or the scene's stop request was
  // raised; empty for a family with no lines.
  std::function<bool(const TTake& take)> forEachBatch;

  bool Empty() const { return !forEachBatch; }
  // Every piece at once: for callers that want the whole curve and know
  // it is small.
  TPictureCurve All() const;
};

// One family's dots as rectangles of the picture's grid, and its lines.
struct TFigureFamily {
  TColor colour;
  std::vector<TPixelRect> dots;  // dots style
  TFigureLines lines;            // lines style
};

// Everything a figure encoder draws, in this order: background, circles,
// families, mark, overlay, caption.
struct TFigureScene {
  bool raster = false;          // pixels (PNG, GIF, BMP) rather than points
  bool antialias = true;        // false for a GIF, whose palette holds 256 colours
  double width = 500;           // output width and height in its units
  double height = 500;
  bool transparent = false;     // no background
  TColor background = clWhite;  // else this one
  double left = 0, top = 0;     // the picture square's top-left corner
  double side = 500;            // and its side, in output units
  int grid = 500;               // the picture's pixel grid the shapes are placed on
  double lineWidth = 1;         // lines' and circles' width, in output units
  bool circles = true;
  TColor circleColour = clBlack;
  double circleRadius90 = 0;    // in grid units, from the grid's centre; 0 for none
  double circleRadius180 = 0;   // (a projection may not show the circle)
  // Shapes kept inside the picture's square: a flat projection sends lines
  // far beyond it (the equidistant picture keeps within its outer circle).
  bool clipToPicture = false;
  // A field of view's rim, in grid units from the grid's centre (0 for
  // none): everything but the mark is kept inside it, and the rim itself is
  // drawn in the circles' colour, just inside, so that the view's edge shows.
  double fieldRim = 0;
  std::vector<TFigureFamily> families;  // in drawing order
  // Raster dots: which family's dot covers each pixel of the grid, laid
  // into the pixels directly (the families' dots stay empty).
  std::shared_ptr<const TFamilyDotMask> dotMask;
  bool mark = true;
  TColor markColour = clRed;
  double markRadius = 4;        // in grid units
  const TPictureOverlay* overlay = nullptr;  // in the 500 grid's units, scaled with the picture
  // A stop request, looked at while many lines are drawn: once raised, the
  // drawing gives up.
  const std::atomic<bool>* cancelled = nullptr;
  std::string caption;          // empty for none
  double captionSize = 0;       // font size in output units
  double captionBaseline = 0;   // the caption's baseline, centred under the picture
  // Output units per grid unit.
  double Scale() const { return side / grid; }
};

// The caption "auto" stands for: "elevation 30°, distance 50", the turn of
// the gaze when there is one ("yaw 30°, roll 10°"), and the swept
// parameter's name and value when it is another.
std::string AutoCaption(const TDrawParams& params, std::optional<size_t> sweptParam = std::nullopt,
                        const TGazeTurn& turn = {});

// Places the picture square (and the caption band under it) on the page or
// square the options ask for, and sets the widths that follow from it.
void LayOutFigure(TFigureScene& scene, const TFigureOptions& options, bool raster, bool hasCaption);

// Builds the figure of the parameters. Throws what the pass throws.
TFigureScene BuildFigureScene(const TDrawParams& params, const TFigureOptions& options, bool raster, bool antialias,
                              const std::string& caption, const TPictureOverlay* overlay,
                              const std::atomic<bool>* cancelled = nullptr);

}  // namespace pexolar
