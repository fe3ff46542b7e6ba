#pragma once
// Pictures and tools shared by the tests of the file formats.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/draw_params.h"
#include "export/formats/bmp_file.h"
#include "export/formats/picture_params.h"
#include "export/formats/png_file.h"
#include "param_changes.h"
#include "picture_support.h"
#include "temp_folder.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"

namespace pexolar::testing_support {

// The parameters of the dense test picture: a fine grid whose dots merge
// into large black areas next to single dots.
inline TDrawParams DenseParams() {
  return DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XInterval, 1}, {&TDrawParams::YInterval, 1},
                       {&TDrawParams::XNumber, 300}, {&TDrawParams::YNumber, 300}, {&TDrawParams::MoveX, 300},
                       {&TDrawParams::MoveY, 300}});
}

// A picture of a complete pass with the given parameters.
inline TCanvas PictureOf(const TDrawParams& params) {
  TCanvas canvas;
  RunFastDrawingPass(canvas, [&] { return params; });
  return canvas;
}

// What a pass leaves besides its dots: the circles and the fixation mark.
inline TCanvas ShapesOnly() {
  TCanvas canvas;
  DrawPassBackground(canvas);
  DrawFixationMark(canvas);
  return canvas;
}

// The texts that give the parameters, as decimal numbers.
inline TParamTexts TextsOf(const TDrawParams& params) {
  TParamTexts texts;
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = std::to_string(params.*kDrawParamFields[i].member);
  return texts;
}

// Bytes as the file holds them.
inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The message of the EParamsError that LoadParams throws for a file, or ""
// when it loads.
inline std::string LoadError(const std::string& fileName) {
  try {
    LoadParams(fileName);
  } catch (const EParamsError& e) {
    return e.what();
  }
  return "";
}

// A 24-bit BMP's pixels, its rows stored from the bottom.
inline TCanvas DecodeBmp24(const std::string& bmp) {
  const auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;) v = v << 8 | static_cast<uint8_t>(bmp.at(at + i));
    return v;
  };
  const uint32_t width = u32(18), height = u32(22), data = u32(10);
  std::vector<uint8_t> rgb;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = data + static_cast<size_t>(height - 1 - y) * BmpRowSize(width) + 3 * x;
      rgb.insert(rgb.end(), {static_cast<uint8_t>(bmp.at(at + 2)), static_cast<uint8_t>(bmp[at + 1]), static_cast<uint8_t>(bmp[at])});
    }
  return TCanvas(static_cast<int>(width), static_cast<int>(height), std::move(rgb));
}

// True when a program of that name is on the PATH.
inline bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The pixels that an outside rasteriser makes of a vector file: command is
// run with {in} replaced by the input file and {out} by a name that the PNG
// it writes has with ".png" added; nothing when the command fails.
inline std::optional<TCanvas> Rasterise(const std::vector<uint8_t>& file, const std::string& inName, std::string command) {
  TTempFolder folder;
  const std::string in = folder.Write(inName, file);
  const std::string out = (folder / "raster").string();
  for (auto [key, value] : {std::pair<std::string, std::string>{"{in}", in}, {"{out}", out}}) {
    const size_t at = command.find(key);
    if (at != std::string::npos) command.replace(at, key.size(), "'" + value + "'");
  }
  if (std::system((command + " 2>/dev/null").c_str()) != 0) return std::nullopt;
  const std::string png = ReadFile(folder / "raster.png");
  return DecodePng(Bytes(png)).canvas;
}

}  // namespace pexolar::testing_support
