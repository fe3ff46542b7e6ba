#pragma once
// The geometry drawn over a saved figure and over its preview, so that the
// preview shows what the file will hold.

#include <optional>

#include "core/draw_params.h"
#include "render/canvas.h"
#include "render/picture_layout.h"
#include "render/picture_overlay.h"

namespace pexolar {

// The parts of the geometry (TOverlayPart bits) over the picture of params
// in layout, their labels placed clear of picture's dots; nothing when no
// part is asked for or the program refuses the parameters' geometry, as on
// the command line and in a sweep's frames.
std::optional<TPictureOverlay> FigureOverlay(const TDrawParams& params, const TPictureLayout& layout, unsigned parts,
                                             const TCanvas& picture);

}  // namespace pexolar
