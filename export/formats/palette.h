#pragma once
// Palettes of the colours a picture uses, for the formats that store indices.

#include <cstdint>
#include <optional>
#include <vector>

#include "render/canvas.h"

namespace pexolar {

// The picture's colours in the order they first occur (rows from the top),
// or nothing when there are more than maxColors.
std::optional<std::vector<TColor>> PaletteOf(const TCanvas& canvas, size_t maxColors = 256);

// Each pixel's index in a palette that holds all of the picture's colours,
// row by row from the top.
std::vector<uint8_t> PaletteIndices(const TCanvas& canvas, const std::vector<TColor>& palette);

}  // namespace pexolar
