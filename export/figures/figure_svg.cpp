/*
 * Writes a figure scene as SVG text and returns its bytes. The root element's viewBox is the scene
 * in its own units, and its width and height are in millimetres when a page is asked for. The
 * picture sits in a group that is translated to the scene's left and top and scaled from grid
 * units. Inside that group a circular field clip wraps the reference circles, the families' dots
 * and lines, and the overlay. The rim and the mark are drawn outside that clip, and the caption
 * comes after the group in scene units.
 */
#include "export/figures/figure_svg.h"

#include <charconv>
#include <atomic>
#include <algorithm>
#include <cmath>

#include "export/formats/svg_file.h"
#include "render/pass_control.h"

namespace pexolar {

namespace {

// A coordinate to 1/100 of a unit: finer than any printer, and short.
std::string Number(double v) {
  char buffer[40];
  // Scaling by 100 before rounding keeps two decimals, and to_chars then prints the shortest text
  // for the result: 12.3456 becomes 1234.56, rounds to 1235 and prints as 12.35, while 7.0 prints
  // as 7.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::round(v * 100) / 100);
  return std::string(buffer, result.ptr);
}

// The lines' path data, traced a batch at a time; a stop while tracing
// throws.
std::string PathOf(const TFigureLines& lines, const std::atomic<bool>* cancelled) {
  std::string d;
  const bool whole = lines.forEachBatch([&](const TPictureCurve& batch) {
    for (const TPolyline& piece : batch)
      for (size_t i = 0; i < piece.size(); ++i)
        d.append(i == 0 ? "M" : "L").append(Number(piece[i].x)).append(" ").append(Number(piece[i].y));
    return true;
  });
  if (!whole && cancelled && *cancelled) throw EPassCancelled();
  return d;
}

std::string Circle(double c, double r, const std::string& paint) {
  // One value serves as both centre coordinates, because every circle here is drawn about the
  // middle of the square grid.
  return "<circle cx=\"" + Number(c) + "\" cy=\"" + Number(c) + "\" r=\"" + Number(r) + "\" " + paint + "/>\n";
}

}  // namespace

std::vector<uint8_t> EncodeFigureSvg(const TFigureScene& scene, const TFigureOptions& options, const TPictureInfo& info) {
  const std::string w = Number(scene.width), h = Number(scene.height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::string size = "width=\"" + w + "\" height=\"" + h + "\"";
  if (options.page) {
    const double mm = 1 / kPointsPerMm;
    size = "width=\"" + Number(scene.width * mm) + "mm\" height=\"" + Number(scene.height * mm) + "mm\"";
  }
  out.append("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" " + size + " viewBox=\"0 0 " + w + " " + h +
             "\">\n");
  out.append(SvgMetadata(info));
  if (!scene.transparent)
    out.append("<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + ColourText(scene.background) + "\"/>\n");
  const double scale = scene.Scale();
  // The stroke width is divided by the group's scale so that it comes out at lineWidth once
  // scaled: a width of 1 in a group scaled by 0.5 is written as 2.
  const std::string width = Number(scene.lineWidth / scale);  // in grid units inside the group
  const std::string grid = std::to_string(scene.grid);
  const double c = scene.grid / 2.0;
  const bool field = scene.fieldRim > 0;
  if (scene.clipToPicture)
    out.append("<defs><clipPath id=\"picture\"><rect width=\"" + grid + "\" height=\"" + grid + "\"/></clipPath>" +
               (field ? "<clipPath id=\"field\">" + Circle(c, scene.fieldRim, "") + "</clipPath>" : "") + "</defs>\n");
  // The scale goes through std::to_string, which keeps six decimals, where Number would cut
  // 0.123456 to 0.12 and shift every point in the group.
  out.append("<g transform=\"translate(" + Number(scene.left) + " " + Number(scene.top) + ") scale(" +
             std::to_string(scale) + ")\"" + (scene.clipToPicture ? " clip-path=\"url(#picture)\"" : "") + ">\n");
  // Inside a field of view, its rim keeps everything but the rim and the mark.
  const std::string fieldGroup = "<g clip-path=\"url(#field)\">\n";
  if (field) out.append(fieldGroup);
  if (scene.circles) {
    const std::string paint = "fill=\"none\" stroke=\"" + ColourText(scene.circleColour) + "\" stroke-width=\"" + width + "\"";
    for (const double radius : {scene.circleRadius90, scene.circleRadius180})
      if (radius > 0) out.append(Circle(c, radius, paint));
  }
  for (const TFigureFamily& family : scene.families) {
    if (!family.dots.empty()) out.append(SvgRects(family.colour, family.dots));
    if (family.lines.Empty()) continue;
    const std::string d = PathOf(family.lines, scene.cancelled);
    if (!d.empty())
      out.append("<path fill=\"none\" stroke=\"" + ColourText(family.colour) + "\" stroke-width=\"" + width +
                 "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"" + d + "\"/>\n");
  }
  // With a rim of 240 and a stroke of 4 grid units, the circle is drawn at radius 238, so its
  // stroke spans 236 to 240 and ends on the clip's edge.
  if (field) {
    out.append("</g>\n");
    // Just inside the rim, so that all of it lies in the picture's square.
    out.append(Circle(c, std::max(0.0, scene.fieldRim - scene.lineWidth / scale / 2),
                      "fill=\"none\" stroke=\"" + ColourText(scene.circleColour) + "\" stroke-width=\"" + width + "\""));
  }
  if (scene.mark) out.append(Circle(c, scene.markRadius, "fill=\"" + ColourText(scene.markColour) + "\""));
  // The overlay gets a second group with the same field clip, since the first group was closed
  // before the rim.
  if (scene.overlay) out.append((field ? fieldGroup : "") + SvgOverlay(*scene.overlay) + (field ? "</g>\n" : ""));
  out.append("</g>\n");
  if (!scene.caption.empty()) {
    // The caption is centred on the picture's side and placed outside the scaled group, in scene
    // units.
    out.append("<text x=\"" + Number(scene.left + scene.side / 2) + "\" y=\"" + Number(scene.captionBaseline) +
               "\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" font-size=\"" + Number(scene.captionSize) +
               "\" fill=\"#000000\">" + SvgEscaped(scene.caption) + "</text>\n");
  }
  out.append("</svg>\n");
  return {out.begin(), out.end()};
}

}  // namespace pexolar
