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
