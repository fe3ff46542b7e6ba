#pragma once
// One drawing pass: erase, reference circles, the four line families, the
// fixation mark.

#include <functional>

#include "core/draw_params.h"
#include "render/canvas.h"
#include "render/picture_layout.h"

namespace pexolar {

// Supplies the pass's parameters; called once, after the circles are drawn.
// May throw EConvertError, which ends the pass with only the circles drawn.
using TReadDrawParams = std::function<TDrawParams()>;

// Steps before the parameters are read: erase to white, draw the 90- and
// 180-degree circles (those the layout's projection shows), and leave the
// pen and a solid brush black for the dots.
void DrawPassBackground(TCanvas& canvas, const TPictureLayout& layout = {});

// Ends a complete pass: the red fixation disc over everything.
void DrawFixationMark(TCanvas& canvas, const TPictureLayout& layout = {});

// Runs one pass on a canvas of the layout's size (500x500 by default),
// plainly and sequentially, point after point. An error ends it at once and
// propagates: the picture keeps what was drawn, with no fixation mark, and
// the pen and brush stay black and solid.
void RunDrawingPass(TCanvas& canvas, const TReadDrawParams& readDrawParams, const TPictureLayout& layout = {});

}  // namespace pexolar
