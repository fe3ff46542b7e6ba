#pragma once
// Helpers for tests that look at whole pictures or files.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/draw_params.h"
#include "export/save_image.h"
#include "render/canvas.h"

namespace pexolar::testing_support {

// FNV-1a over the picture's RGB bytes: a short fingerprint of every pixel.
inline uint64_t PictureHash(const TCanvas& canvas) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : canvas.Rgb()) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

// With PEXOLAR_WRITE_PICTURES=<folder> set, writes the picture there as
// <name>.bmp, so that a failing golden picture can be looked at.
inline void WritePictureIfAsked(const TCanvas& canvas, const std::string& name) {
  if (const char* folder = std::getenv("PEXOLAR_WRITE_PICTURES")) SaveImage(canvas, std::string(folder) + "/" + name + ".bmp", TPictureInfo{});
}

// The whole content of a file.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pexolar::testing_support
