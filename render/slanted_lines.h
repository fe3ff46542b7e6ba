#pragma once
// A family of parallel slanted lines y = a*x + b.

#include <cstdint>

#include "render/canvas.h"
#include "render/retinal_projection.h"

namespace pexolar {

// The slope num / den in extended precision. den = 0 throws EZeroDivide, or
// EInvalidOp for 0 / 0.
long double SlopeOf(int32_t slopeNum, int32_t slopeDen);

// y of the sample at x on the line with intercept b: a*x rounded to extended,
// plus b, rounded half to even; the low 32 bits of that whole number.
int32_t SlantedSampleY(long double slope, int32_t x, int32_t b);

// Lines j = -number..number ascending with b = interval*j (wrapping), each
// sampled at x = -halfLength..halfLength ascending. number == 0 returns at
// once; number < 0 or halfLength < 0 draws nothing. A zero denominator throws
// at the family's first sample, never in a family without samples.
void DrawSlantedLines(TProjectionState& state, TCanvas& canvas, int32_t interval, int32_t number, int32_t slopeNum,
                      int32_t slopeDen, int32_t halfLength);

}  // namespace pexolar
