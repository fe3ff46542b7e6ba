#pragma once
// The picture file formats and the choice between them: one encoder each,
// picked by the file name or by a format name.

#include <array>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "export/params/byte_source.h"
#include "export/formats/encode_error.h"
#include "export/params/param_file.h"
#include "export/formats/picture_info.h"
#include "render/canvas.h"

namespace pexolar {

enum class TImageFormat { Bmp, Png, Svg, Pdf, Gif };

// Everything the program knows of one picture format, in one row, so that a
// new format cannot be half-registered.
struct TImageFormatRow {
  TImageFormat format;
  const char* name;         // lower case: the --format name and the file extension
  const char* description;  // what a file dialog calls it
  // True when a file's first bytes (up to 64 kB of them) are of this format.
  bool (*startsLike)(std::span<const uint8_t> head);
  // The whole file of the picture, with info inside where the format holds it.
  std::vector<uint8_t> (*encode)(const TCanvas& canvas, const TPictureInfo& info);
  // The parameters and turn recorded in a file of this format, read from its
  // first byte; throws EParamsError naming fileName (a BMP records none).
  TParamFile (*readParams)(TByteSource& source, const std::string& fileName);
  // The text that holds a file's figure options ("# figure:" lines), read
  // from its first byte; nothing when it holds none. Throws EParamsError
  // naming fileName for a damaged file.
  std::optional<std::string> (*readFigureText)(TByteSource& source, const std::string& fileName);
};

// Every format, BMP (the default) first.
extern const std::array<TImageFormatRow, 5> kImageFormats;

// The format that a file's first bytes (up to 64 kB of them) say it is, or
// nothing for a parameter file.
const TImageFormatRow* FormatOfHead(std::span<const uint8_t> head);

// The row of a format.
const TImageFormatRow& RowOf(TImageFormat format);

// The format a file name asks for: ".png", ".svg", ".pdf" or ".gif" in any
// case; every other name (no extension, ".bmp", anything else) is a BMP.
TImageFormat FormatForFileName(const std::string& fileName);

// The format a file name's extension names (".png", ".BMP", ...); nothing
// for a name without one or with another.
std::optional<TImageFormat> FormatOfExtension(const std::string& fileName);

// The name with an extension that names another format replaced by the
// format's own ("fig.pdf" as SVG is "fig.svg"); any other name as it is.
// A file's content then never contradicts its extension.
std::string NameForFormat(const std::string& fileName, TImageFormat format);

// The format of a name such as "png" (any case), as a --format option gives it.
std::optional<TImageFormat> FormatFromName(const std::string& name);

// The lower-case name of a format, e.g. "png".
const char* FormatName(TImageFormat format);

// The whole file of the picture in a format. The BMP is exactly EncodeBmp's,
// with nothing of info in it; every other format also records info. An
// overlay in info is drawn into the pixels (its labels as text, through the
// cairo module), or as paths in SVG and PDF. Throws
// EEncodeError when the format cannot hold the picture or its library fails.
std::vector<uint8_t> EncodePicture(TImageFormat format, const TCanvas& canvas, const TPictureInfo& info);

}  // namespace pexolar
