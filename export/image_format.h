#pragma once
// The picture file formats and the choice between them: one encoder each,
// picked by the file name or by a format name.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/encode_error.h"
#include "export/picture_info.h"
#include "render/canvas.h"

namespace pexolar {

enum class TImageFormat { Bmp, Png, Svg, Pdf, Gif };

// The format a file name asks for: ".png", ".svg", ".pdf" or ".gif" in any
// case; every other name (no extension, ".bmp", anything else) is a BMP.
TImageFormat FormatForFileName(const std::string& fileName);

// The format of a name such as "png" (any case), as a --format option gives it.
std::optional<TImageFormat> FormatFromName(const std::string& name);

// The lower-case name of a format, e.g. "png".
const char* FormatName(TImageFormat format);

// The whole file of the picture in a format. The BMP is exactly EncodeBmp's,
// with nothing of info in it; every other format also records info. An
// overlay in info is drawn into the pixels, or as paths in SVG and PDF. Throws
// EEncodeError when the format cannot hold the picture or its library fails.
std::vector<uint8_t> EncodePicture(TImageFormat format, const TCanvas& canvas, const TPictureInfo& info);

}  // namespace pexolar
