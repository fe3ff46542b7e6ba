#pragma once
// A figure as an SVG file: a page in millimetres (or the picture's 500
// units), the picture in a scaled group, lines as paths, the caption as text.

#include <cstdint>
#include <vector>

#include "export/figures/figure_scene.h"
#include "export/formats/picture_info.h"

namespace pexolar {

// The SVG of a scene (a vector scene, in points or picture units). With a
// page, width and height are in millimetres; the parameters are in the
// metadata as in every SVG picture.
std::vector<uint8_t> EncodeFigureSvg(const TFigureScene& scene, const TFigureOptions& options, const TPictureInfo& info);

}  // namespace pexolar
