#pragma once
// The picture as an SVG file on a 500x500 pixel page: circles and mark as
// ellipses, the dots as one path of grid-aligned rectangles, the parameters
// in a metadata element.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/picture_info.h"
#include "render/canvas.h"

namespace pexolar {

// The SVG of the canvas. Rasterised at its size, every pixel outside the
// ellipses' edges is exactly the canvas's; the rectangles are drawn last and
// with crisp edges, so their pixels are exact everywhere. Its metadata holds
// the parameter file in a <pexolar:params> element.
std::vector<uint8_t> EncodeSvg(const TCanvas& canvas, const TPictureInfo& info);

}  // namespace pexolar
