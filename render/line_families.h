#pragma once
// The two families of lines parallel to the plane's axes.

#include "app/draw_params.h"
#include "render/canvas.h"
#include "render/retinal_projection.h"

namespace pexolar {

// Lines x = i*XInterval for i = -XNumber..XNumber ascending, each sampled at
// y = MoveY down to -MoveY. XNumber <= 0 draws nothing (not even the axis);
// MoveY < 0 draws no point; products wrap to 32 bits.
void DrawYParallelLines(const TDrawParams& params, TProjectionState& state, TCanvas& canvas);

// Lines y = k*YInterval for k = -YNumber..YNumber ascending, each sampled at
// x = MoveX down to -MoveX. Same rules as the y-parallel family.
void DrawXParallelLines(const TDrawParams& params, TProjectionState& state, TCanvas& canvas);

}  // namespace pexolar
