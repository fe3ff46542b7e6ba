#pragma once
// The dots of a picture drawn at any scale, family by family: the pass's
// own samples and projection, each dot placed by the picture's rounding rule
// on a grid of another size.

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/draw_params.h"
#include "render/retinal_projection.h"

namespace pexolar {

// Pixels per radian on a square grid of `grid` pixels a side: 76 at 500.
long double GridScale(int grid);

// The centre of a direction's dot on the grid: grid/2 + Round((phi*c)*scale),
// grid/2 - Round((phi*s)*scale), rounding half to even; at 500 exactly the
// picture's dot centre.
TDotCentre GridDotCentre(int grid, double polarAngle, double azimuthCos, double azimuthSin);

// The side of a dot on the grid: 2 * grid / 500, at least 1.
int GridDotSide(int grid);

// Which pixels of the grid each family's dots cover, one byte a pixel
// (row by row from the top): 0 none, else 1 + the index of the last family
// in drawing order whose dot covers it.
struct TFamilyDotMask {
  int grid = 0;
  std::vector<uint8_t> cells;
};

// Walks the families in drawing order as the plain pass does (in stretches
// on several threads, each starting with the azimuth pair the sequential
// walk holds there), and marks each dot of side GridDotSide around its
// GridDotCentre (left and top at centre - side / 2). Throws what the pass
// throws (a slope that cannot be formed, before anything is walked); stops
// with EPassCancelled when cancelled becomes true.
// When the two axis-parallel families are drawn alike (axisFamiliesAlike),
// one whose samples the other holds is left out, as the fast pass does:
// off the line of sight a sample's dot depends on the sample alone.
TFamilyDotMask FamilyDotMask(const TDrawParams& params, int grid, bool axisFamiliesAlike,
                             const std::atomic<bool>* cancelled = nullptr);

}  // namespace pexolar
