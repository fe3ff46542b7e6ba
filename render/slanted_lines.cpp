#include "render/slanted_lines.h"

#include <cmath>

#include "app/errors.h"
#include "render/int_wrap.h"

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
  // |s| < 2^63, so the conversion is always in range.
  return Low32(llrintl(s));
}

void DrawSlantedLines(TProjectionState& state, TCanvas& canvas, int32_t interval, int32_t number, int32_t slopeNum,
                      int32_t slopeDen, int32_t halfLength) {
  if (number == 0) return;
  for (int64_t j = -int64_t{number}; j <= number; ++j) {
    const int32_t b = WrapMul32(interval, j);
    for (int64_t x = -int64_t{halfLength}; x <= halfLength; ++x) {
      // Formed for every sample, as the sample's first real operation.
      const long double slope = SlopeOf(slopeNum, slopeDen);
      const int32_t x32 = static_cast<int32_t>(x);
      DrawPlanePoint(state, canvas, x32, SlantedSampleY(slope, x32, b));
    }
  }
}

}  // namespace pexolar
