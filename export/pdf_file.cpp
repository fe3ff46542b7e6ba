#include "export/pdf_file.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "export/encode_error.h"
#include "export/vector_picture.h"
#include "render/picture_overlay.h"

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

// The overlay as paths over the picture: curves, rings, then labels.
void DrawOverlay(cairo_t* cr, const TPictureOverlay& overlay) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_line_width(cr, 1);
  for (const TOverlayStroke& stroke : overlay.strokes) {
    cairo_new_path(cr);
    for (const TPolyline& piece : stroke.curve)
      for (size_t i = 0; i < piece.size(); ++i)
        (i == 0 ? cairo_move_to : cairo_line_to)(cr, piece[i].x, piece[i].y);
    SetColor(cr, stroke.colour);
    cairo_stroke(cr);
  }
  for (const TOverlayMark& mark : overlay.marks) {
    cairo_new_path(cr);
    cairo_arc(cr, mark.at.x, mark.at.y, kMarkRadius, 0, 2 * M_PI);
    SetColor(cr, mark.colour);
    cairo_stroke(cr);
  }
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  for (const TOverlayLabel& label : overlay.labels) {
    cairo_move_to(cr, label.at.x, label.at.y);
    SetColor(cr, label.colour);
    cairo_show_text(cr, label.text.c_str());
  }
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
    if (info.overlay) DrawOverlay(cr, *info.overlay);
    Check(cairo_status(cr));
    context.reset();
    cairo_surface_finish(surface.get());
    Check(cairo_surface_status(surface.get()));
  }
  return out;
}

}  // namespace pexolar
