#pragma once
// The picture as an SVG file on a 500x500 pixel page: circles and mark as
// ellipses, the dots as one path of grid-aligned rectangles, the parameters
// in a metadata element.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/formats/picture_info.h"
#include "export/formats/vector_picture.h"
#include "render/canvas.h"
#include "render/picture_overlay.h"

namespace pexolar {

// The SVG of the canvas. Rasterised at its size, every pixel outside the
// ellipses' edges is exactly the canvas's; the rectangles are drawn last and
// with crisp edges, so their pixels are exact everywhere. Its metadata holds
// the parameter file in a <pexolar:params> element.
std::vector<uint8_t> EncodeSvg(const TCanvas& canvas, const TPictureInfo& info);

// The <metadata> element holding info's parameter file, with its newline.
std::string SvgMetadata(const TPictureInfo& info);

// Text with &, <, > and " escaped for XML.
std::string SvgEscaped(std::string_view text);

// The overlay as a group of paths, rings and labels in picture coordinates.
std::string SvgOverlay(const TPictureOverlay& overlay);

// One path of closed grid rectangles in a colour, with crisp edges.
std::string SvgRects(TColor color, const std::vector<TPixelRect>& rects);

}  // namespace pexolar
