/*
 * Ties each picture format to its detection, encoder and readers in the single table
 * kImageFormats. It maps file names, extensions and --format names onto rows of that table.
 * Lookups walk the table in order, so the BMP row is the first FormatOfHead tries and the one
 * RowOf falls back to. EncodePicture is the one path for writing. For raster formats it burns any
 * overlay into a copy of the canvas before calling the row's encoder.
 */
#include "export/formats/image_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "export/formats/bmp_file.h"
#include "export/formats/gif_file.h"
#include "export/formats/gif_params_reader.h"
#include "export/formats/pdf_file.h"
#include "export/formats/pdf_params_reader.h"
#include "export/formats/png_file.h"
#include "export/formats/png_params_reader.h"
#include "export/formats/raster_labels.h"
#include "export/formats/svg_file.h"
#include "export/formats/svg_params_reader.h"
#include "render/picture_overlay.h"
#include "render/pass_control.h"

namespace pexolar {

namespace {

std::string Lower(std::string s) {
  // Each char goes through unsigned char before std::tolower, because a negative value would be
  // outside what tolower accepts.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool StartsWith(std::span<const uint8_t> head, std::string_view magic) {
  return head.size() >= magic.size() && std::memcmp(head.data(), magic.data(), magic.size()) == 0;
}

bool StartsLikeBmp(std::span<const uint8_t> head) { return StartsWith(head, "BM"); }
bool StartsLikePng(std::span<const uint8_t> head) { return StartsWith(head, "\x89PNG\r\n\x1A\n"); }
bool StartsLikePdf(std::span<const uint8_t> head) { return StartsWith(head, "%PDF-"); }
bool StartsLikeGif(std::span<const uint8_t> head) { return StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a"); }

// XML starts with "<", perhaps after a byte-order mark and blanks; no
// parameter file line can.
bool StartsLikeSvg(std::span<const uint8_t> head) {
  // A UTF-8 byte-order mark is skipped first, then spaces, tabs and line ends.
  size_t pos = StartsWith(head, "\xEF\xBB\xBF") ? 3 : 0;
  while (pos < head.size() && (head[pos] == ' ' || head[pos] == '\t' || head[pos] == '\r' || head[pos] == '\n')) ++pos;
  // An empty head, or one of nothing but blanks, is not taken for SVG.
  return pos < head.size() && head[pos] == '<';
}

std::vector<uint8_t> EncodeBmpWithInfo(const TCanvas& canvas, const TPictureInfo& /*a BMP holds nothing more*/) {
  return EncodeBmp(canvas);
}

TParamFile BmpParams(TByteSource& /*source*/, const std::string& fileName) {
  throw EParamsError(fileName + ": a BMP holds no parameters");
}

// A parameter file carried inside a picture; it must name at least one parameter.
TParamFile EmbeddedParams(const std::optional<std::string>& text, const std::string& fileName) {
  // Text that ReadParamFile turns down is reported the same way as a picture with no comment at
  // all.
  if (text)
    if (std::optional<TParamFile> file = ReadParamFile(*text, fileName)) return *file;
  throw EParamsError(fileName + ": the picture holds no Pexolar parameters");
}

TParamFile GifParams(TByteSource& source, const std::string& fileName) {
  return EmbeddedParams(ReadGifParamsText(source, fileName), fileName);
}
TParamFile PdfParams(TByteSource& source, const std::string& fileName) {
  return EmbeddedParams(ReadPdfParamsText(source, fileName), fileName);
}
TParamFile SvgParams(TByteSource& source, const std::string& fileName) {
  return EmbeddedParams(ReadSvgParamsText(source, fileName), fileName);
}

std::optional<std::string> BmpFigureText(TByteSource& /*source*/, const std::string& /*fileName*/) { return std::nullopt; }

}  // namespace

// FormatOfHead returns the first row whose test passes, so the order of rows decides between any
// heads that two tests would both accept.
const std::array<TImageFormatRow, 5> kImageFormats = {{
    {TImageFormat::Bmp, "bmp", "BMP image, 24 bits", StartsLikeBmp, EncodeBmpWithInfo, BmpParams, BmpFigureText},
    {TImageFormat::Png, "png", "PNG image", StartsLikePng, EncodePng, ReadPngParams, ReadPngFigureText},
    {TImageFormat::Svg, "svg", "SVG drawing", StartsLikeSvg, EncodeSvg, SvgParams, ReadSvgParamsText},
    {TImageFormat::Pdf, "pdf", "PDF document", StartsLikePdf, EncodePdf, PdfParams, ReadPdfParamsText},
    {TImageFormat::Gif, "gif", "GIF image", StartsLikeGif, EncodeGif, GifParams, ReadGifParamsText},
}};

const TImageFormatRow* FormatOfHead(std::span<const uint8_t> head) {
  for (const TImageFormatRow& row : kImageFormats)
    if (row.startsLike(head)) return &row;
  return nullptr;
}

const TImageFormatRow& RowOf(TImageFormat format) {
  for (const TImageFormatRow& row : kImageFormats)
    if (row.format == format) return row;
  // A value matching no row gets the BMP row.
  return kImageFormats.front();
}

namespace {

// Where a file name's extension starts (its dot), if it has one.
std::optional<size_t> ExtensionDot(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a directory name: "out.d/fig" has no extension, while
  // "out.d/fig.png" has "png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  return dot;
}

}  // namespace

TImageFormat FormatForFileName(const std::string& fileName) {
  // "fig.PNG" gives Png, while "fig.tiff" and "fig" both give Bmp.
  return FormatOfExtension(fileName).value_or(TImageFormat::Bmp);
}

std::optional<TImageFormat> FormatOfExtension(const std::string& fileName) {
  const std::optional<size_t> dot = ExtensionDot(fileName);
  if (!dot) return std::nullopt;
  return FormatFromName(fileName.substr(*dot + 1));
}

std::string NameForFormat(const std::string& fileName, TImageFormat format) {
  const std::optional<TImageFormat> named = FormatOfExtension(fileName);
  if (!named || *named == format) return fileName;
  // Only the text after the last dot is replaced: "a/fig.pdf" as Svg becomes "a/fig.svg". A name
  // whose extension names no format, such as "fig.tiff", has already been returned unchanged.
  return fileName.substr(0, *ExtensionDot(fileName) + 1) + FormatName(format);
}

std::optional<TImageFormat> FormatFromName(const std::string& name) {
  const std::string lower = Lower(name);
  for (const TImageFormatRow& row : kImageFormats)
    if (lower == row.name) return row.format;
  return std::nullopt;
}

const char* FormatName(TImageFormat format) { return RowOf(format).name; }

std::vector<uint8_t> EncodePicture(TImageFormat format, const TCanvas& canvas, const TPictureInfo& info) {
  // Raster formats take the overlay into their pixels, labels as rendered
  // text; SVG and PDF draw it as paths and text over the picture.
  if (info.stop && *info.stop) throw EPassCancelled();
  if (info.overlay && format != TImageFormat::Svg && format != TImageFormat::Pdf) {
    TCanvas withOverlay = canvas;
    DrawPictureOverlay(withOverlay, *info.overlay);
    // The last argument is false only for GIF, whose encoder throws above 256 colours.
    DrawOverlayLabels(withOverlay, *info.overlay, format != TImageFormat::Gif);
    TPictureInfo plain = info;
    plain.overlay = nullptr;
    // The recursive call sees no overlay and goes straight to the row's encoder, and the caller's
    // canvas is left unchanged.
    return EncodePicture(format, withOverlay, plain);
  }
  return RowOf(format).encode(canvas, info);
}

}  // namespace pexolar
