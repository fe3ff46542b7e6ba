#include "export/formats/pdf_module/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>

#include "export/formats/pdf_module/cairo_basics.h"
#include "render/retinal_projection.h"

// The PDF writer, a module of its own: cairo and the twenty libraries it
// brings (X11, fontconfig, freetype) are loaded only when a PDF is written,
// not every time a program starts.

namespace pexolar {

namespace {

// Poppler's rasteriser fills every pixel that a shape's right or bottom edge
// touches, even when the edge lies on the pixel's border. Drawing those
// edges the smallest step that cairo stores (1/256) inside keeps each
// rectangle on exactly its own pixels; cairo-based viewers then show its
// last column one level of 255 lighter.
constexpr double kEdgeInset = 1.0 / 256;

void DrawEllipse(cairo_t* cr, const TEllipseShape& e) {
  const double inset = e.filled ? 0.0 : 0.5;  // an outline's stroke is centred half a pixel inside the box
  cairo_save(cr);
  cairo_translate(cr, (e.left + e.right) / 2.0, (e.top + e.bottom) / 2.0);
  cairo_scale(cr, (e.right - e.left) / 2.0 - inset, (e.bottom - e.top) / 2.0 - inset);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPiD);
  cairo_restore(cr);  // the stroke width is measured in page units again
  SetColour(cr, e.color);
  if (e.filled) {
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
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
    SetColour(cr, stroke.colour);
    cairo_stroke(cr);
  }
  for (const TOverlayMark& mark : overlay.marks) {
    cairo_new_path(cr);
    cairo_arc(cr, mark.at.x, mark.at.y, kMarkRadius, 0, 2 * kPiD);
    SetColour(cr, mark.colour);
    cairo_stroke(cr);
  }
  TTextFace face(kLabelFontFamily);
  DrawLabelText(cr, overlay.labels, face);
}

}  // namespace

}  // namespace pexolar

extern "C" bool pexolar_write_pdf(const pexolar::TVectorPicture& picture, const pexolar::TPictureOverlay* overlay,
                                  const char* creator, const char* subject, bool dated, std::vector<uint8_t>& out,
                                  std::string& error) {
  using namespace pexolar;
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
      cairo_pdf_surface_create_for_stream(AppendBytes, &out, picture.width, picture.height), cairo_surface_destroy);
  const auto failed = [&error](cairo_status_t status) {
    if (status == CAIRO_STATUS_SUCCESS) return false;
    error = cairo_status_to_string(status);
    return true;
  };
  if (failed(cairo_surface_status(surface.get()))) return false;
  SetPdfMetadata(surface.get(), creator, subject, dated);

  std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(surface.get()), cairo_destroy);
  cairo_t* cr = context.get();
  SetColour(cr, clWhite);
  cairo_paint(cr);
  for (const TEllipseShape& e : picture.ellipses) DrawEllipse(cr, e);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);  // the rectangles lie on the pixel grid
  for (const TColorRects& group : picture.rects) {
    for (const TPixelRect& r : group.rects) cairo_rectangle(cr, r.x, r.y, r.width - kEdgeInset, r.height - kEdgeInset);
    SetColour(cr, group.color);
    cairo_fill(cr);
  }
  if (overlay) DrawOverlay(cr, *overlay);
  if (failed(cairo_status(cr))) return false;
  context.reset();
  cairo_surface_finish(surface.get());
  return !failed(cairo_surface_status(surface.get()));
}
