#pragma once
// The picture as a PDF file on a 500x500 point page, drawn by cairo with the
// same shapes as the SVG, the parameters in the document information.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/formats/picture_info.h"
#include "render/canvas.h"

namespace pexolar {

// The PDF of the canvas, one point per pixel. Rasterised at 72 dots per inch,
// every pixel outside the ellipses' edges is exactly the canvas's. The
// document's Subject holds the parameter file, its Creator the program and
// version. Throws EEncodeError when cairo fails.
std::vector<uint8_t> EncodePdf(const TCanvas& canvas, const TPictureInfo& info);

}  // namespace pexolar
