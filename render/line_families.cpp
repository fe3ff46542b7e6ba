#include "render/line_families.h"

namespace pexolar {

void DrawYParallelLines(const TDrawParams& params, TProjectionState& state, TCanvas& canvas) {
  ForEachYParallelPoint(params, [&](int32_t x, int32_t y) { DrawPlanePoint(state, canvas, x, y); });
}

void DrawXParallelLines(const TDrawParams& params, TProjectionState& state, TCanvas& canvas) {
  ForEachXParallelPoint(params, [&](int32_t x, int32_t y) { DrawPlanePoint(state, canvas, x, y); });
}

}  // namespace pexolar
