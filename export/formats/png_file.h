#pragma once
// The picture as a PNG file: exactly the canvas's pixels, losslessly, with
// the parameters in text chunks under their option names.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "export/formats/picture_info.h"
#include "render/canvas.h"

namespace pexolar {

// A PNG of the canvas: a palette of its colours (1, 2, 4 or 8 bits an index)
// when it has at most 256, else 8-bit RGB. Before the pixels come a
// "Software" text chunk and one per parameter, keyed by its option name and
// holding its value as a parameter file writes it (iTXt when not ASCII).
// Compressed at info.pngLevel, 9 unless given. Throws EEncodeError when
// libpng fails.
std::vector<uint8_t> EncodePng(const TCanvas& canvas, const TPictureInfo& info);

// How a PNG's pixels are compressed.
struct TPngCompression {
  int level = 9;            // zlib's level, 0 to 9
  bool filterRows = true;   // libpng's choice of filter row by row for RGB; a palette's rows are never filtered
};

// The same compressed otherwise (EncodePng uses the defaults).
std::vector<uint8_t> EncodePng(const TCanvas& canvas, const TPictureInfo& info, TPngCompression compression);

// An 8-bit RGBA PNG of pixels given row by row from the top (red, green,
// blue, alpha, not premultiplied), with the same text chunks.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba, const TPictureInfo& info,
                                   TPngCompression compression);

// A PNG read back: its pixels as 8-bit RGB and its text chunks in file order.
struct TDecodedPng {
  TCanvas canvas;
  std::vector<std::pair<std::string, std::string>> texts;  // (keyword, text)
};

// Reads any PNG. Throws std::runtime_error with libpng's reason when the
// bytes are not a readable PNG.
TDecodedPng DecodePng(const std::vector<uint8_t>& bytes);

}  // namespace pexolar
