#pragma once
// A family of parallel slanted lines y = a*x + b.

#include <array>
#include <cstdint>

#include "core/draw_params.h"
#include "render/canvas.h"
#include "render/int_wrap.h"
#include "render/retinal_projection.h"

namespace pexolar {

// The five values of one slanted family, in the order the pass hands them on.
struct TSlantedFamily {
  int32_t interval = 0;
  int32_t number = 0;
  int32_t slopeNum = 0;
  int32_t slopeDen = 0;
  int32_t halfLength = 0;
};

// The pass's two slanted families, first and second, from the parameters:
// the one place that knows which five fields make a family.
std::array<TSlantedFamily, 2> SlantedFamilies(const TDrawParams& p);

// The slope num / den in extended precision. den = 0 throws EZeroDivide, or
// EInvalidOp for 0 / 0.
long double SlopeOf(int32_t slopeNum, int32_t slopeDen);

// y of the sample at x on the line with intercept b: a*x rounded to extended,
// plus b, rounded half to even; the low 32 bits of that whole number.
int32_t SlantedSampleY(long double slope, int32_t x, int32_t b);

// Calls visit(x, y) for every sample in drawing order: lines j = -number..number
// ascending with b = interval*j (wrapping), each at x = -halfLength..halfLength
// ascending. number == 0 returns at once; number < 0 or halfLength < 0 visits
// nothing. The slope is formed anew for each sample, so a zero denominator
// throws at the family's first sample and never in a family without samples.
template <class Visit>
void ForEachSlantedPoint(const TSlantedFamily& f, Visit&& visit) {
  if (f.number == 0) return;
  for (int64_t j = -int64_t{f.number}; j <= f.number; ++j) {
    const int32_t b = WrapMul32(f.interval, j);
    for (int64_t x = -int64_t{f.halfLength}; x <= f.halfLength; ++x) {
      const long double slope = SlopeOf(f.slopeNum, f.slopeDen);
      const int32_t x32 = static_cast<int32_t>(x);
      visit(x32, SlantedSampleY(slope, x32, b));
    }
  }
}

// Draws one slanted family, sample after sample.
void DrawSlantedLines(TProjectionState& state, TCanvas& canvas, const TSlantedFamily& family,
                      const TPictureLayout& layout = {});

}  // namespace pexolar
