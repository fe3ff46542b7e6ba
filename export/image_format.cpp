/*
 * Works out which image format a file name or a format name asks for, and sends a canvas to that
 * format's encoder. FormatForFileName takes the extension of the last path component and passes it
 * to FormatFromName, which compares it, in lower case, with FormatName of each entry in kFormats.
 * Anything unmatched becomes BMP.
 */
#include "export/image_format.h"

#include <algorithm>
#include <cctype>

#include "export/bmp_file.h"
#include "export/gif_file.h"
#include "export/pdf_file.h"
#include "export/png_file.h"
#include "export/svg_file.h"
#include "render/picture_overlay.h"

namespace pexolar {

namespace {

constexpr TImageFormat kFormats[] = {TImageFormat::Bmp, TImageFormat::Png, TImageFormat::Svg, TImageFormat::Pdf,
                                     TImageFormat::Gif};

// Converting through unsigned char keeps tolower defined for bytes above 0x7F.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

TImageFormat FormatForFileName(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a directory, so "out.d/picture" is a BMP. "picture."
  // gives an empty extension, which FormatFromName rejects, so it is a BMP too.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return TImageFormat::Bmp;
  const std::optional<TImageFormat> format = FormatFromName(fileName.substr(dot + 1));
  return format.value_or(TImageFormat::Bmp);
}

std::optional<TImageFormat> FormatFromName(const std::string& name) {
  const std::string lower = Lower(name);
  for (TImageFormat format : kFormats)
    if (lower == FormatName(format)) return format;
  return std::nullopt;
}

const char* FormatName(TImageFormat format) {
  switch (format) {
    case TImageFormat::Bmp: return "bmp";
    case TImageFormat::Png: return "png";
    case TImageFormat::Svg: return "svg";
    case TImageFormat::Pdf: return "pdf";
    case TImageFormat::Gif: return "gif";
  }
  return "bmp";
}

std::vector<uint8_t> EncodePicture(TImageFormat format, const TCanvas& canvas, const TPictureInfo& info) {
  // Raster formats take the overlay into their pixels; SVG and PDF draw it
  // as paths over the picture.
  if (info.overlay && format != TImageFormat::Svg && format != TImageFormat::Pdf) {
    // The recursion runs only once. The copy carries the overlay in its pixels and plain has no
    // overlay, so the second call goes straight to the switch.
    TCanvas withOverlay = canvas;
    DrawPictureOverlay(withOverlay, *info.overlay);
    TPictureInfo plain = info;
    plain.overlay = nullptr;
    return EncodePicture(format, withOverlay, plain);
  }
  switch (format) {
    case TImageFormat::Bmp: return EncodeBmp(canvas);
    case TImageFormat::Png: return EncodePng(canvas, info);
    case TImageFormat::Svg: return EncodeSvg(canvas, info);
    case TImageFormat::Pdf: return EncodePdf(canvas, info);
    case TImageFormat::Gif: return EncodeGif(canvas, info);
  }
  return EncodeBmp(canvas);
}

}  // namespace pexolar
