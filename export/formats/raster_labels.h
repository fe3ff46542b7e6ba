#pragma once
// The overlay's labels in the pixels of a raster file, drawn with the same
// font and size as the SVG and PDF give them.

#include "render/canvas.h"
#include "render/picture_overlay.h"

namespace pexolar {

// Draws the overlay's labels into the canvas (through the cairo module),
// smoothed unless antialias is false (a GIF keeps to its colours). Throws
// EEncodeError when the module cannot be loaded or cairo fails.
void DrawOverlayLabels(TCanvas& canvas, const TPictureOverlay& overlay, bool antialias);

}  // namespace pexolar
