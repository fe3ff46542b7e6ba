#pragma once
// The dots of a picture drawn at any scale, family by family: the pass's
// own samples and projection, each dot placed by the picture's rounding rule
// on a grid of another size.

#include <atomic>
#include <cstdint>
#include <exception>
#include <vector>

#include "core/draw_params.h"
#include "render/canvas.h"
#include "render/picture_layout.h"
#include "render/retinal_projection.h"

namespace pexolar {

// Which pixels of the grid each family's dots cover, one byte a pixel
// (row by row from the top): 0 none, else 1 + the index of the last family
// in drawing order whose dot covers it.
struct TFamilyDotMask {
  int grid = 0;
  std::vector<uint8_t> cells;
};

// Marks each dot of every family, of the layout's DotSide around its
// RetinaDotCentreIn (left and top at centre - side / 2); the grid is the
// layout's size. An equidistant layout's dots are found by the fast pass's
// walk, any other projection's point by point. Throws what the pass throws
// (a slope that cannot be formed, before anything is walked); stops with
// EPassCancelled when cancelled becomes true.
// When the two axis-parallel families are drawn alike (axisFamiliesAlike),
// one whose samples the other holds is left out, as the fast pass does:
// off the line of sight a sample's dot depends on the sample alone.
TFamilyDotMask FamilyDotMask(const TDrawParams& params, const TPictureLayout& layout, bool axisFamiliesAlike,
                             const std::atomic<bool>* cancelled = nullptr);

// Sets every pixel the mask marks to colour (a pass's dots, in its pen's
// colour, on a canvas of the mask's size).
void PaintDotMask(TCanvas& canvas, const TFamilyDotMask& mask, TColor colour);

// The same mask found by walking the families in drawing order as the plain
// pass does (in stretches on several threads, each starting with the azimuth
// pair the sequential walk holds there): every projection's route, and the
// reference the fast route is checked against.
TFamilyDotMask FamilyDotMaskPointByPoint(const TDrawParams& params, const TPictureLayout& layout,
                                         bool axisFamiliesAlike, const std::atomic<bool>* cancelled = nullptr);

// A pass's dots, as the plain pass leaves them: those of the families drawn
// before one whose slope cannot be formed, and that family's error; or
// those found before the pass was cancelled.
struct TPassDotMask {
  TFamilyDotMask mask;
  std::exception_ptr failure;  // empty when every family is drawn
  bool cancelled = false;      // the walk stopped early: mask holds the dots found so far
};

// The pass's dots walked point by point on all cores, the axis-parallel
// families alike; fraction, when given, follows the walk, and cancelled,
// when given and raised, stops it.
TPassDotMask PassDotMaskPointByPoint(const TDrawParams& params, const TPictureLayout& layout,
                                     const std::atomic<bool>* cancelled, std::atomic<double>* fraction);

}  // namespace pexolar
