/*
 * Builds the palette for indexed formats and maps every pixel to its index in it. Both functions
 * walk the canvas's packed RGB bytes three at a time and key each colour as 0xRRGGBB. Each also
 * keeps the previous pixel's key, so a run of one colour costs a single comparison instead of a
 * hash lookup. PaletteIndices needs a palette that holds every colour PaletteOf would find.
 */
#include "export/formats/palette.h"

#include <stdexcept>
#include <unordered_map>

namespace pexolar {

namespace {

uint32_t Key(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]; }

}  // namespace

std::optional<std::vector<TColor>> PaletteOf(const TCanvas& canvas, size_t maxColors) {
  std::vector<TColor> palette;
  std::unordered_map<uint32_t, size_t> seen;
  const std::vector<uint8_t>& rgb = canvas.Rgb();
  // 0xFFFFFFFF is above every 24-bit key.
  uint32_t last = 0xFFFFFFFF;  // no colour has this key: the first pixel is always looked up
  for (size_t i = 0; i < rgb.size(); i += 3) {
    const uint32_t key = Key(&rgb[i]);
    if (key == last) continue;  // runs of one colour are the rule
    last = key;
    if (seen.emplace(key, palette.size()).second) {
      // The size check runs only for a new colour, so the palette can fill exactly; with maxColors
      // 256, the 257th distinct colour returns nothing.
      if (palette.size() == maxColors) return std::nullopt;
      palette.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    }
  }
  return palette;
}

std::vector<uint8_t> PaletteIndices(const TCanvas& canvas, const std::vector<TColor>& palette) {
  std::unordered_map<uint32_t, uint8_t> indexOf;
  // Entries past 256 cannot be named by one byte and are left out. For a repeated colour, emplace
  // keeps the first index.
  for (size_t i = 0; i < palette.size() && i < 256; ++i)
    indexOf.emplace(static_cast<uint32_t>(palette[i].r) << 16 | static_cast<uint32_t>(palette[i].g) << 8 | palette[i].b,
                    static_cast<uint8_t>(i));
  const std::vector<uint8_t>& rgb = canvas.Rgb();
  std::vector<uint8_t> indices(rgb.size() / 3);
  uint32_t last = 0xFFFFFFFF;
  uint8_t lastIndex = 0;
  for (size_t i = 0; i < indices.size(); ++i) {
    const uint32_t key = Key(&rgb[3 * i]);
    if (key != last) {
      const auto it = indexOf.find(key);
      if (it == indexOf.end()) throw std::invalid_argument("a colour of the picture is missing from its palette");
      last = key;
      lastIndex = it->second;
    }
    indices[i] = lastIndex;
  }
  return indices;
}

}  // namespace pexolar
