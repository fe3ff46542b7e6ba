/*
 * Draws the two axis-parallel line families by walking their samples in drawing order through the
 * shared visitors, sending each point through one projection state onto the canvas.
 */
#include "render/line_families.h"

namespace pexolar {

void DrawYParallelLines(const TDrawParams& params, TProjectionState& state, TCanvas& canvas,
                        const TPictureLayout& layout) {
  ForEachYParallelPoint(params, [&](int32_t x, int32_t y) { DrawPlanePoint(state, canvas, x, y, layout); });
}

void DrawXParallelLines(const TDrawParams& params, TProjectionState& state, TCanvas& canvas,
                        const TPictureLayout& layout) {
  ForEachXParallelPoint(params, [&](int32_t x, int32_t y) { DrawPlanePoint(state, canvas, x, y, layout); });
}

}  // namespace pexolar
