#include "export/pdf_file.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "export/encode_error.h"
#include "export/vector_picture.h"

namespace pexolar {

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Poppler's rasteriser fills every pixel that a shape's right or bottom edge
// touches, even when the edge lies on the pixel's border. Drawing those
// edges the smallest step that cairo stores (1/256) inside keeps each
// rectangle on exactly its own pixels; cairo-based viewers then show its
// last column one level of 255 lighter.
constexpr double kEdgeInset = 1.0 / 256;

void SetColor(cairo_t* cr, TColor c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void DrawEllipse(cairo_t* cr, const TEllipseShape& e) {
  const double inset = e.filled ? 0.0 : 0.5;  // an outline's stroke is centred half a pixel inside the box
  cairo_save(cr);
  cairo_translate(cr, (e.left + e.right) / 2.0, (e.top + e.bottom) / 2.0);
  cairo_scale(cr, (e.right - e.left) / 2.0 - inset, (e.bottom - e.top) / 2.0 - inset);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);  // the stroke width is measured in page units again
  SetColor(cr, e.color);
  if (e.filled) {
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

void Check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw EEncodeError(std::string("PDF encoding failed: ") + cairo_status_to_string(status));
}

// A PDF string object from pos (at "(" or "<") as its bytes.
std::optional<std::string> PdfString(std::string_view pdf, size_t pos) {
  std::string out;
  if (pos < pdf.size() && pdf[pos] == '<') {
    int high = -1;
    for (++pos; pos < pdf.size() && pdf[pos] != '>'; ++pos) {
      const char c = pdf[pos];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else continue;  // white space
      if (high < 0) {
        high = digit;
      } else {
        out.push_back(static_cast<char>(high * 16 + digit));
        high = -1;
      }
    }
    if (high >= 0) out.push_back(static_cast<char>(high * 16));
    return pos < pdf.size() ? std::optional(out) : std::nullopt;
  }
  if (pos >= pdf.size() || pdf[pos] != '(') return std::nullopt;
  int depth = 1;
  for (++pos; pos < pdf.size(); ++pos) {
    char c = pdf[pos];
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return out;
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (++pos >= pdf.size()) break;
    c = pdf[pos];
    switch (c) {
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case '\r':
        if (pos + 1 < pdf.size() && pdf[pos + 1] == '\n') ++pos;
        break;
      case '\n': break;  // a continued line
      default:
        if (c >= '0' && c <= '7') {
          int value = 0;
          for (int n = 0; n < 3 && pos < pdf.size() && pdf[pos] >= '0' && pdf[pos] <= '7'; ++n, ++pos)
            value = value * 8 + (pdf[pos] - '0');
          --pos;
          out.push_back(static_cast<char>(value));
        } else {
          out.push_back(c);  // \( \) \\ and any other character stand for themselves
        }
    }
  }
  return std::nullopt;
}

// A text string of the document information as UTF-8: UTF-16BE after a
// byte-order mark, else taken as it is (ASCII).
std::string TextStringToUtf8(const std::string& s) {
  if (s.size() < 2 || static_cast<uint8_t>(s[0]) != 0xFE || static_cast<uint8_t>(s[1]) != 0xFF) return s;
  std::string out;
  for (size_t i = 2; i + 1 < s.size(); i += 2) {
    uint32_t cp = static_cast<uint8_t>(s[i]) << 8 | static_cast<uint8_t>(s[i + 1]);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < s.size()) {
      const uint32_t low = static_cast<uint8_t>(s[i + 2]) << 8 | static_cast<uint8_t>(s[i + 3]);
      if (low >= 0xDC00 && low < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | cp >> 6));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | cp >> 12));
      out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | cp >> 18));
      out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePdf(const TCanvas& canvas, const TPictureInfo& info) {
  const TVectorPicture picture = VectorPictureOf(canvas);
  std::vector<uint8_t> out;
  {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_pdf_surface_create_for_stream(AppendBytes, &out, picture.width, picture.height), cairo_surface_destroy);
    Check(cairo_surface_status(surface.get()));
    const std::string software = info.Software();
    const std::string params = WriteParamFile(info.texts);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, software.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_SUBJECT, params.c_str());

    std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    SetColor(cr, clWhite);
    cairo_paint(cr);
    for (const TEllipseShape& e : picture.ellipses) DrawEllipse(cr, e);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);  // the rectangles lie on the pixel grid
    for (const TColorRects& group : picture.rects) {
      for (const TPixelRect& r : group.rects)
        cairo_rectangle(cr, r.x, r.y, r.width - kEdgeInset, r.height - kEdgeInset);
      SetColor(cr, group.color);
      cairo_fill(cr);
    }
    Check(cairo_status(cr));
    context.reset();
    cairo_surface_finish(surface.get());
    Check(cairo_surface_status(surface.get()));
  }
  return out;
}

std::optional<std::string> PdfParamsText(const std::vector<uint8_t>& bytes) {
  const std::string_view pdf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (size_t key = pdf.rfind("/Subject"); key != std::string_view::npos;
       key = key == 0 ? std::string_view::npos : pdf.rfind("/Subject", key - 1)) {
    size_t pos = key + 8;
    while (pos < pdf.size() && (pdf[pos] == ' ' || pdf[pos] == '\r' || pdf[pos] == '\n')) ++pos;
    if (const auto text = PdfString(pdf, pos)) return TextStringToUtf8(*text);
  }
  return std::nullopt;
}

}  // namespace pexolar
