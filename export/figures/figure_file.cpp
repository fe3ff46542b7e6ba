/*
 * Turns drawing parameters and figure options into a figure file or canvas. FigureFormatProblem
 * rejects option and format pairs that cannot work. BuildFigureScene then lays out the shapes. SVG
 * goes to its own encoder, while PDF and raster pixels come from entries looked up in the cairo
 * module at call time. Raster pixels without alpha in the file are flattened over white before
 * PNG, GIF or BMP encoding. When a module call fails while the stop flag is raised, the failure
 * surfaces as EPassCancelled rather than an encoding error.
 */
#include "export/figures/figure_file.h"

#include <cctype>
#include <cmath>

#include "export/formats/bmp_file.h"
#include "export/formats/cairo_module.h"
#include "export/formats/encode_error.h"
#include "export/figures/figure_scene.h"
#include "export/figures/figure_svg.h"
#include "export/formats/gif_file.h"
#include "export/params/param_file.h"
#include "export/formats/pdf_module/figure_writer.h"
#include "export/formats/png_file.h"
#include "export/params/shortest_number.h"
#include "render/pass_control.h"
#include "render/picture_layout.h"
#include "render/retinal_projection.h"

namespace pexolar {

namespace {

// Large pictures compress nearly as well at zlib's middle level, many times
// faster, unless another is asked for; their flat colours compress no worse
// unfiltered.
TPngCompression FigurePng(const TPictureInfo& info) { return {.level = info.pngLevel.value_or(6), .filterRows = false}; }

// Every format other than SVG and PDF counts as pixels.
bool IsRaster(TImageFormat format) { return format != TImageFormat::Svg && format != TImageFormat::Pdf; }

template <typename TEntry>
TEntry Entry(const char* name, const char* what) {
  std::string why;
  // The entry is looked up by name and cast to the function type the caller names; a missing entry
  // fails with the module's reason, such as "PDF encoding failed: …".
  const auto entry = reinterpret_cast<TEntry>(CairoModuleEntry(name, why));
  if (!entry) throw EEncodeError(std::string(what) + " encoding failed: " + why);
  return entry;
}

// The scene's pixels over its background, a transparent one's over white,
// for the formats without transparency.
TCanvas CanvasOf(const TFigureScene& scene, std::vector<uint8_t>&& pixels) {
  const int width = static_cast<int>(scene.width), height = static_cast<int>(scene.height);
  // An opaque scene's pixels already hold three bytes each and are handed over unchanged.
  if (!scene.transparent) return TCanvas(width, height, std::move(pixels));
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  // i walks the four-byte RGBA input and j walks the three-byte RGB output.
  for (size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
    const unsigned a = pixels[i + 3];
    // Blends over white with rounding: channel 0 at alpha 128 gives (0 + 255·127 + 127) / 255 =
    // 127.
    for (size_t k = 0; k < 3; ++k) rgb[j + k] = static_cast<uint8_t>((pixels[i + k] * a + 255 * (255 - a) + 127) / 255);
  }
  return TCanvas(width, height, std::move(rgb));
}

// The scene as pixels: red, green and blue, and alpha when it is transparent.
std::vector<uint8_t> RasterOf(const TFigureScene& scene, const char* what) {
  const auto draw = Entry<TDrawFigureRaster>(kFigureRasterEntry, what);
  std::vector<uint8_t> pixels;
  std::string why;
  if (!draw(scene, pixels, why)) {
    // A draw that failed because the stop flag was raised is reported as a cancellation, not as a
    // broken encoder.
    if (scene.cancelled && *scene.cancelled) throw EPassCancelled();
    throw EEncodeError(std::string(what) + " encoding failed: " + why);
  }
  return pixels;
}

}  // namespace

TCanvas FigureCanvas(const TDrawParams& params, const TFigureOptions& options, const TPictureInfo& info,
                     bool antialias, std::optional<size_t> sweptParam, const std::atomic<bool>* cancelled) {
  const TFigureScene scene = BuildFigureScene(params, options, true, antialias,
                                              FigureCaption(options, params, sweptParam), info.overlay, cancelled);
  return CanvasOf(scene, RasterOf(scene, "picture"));
}

double UnitsPerDegree(const TFigureOptions& options, TImageFormat format) {
  TFigureScene scene;
  LayOutFigure(scene, options, IsRaster(format), options.caption.has_value());
  // With no field of view, or one wider than the projection shows, the scale follows from the side
  // alone.
  if (!options.fieldDeg || *options.fieldDeg > WidestField(options.projection)) return PixelsPerDegree(scene.side);
  // The field's rim at the edge: half the side over f of the field.
  const long double f = *ProjectedRadius(options.projection, *options.fieldDeg * kPi / 180);
  // Half the side over f gives units per radian; for example, a side of 500 with f = 1 gives 250
  // per radian, about 4.36 per degree.
  return static_cast<double>(scene.side / 2 / f * kPi / 180);
}

// The checks run in order and only the first problem found is returned.
std::optional<std::string> FigureFormatProblem(const TFigureOptions& options, TImageFormat format) {
  // "a BMP", "an SVG": the article as the capitals are read out.
  std::string name = FormatName(format);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Only SVG takes "an", giving "an SVG" but "a PNG", "a GIF", "a PDF" and "a BMP".
  const std::string aName = (format == TImageFormat::Svg ? "an " : "a ") + name;
  if (options.transparent && (format == TImageFormat::Bmp || format == TImageFormat::Gif))
    return "--background transparent: " + aName + " has no transparency; write PNG, SVG or PDF";
  const std::string sideOption = options.pxPerDeg ? "--px-per-deg" : "--size";  // the one given, if any
  if (RasterSideOf(options) && !IsRaster(format))
    return sideOption + " is for PNG, GIF and BMP; " + aName + " takes --page to set its size";
  if (RasterSideOf(options) && options.page) return sideOption + " and --page both set the size; give one";
  if (options.dpi && !options.page) return "--dpi needs --page: it gives the page's pixel size";
  if (options.dpi && !IsRaster(format)) return "--dpi is for PNG, GIF and BMP pages; " + aName + " page is in points";
  if (options.marginMm && !options.page) return "--margin needs --page";
  if (options.fieldDeg && options.pxPerDeg)
    return "--px-per-deg and --field-of-view both set the scale; give --size for the side instead";
  if (options.fieldDeg && *options.fieldDeg > WidestField(options.projection))
    return "--field-of-view: the " + std::string(ProjectionName(options.projection)) + " projection shows at most " +
           std::to_string(WidestField(options.projection)) + " degrees from the gaze";
  // room is the page's shorter side less both margins, in mm; raster formats convert it to pixels
  // at the DPI, so a 210 mm side with 10 mm margins at 300 dpi gives about 2244. For SVG and PDF
  // the 8 is compared with mm.
  if (options.page) {
    const auto [w, h] = PageSizeMm(options);
    const double room = std::min(w, h) - 2 * MarginMm(options);
    const double pixels = IsRaster(format) ? room * DotsPerInch(options) / 25.4 : room;
    if (room <= 0 || pixels < 8) return "--margin: " + ShortestNumber(MarginMm(options)) + " mm leaves no room for the picture";
    // Only raster pages are limited in length, since SVG and PDF pages are measured in points.
    const double longSide = std::max(w, h) * DotsPerInch(options) / 25.4;
    if (IsRaster(format) && longSide > 16000) return "--dpi: the page would be more than 16000 pixels long";
  }
  return std::nullopt;
}

std::string FigureCaption(const TFigureOptions& options, const TDrawParams& params, std::optional<size_t> sweptParam) {
  if (!options.caption) return "";
  return *options.caption == "auto" ? AutoCaption(params, sweptParam, options.turn) : *options.caption;
}

std::vector<uint8_t> EncodeFigure(TImageFormat format, const TDrawParams& params, const TFigureOptions& options,
                                  const TPictureInfo& plainInfo, std::optional<size_t> sweptParam,
                                  const std::atomic<bool>* cancelled) {
  TPictureInfo info = plainInfo;
  // The file carries the options it was drawn with, beside the parameters.
  info.figure = FigureOptionsText(options);
  // A stop flag already in the caller's info is kept; cancelled only fills an empty one.
  if (!info.stop) info.stop = cancelled;
  const bool raster = IsRaster(format);
  // Antialiasing is off only for GIF, whose palette holds 256 colours.
  const TFigureScene scene = BuildFigureScene(params, options, raster, format != TImageFormat::Gif,
                                              FigureCaption(options, params, sweptParam), info.overlay, cancelled);
  if (format == TImageFormat::Svg) return EncodeFigureSvg(scene, options, info);
  std::string why;
  if (format == TImageFormat::Pdf) {
    const auto write = Entry<TWriteFigurePdf>(kFigurePdfEntry, "PDF");
    const std::string software = info.Software(), subject = info.ParamText();
    std::vector<uint8_t> out;
    if (!write(scene, software.c_str(), subject.c_str(), info.dated, out, why)) {
      if (scene.cancelled && *scene.cancelled) throw EPassCancelled();
      throw EEncodeError("PDF encoding failed: " + why);
    }
    return out;
  }
  std::vector<uint8_t> pixels = RasterOf(scene, FormatName(format));
  const int width = static_cast<int>(scene.width), height = static_cast<int>(scene.height);
  // A transparent PNG keeps its alpha; every other raster output is flattened by CanvasOf first.
  if (format == TImageFormat::Png && scene.transparent) return EncodePngRgba(width, height, pixels, info, FigurePng(info));
  const TCanvas canvas = CanvasOf(scene, std::move(pixels));
  switch (format) {
    case TImageFormat::Png: return EncodePng(canvas, info, FigurePng(info));
    case TImageFormat::Gif: return EncodeGif(canvas, info);
    // Only BMP reaches here, since SVG and PDF have already returned.
    default: return EncodeBmp(canvas);
  }
}

}  // namespace pexolar
