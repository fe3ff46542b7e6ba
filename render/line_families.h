#pragma once
// The two families of lines parallel to the plane's axes.

#include <cstdint>

#include "core/draw_params.h"
#include "render/canvas.h"
#include "render/int_wrap.h"
#include "render/retinal_projection.h"

namespace pexolar {

// Calls visit(x, y) for every sample of the y-parallel family in drawing
// order: lines x = i*XInterval for i = -XNumber..XNumber ascending, each from
// y = MoveY down to -MoveY. XNumber <= 0 visits nothing (not even the axis),
// MoveY < 0 no point; products wrap to 32 bits. Indices run in 64 bits, so
// n = 2147483647 still gives all 2n + 1 of them.
template <class Visit>
void ForEachYParallelPoint(const TDrawParams& params, Visit&& visit) {
  if (params.XNumber <= 0) return;
  for (int64_t i = -int64_t{params.XNumber}; i <= params.XNumber; ++i) {
    const int32_t x = WrapMul32(params.XInterval, i);
    for (int64_t j = params.MoveY; j >= -int64_t{params.MoveY}; --j) visit(x, static_cast<int32_t>(j));
  }
}

// The same for the x-parallel family: lines y = k*YInterval for
// k = -YNumber..YNumber ascending, each from x = MoveX down to -MoveX.
template <class Visit>
void ForEachXParallelPoint(const TDrawParams& params, Visit&& visit) {
  if (params.YNumber <= 0) return;
  for (int64_t k = -int64_t{params.YNumber}; k <= params.YNumber; ++k) {
    const int32_t y = WrapMul32(params.YInterval, k);
    for (int64_t j = params.MoveX; j >= -int64_t{params.MoveX}; --j) visit(static_cast<int32_t>(j), y);
  }
}

// Draws the lines parallel to the y axis, point after point.
void DrawYParallelLines(const TDrawParams& params, TProjectionState& state, TCanvas& canvas,
                        const TPictureLayout& layout = {});

// Draws the lines parallel to the x axis, point after point.
void DrawXParallelLines(const TDrawParams& params, TProjectionState& state, TCanvas& canvas,
                        const TPictureLayout& layout = {});

}  // namespace pexolar
