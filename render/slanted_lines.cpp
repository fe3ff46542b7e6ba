#include "render/slanted_lines.h"

#include <cmath>

#include "app/errors.h"

namespace pexolar {

long double SlopeOf(int32_t slopeNum, int32_t slopeDen) {
  if (slopeDen == 0) {
    if (slopeNum == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  return static_cast<long double>(slopeNum) / static_cast<long double>(slopeDen);
}

int32_t SlantedSampleY(long double slope, int32_t x, int32_t b) {
  long double s = slope * static_cast<long double>(x);
  s = s + static_cast<long double>(b);
  // |s| < 2^63, so the conversion to a whole number is always in range.
  return Low32(llrintl(s));
}

void DrawSlantedLines(TProjectionState& state, TCanvas& canvas, int32_t interval, int32_t number, int32_t slopeNum,
                      int32_t slopeDen, int32_t halfLength) {
  ForEachSlantedPoint(TSlantedFamily{interval, number, slopeNum, slopeDen, halfLength},
                      [&](int32_t x, int32_t y) { DrawPlanePoint(state, canvas, x, y); });
}

}  // namespace pexolar
