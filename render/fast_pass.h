#pragma once
// The drawing pass as the program runs it: the same picture as the plain
// pass, point for point, drawn on every core, skipping whole blocks of
// samples that provably land on one dot or on dots already drawn. Why it is
// exact: docs/fast-pass.md.

#include "render/drawing_pass.h"
#include "render/pass_control.h"

namespace pexolar {

// Runs one pass like RunDrawingPass and leaves the same pixels, pen and brush,
// also when an error ends it. With a control, reports progress there and
// stops with EPassCancelled when cancelRequested is set: the picture then
// keeps the dots found so far and no fixation mark. The skipping is proven
// for the default layout; any other layout is drawn point by point, as the
// plain pass draws it, on one core.
void RunFastDrawingPass(TCanvas& canvas, const TReadDrawParams& readDrawParams, TPassControl* control = nullptr,
                        const TPictureLayout& layout = {});

}  // namespace pexolar
