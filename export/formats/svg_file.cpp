/*
 * Builds SVG text as one string. EncodeSvg writes the XML header and the svg element, the
 * parameter metadata, a white background, the ellipses and per-colour rectangle paths from
 * VectorPictureOf, and the overlay last, then returns the string's bytes. The helpers around it
 * give other writers the same pieces: metadata, escaping, overlay and rectangle paths.
 */
#include "export/formats/svg_file.h"

#include <cstdio>
#include <string_view>

#include "export/params/shortest_number.h"
#include "export/formats/vector_picture.h"
#include "render/picture_overlay.h"

namespace pexolar {

namespace {

// ReadSvgParamsText looks for this element only inside a metadata element.
constexpr std::string_view kParamsOpen = "<pexolar:params";
constexpr std::string_view kParamsClose = "</pexolar:params>";

std::string Number(double v) { return ShortestNumber(v); }

std::string Hex(TColor c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

// The apostrophe is left as is, because every attribute written here is in double quotes.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out.append("&amp;"); break;
      case '<': out.append("&lt;"); break;
      case '>': out.append("&gt;"); break;
      case '"': out.append("&quot;"); break;
      default: out.push_back(c);
    }
  }
}

void AppendEllipse(std::string& out, const TEllipseShape& e) {
  // For example, left 10 and right 20 give cx 15 and rx 5. An outline gets rx 4.5, so its 1-pixel
  // stroke covers 10 to 20.
  const double cx = (e.left + e.right) / 2.0, cy = (e.top + e.bottom) / 2.0;
  const double rx = (e.right - e.left) / 2.0, ry = (e.bottom - e.top) / 2.0;
  out.append("<ellipse cx=\"").append(Number(cx)).append("\" cy=\"").append(Number(cy));
  if (e.filled) {
    out.append("\" rx=\"").append(Number(rx)).append("\" ry=\"").append(Number(ry));
    out.append("\" fill=\"").append(Hex(e.color)).append("\"/>\n");
  } else {
    // The 1-pixel outline lies just inside the box: a stroke centred half a pixel in.
    out.append("\" rx=\"").append(Number(rx - 0.5)).append("\" ry=\"").append(Number(ry - 0.5));
    out.append("\" fill=\"none\" stroke=\"").append(Hex(e.color)).append("\" stroke-width=\"1\"/>\n");
  }
}

// One path of closed rectangles; each starts relative to the one before.
void AppendRects(std::string& out, TColor color, const std::vector<TPixelRect>& rects) {
  // crispEdges keeps the rectangle edges on whole pixels, with no blending against neighbours.
  out.append("<path fill=\"").append(Hex(color)).append("\" shape-rendering=\"crispEdges\" d=\"");
  int x = 0, y = 0;
  bool first = true;
  for (const TPixelRect& r : rects) {
    // After "z" the current point returns to the previous rectangle's corner, so each "m" is a
    // delta from it. For example, rectangles at (3,4) and (5,4) give "M3 4…z m2 0…".
    out.append(first ? "M" : "m").append(std::to_string(r.x - x)).append(" ").append(std::to_string(r.y - y));
    out.append("h").append(std::to_string(r.width)).append("v").append(std::to_string(r.height));
    out.append("h-").append(std::to_string(r.width)).append("z");
    x = r.x;
    y = r.y;
    first = false;
  }
  out.append("\"/>\n");
}

// The overlay as paths over the picture: curves, rings, then labels.
void AppendOverlay(std::string& out, const TPictureOverlay& overlay) {
  out.append("<g id=\"overlay\" fill=\"none\" stroke-width=\"1\">\n");
  for (const TOverlayStroke& stroke : overlay.strokes) {
    std::string d;
    for (const TPolyline& piece : stroke.curve) {
      // Each polyline starts its own subpath with "M". Strokes whose pieces are all empty yield no
      // path element.
      for (size_t i = 0; i < piece.size(); ++i)
        d.append(i == 0 ? (d.empty() ? "M" : " M") : " L").append(Number(piece[i].x)).append(" ").append(Number(piece[i].y));
    }
    if (!d.empty()) out.append("<path stroke=\"").append(Hex(stroke.colour)).append("\" d=\"").append(d).append("\"/>\n");
  }
  for (const TOverlayMark& mark : overlay.marks) {
    out.append("<circle cx=\"").append(Number(mark.at.x)).append("\" cy=\"").append(Number(mark.at.y));
    out.append("\" r=\"").append(std::to_string(kMarkRadius)).append("\" stroke=\"").append(Hex(mark.colour)).append("\"/>\n");
  }
  // One text element a line, in the face and size the placement measured.
  for (const TOverlayLabel& label : overlay.labels)
    for (const TLabelLine& line : LabelLines(label)) {
      // The group has fill none, so each label sets its own fill colour and turns the stroke off.
      out.append("<text x=\"").append(Number(line.baseline.x)).append("\" y=\"").append(Number(line.baseline.y));
      out.append("\" stroke=\"none\" fill=\"").append(Hex(label.colour)).append("\" font-family=\"");
      out.append(kLabelFontFamily).append("\" font-size=\"").append(Number(label.size)).append("\">");
      AppendEscaped(out, line.text);
      out.append("</text>\n");
    }
  out.append("</g>\n");
}

}  // namespace

std::string SvgMetadata(const TPictureInfo& info) {
  std::string out = "<metadata>\n";
  // The namespace declaration makes the pexolar prefix valid XML. The parameter text is escaped,
  // and the reader's entity decoding restores it exactly.
  out.append(kParamsOpen).append(" xmlns:pexolar=\"urn:pexolar:parameters\" software=\"");
  AppendEscaped(out, info.Software());
  out.append("\">\n");
  AppendEscaped(out, info.ParamText());
  out.append(kParamsClose).append("\n</metadata>\n");
  return out;
}

std::string SvgEscaped(std::string_view text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

std::string SvgOverlay(const TPictureOverlay& overlay) {
  std::string out;
  AppendOverlay(out, overlay);
  return out;
}

std::string SvgRects(TColor color, const std::vector<TPixelRect>& rects) {
  std::string out;
  AppendRects(out, color, rects);
  return out;
}

std::vector<uint8_t> EncodeSvg(const TCanvas& canvas, const TPictureInfo& info) {
  const TVectorPicture picture = VectorPictureOf(canvas);
  // The same numbers serve as size and viewBox, so one user unit is one pixel.
  const std::string w = std::to_string(picture.width), h = std::to_string(picture.height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out.append("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" + h +
             "\" viewBox=\"0 0 " + w + " " + h + "\">\n");
  out.append(SvgMetadata(info));
  // Pixels that no shape covers show this white.
  out.append("<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n");
  for (const TEllipseShape& e : picture.ellipses) AppendEllipse(out, e);
  for (const TColorRects& group : picture.rects) AppendRects(out, group.color, group.rects);
  // The overlay comes last, so it is painted above the whole picture.
  if (info.overlay) AppendOverlay(out, *info.overlay);
  out.append("</svg>\n");
  return {out.begin(), out.end()};
}

}  // namespace pexolar
