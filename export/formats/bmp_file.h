#pragma once
// The picture as a 24-bit Windows bitmap file.

#include <cstdint>
#include <vector>

#include "render/canvas.h"

namespace pexolar {

inline constexpr int kBmpHeaderSize = 54;  // 14-byte file header + 40-byte info header

// Bytes of one stored row: width * 3 rounded up to a multiple of 4.
constexpr uint32_t BmpRowSize(uint32_t width) { return ((width * 24 + 31) / 32) * 4; }

// The 54 header bytes for a 24-bit picture of the given size.
std::vector<uint8_t> EncodeBmpHeader(uint32_t width, uint32_t height);

// The pixel data: rows bottom-up, blue-green-red, each row padded to BmpRowSize.
std::vector<uint8_t> EncodeBmpPixels(const TCanvas& canvas);

// The whole file: header, then pixel data; nothing else.
std::vector<uint8_t> EncodeBmp(const TCanvas& canvas);

}  // namespace pexolar
