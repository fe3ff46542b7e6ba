#pragma once
// A ghost: an earlier picture's drawing laid in a light colour under the
// current one, so that two elevations or distances can be compared.

#include "render/canvas.h"

namespace pexolar {

// The light colour a ghost's dots and circles take.
inline constexpr TColor kGhostColour{175, 195, 235};

// Every pixel that is white in the picture but drawn (not white) in the
// ghost takes the ghost colour; everything the picture drew stays on top.
// The two canvases must have the same size.
void LayGhostUnder(TCanvas& picture, const TCanvas& ghost);

}  // namespace pexolar
