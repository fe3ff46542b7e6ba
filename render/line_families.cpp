#include "render/line_families.h"

#include "render/int_wrap.h"

namespace pexolar {

// Indices run in 64 bits so that n = 2147483647 still gives all 2n + 1 of them.
void DrawYParallelLines(const TDrawParams& params, TProjectionState& state, TCanvas& canvas) {
  if (params.XNumber <= 0) return;
  for (int64_t i = -int64_t{params.XNumber}; i <= params.XNumber; ++i) {
    const int32_t x = WrapMul32(params.XInterval, i);
    for (int64_t j = params.MoveY; j >= -int64_t{params.MoveY}; --j) {
      DrawPlanePoint(state, canvas, x, static_cast<int32_t>(j));
    }
  }
}

void DrawXParallelLines(const TDrawParams& params, TProjectionState& state, TCanvas& canvas) {
  if (params.YNumber <= 0) return;
  for (int64_t k = -int64_t{params.YNumber}; k <= params.YNumber; ++k) {
    const int32_t y = WrapMul32(params.YInterval, k);
    for (int64_t j = params.MoveX; j >= -int64_t{params.MoveX}; --j) {
      DrawPlanePoint(state, canvas, static_cast<int32_t>(j), y);
    }
  }
}

}  // namespace pexolar
