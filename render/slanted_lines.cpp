/*
 * Converts a slanted family's slope fraction to a long double, rounds a point of the line y =
 * slope·x + b to a whole coordinate, gathers the draw parameters' two slanted families, and plots
 * a family's points on the plane through the projection state.
 */
#include "render/slanted_lines.h"

#include <cmath>

#include "core/errors.h"

namespace pexolar {

// A zero denominator throws: EInvalidOp for 0/0, EZeroDivide otherwise; 3/4 gives 0.75.
long double SlopeOf(int32_t slopeNum, int32_t slopeDen) {
  if (slopeDen == 0) {
    if (slopeNum == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  return static_cast<long double>(slopeNum) / static_cast<long double>(slopeDen);
}

// llrintl rounds in the current rounding mode, halves to even by default, so 2.5 gives 2.
int32_t SlantedSampleY(long double slope, int32_t x, int32_t b) {
  long double s = slope * static_cast<long double>(x);
  s = s + static_cast<long double>(b);
  // |s| < 2^63, so the conversion to a whole number is always in range.
  return Low32(llrintl(s));
}

std::array<TSlantedFamily, 2> SlantedFamilies(const TDrawParams& p) {
  return {TSlantedFamily{p.Slant1Interval, p.Slant1Number, p.Slant1SlopeNum, p.Slant1SlopeDen, p.Slant1MoveX},
          TSlantedFamily{p.Slant2Interval, p.Slant2Number, p.Slant2SlopeNum, p.Slant2SlopeDen, p.Slant2MoveX}};
}

void DrawSlantedLines(TProjectionState& state, TCanvas& canvas, const TSlantedFamily& family,
                      const TPictureLayout& layout) {
  ForEachSlantedPoint(family, [&](int32_t x, int32_t y) { DrawPlanePoint(state, canvas, x, y, layout); });
}

}  // namespace pexolar
