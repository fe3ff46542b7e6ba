#pragma once
// The drawing pass as the program runs it: the same picture as the plain
// pass, point for point, drawn on every core, skipping whole blocks of
// samples that provably land on one dot or on dots already drawn. Why it is
// exact: docs/fast-pass.md.

#include <atomic>
#include <functional>

#include "core/draw_params.h"
#include "render/drawing_pass.h"
#include "render/pass_control.h"
#include "render/retinal_projection.h"

namespace pexolar {

// Runs one pass like RunDrawingPass and leaves the same pixels, pen and brush,
// also when an error ends it. With a control, reports progress there and
// stops with EPassCancelled when cancelRequested is set: the picture then
// keeps the dots found so far and no fixation mark. The skipping is proven
// for equidistant layouts of any size, with a straight or a turned gaze; any
// other projection is drawn point by point, every sample evaluated as the
// plain pass does, on all cores.
void RunFastDrawingPass(TCanvas& canvas, const TReadDrawParams& readDrawParams, TPassControl* control = nullptr,
                        const TPictureLayout& layout = {});

// The dot centres of each family of a pass in an equidistant layout, with
// the layout's gaze straight or turned, found as the fast pass finds them:
// visit gets (the family's index in drawing
// order, a centre) for every centre that can touch the picture, each once
// per family, the families in drawing order. With leaveOutCovered and a
// straight gaze, an axis-parallel family whose samples the other holds,
// none of them on the line of sight, is left out. Throws what the pass
// throws (a slope that cannot be formed, before anything is walked), and
// EPassCancelled once cancelled, when given, is raised. False, with nothing
// visited, where the fast pass would walk every sample in order instead (a
// turned gaze's line of sight it does not work out).
bool ForEachFamilyDot(const TDrawParams& params, const TPictureLayout& layout, bool leaveOutCovered,
                      const std::atomic<bool>* cancelled, const std::function<void(int, const TDotCentre&)>& visit);

}  // namespace pexolar
