#include "export/formats/pdf_module/figure_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

#include "export/formats/pdf_module/cairo_basics.h"
#include "render/retinal_projection.h"

// Figures drawn by cairo: the same drawing for a PDF page and for pixels.

namespace pexolar {

namespace {

void AddPiece(cairo_t* cr, const TPolyline& piece) {
  for (size_t i = 0; i < piece.size(); ++i) (i == 0 ? cairo_move_to : cairo_line_to)(cr, piece[i].x, piece[i].y);
  // A piece of one point still shows, as a round dot.
  if (piece.size() == 1) cairo_line_to(cr, piece[0].x, piece[0].y);
}

void AddCurve(cairo_t* cr, const TPictureCurve& curve) {
  for (const TPolyline& piece : curve) AddPiece(cr, piece);
}

// Strokes a family's lines a batch at a time as they are traced, looking at
// the stop request between batches; false when it was raised.
bool StrokeLines(cairo_t* cr, const TFigureLines& lines) {
  return lines.forEachBatch([cr](const TPictureCurve& batch) {
    cairo_new_path(cr);
    AddCurve(cr, batch);
    cairo_stroke(cr);
    return true;
  });
}

// Text drawn smoothly, or in its own colour only.
void SetTextAntialias(cairo_t* cr, bool antialias) {
  cairo_font_options_t* fontOptions = cairo_font_options_create();
  cairo_font_options_set_antialias(fontOptions, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, fontOptions);
  cairo_font_options_destroy(fontOptions);
}

// The overlay, given in the 500 picture's units, over the picture.
void DrawOverlay(cairo_t* cr, const TFigureScene& scene, const TPictureOverlay& overlay, TTextFace& face) {
  cairo_save(cr);
  const double s = static_cast<double>(scene.grid) / PictureSize;
  cairo_scale(cr, s, s);
  cairo_set_line_width(cr, scene.lineWidth / scene.Scale() / s);
  for (const TOverlayStroke& stroke : overlay.strokes) {
    cairo_new_path(cr);
    AddCurve(cr, stroke.curve);
    SetColour(cr, stroke.colour);
    cairo_stroke(cr);
  }
  for (const TOverlayMark& mark : overlay.marks) {
    cairo_new_path(cr);
    cairo_arc(cr, mark.at.x, mark.at.y, kMarkRadius, 0, 2 * kPiD);
    SetColour(cr, mark.colour);
    cairo_stroke(cr);
  }
  DrawLabelText(cr, overlay.labels, face);
  cairo_restore(cr);
}

// Lays the raster dots into the surface's pixels, each family in its colour.
void StampDots(cairo_surface_t* surface, const TFigureScene& scene) {
  if (!scene.dotMask) return;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  uint32_t colours[256] = {};  // by mask value: 1 + the family's index
  for (size_t i = 0; i < scene.families.size() && i < 255; ++i) {
    const TColor c = scene.families[i].colour;
    colours[i + 1] = 0xff000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
  }
  const TFamilyDotMask& mask = *scene.dotMask;
  const int left = static_cast<int>(scene.left), top = static_cast<int>(scene.top);
  // Inside a field of view's rim, as the clip keeps every other shape: the
  // pixels whose centres lie within it.
  const double c = mask.grid / 2.0, rim2 = scene.fieldRim * scene.fieldRim;
  const auto inField = [&](int x, int y) {
    const double dx = x + 0.5 - c, dy = y + 0.5 - c;
    return scene.fieldRim == 0 || dx * dx + dy * dy <= rim2;
  };
  for (int y = 0; y < mask.grid; ++y) {
    if (top + y < 0 || top + y >= height) continue;
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(top + y) * stride);
    const uint8_t* cells = mask.cells.data() + static_cast<ptrdiff_t>(y) * mask.grid;
    for (int x = 0; x < mask.grid; ++x)
      if (cells[x] != 0 && left + x >= 0 && left + x < width && inField(x, y)) row[left + x] = colours[cells[x]];
  }
  cairo_surface_mark_dirty(surface);
}

// Keeps what is drawn next inside the field of view's rim.
void ClipToField(cairo_t* cr, const TFigureScene& scene) {
  const double c = scene.grid / 2.0;
  cairo_new_path(cr);
  cairo_arc(cr, c, c, scene.fieldRim, 0, 2 * kPiD);
  cairo_clip(cr);
}

// Draws the scene; false when its stop request was raised on the way.
bool DrawScene(cairo_t* cr, const TFigureScene& scene) {
  const cairo_antialias_t smooth = scene.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE;
  if (!scene.transparent) {
    SetColour(cr, scene.background);
    cairo_paint(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, scene.left, scene.top);
  cairo_scale(cr, scene.Scale(), scene.Scale());
  if (scene.clipToPicture) {
    cairo_rectangle(cr, 0, 0, scene.grid, scene.grid);
    cairo_clip(cr);  // undone by the restore before the caption
  }
  const double width = scene.lineWidth / scene.Scale();  // in grid units
  const double c = scene.grid / 2.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_antialias(cr, smooth);
  SetTextAntialias(cr, scene.antialias);
  TTextFace face(kLabelFontFamily);  // the labels' and the caption's
  if (scene.fieldRim > 0) {
    cairo_save(cr);  // the field's clip, undone before its rim is drawn
    ClipToField(cr, scene);
  }
  if (scene.circles) {
    cairo_set_line_width(cr, width);
    SetColour(cr, scene.circleColour);
    for (double r : {scene.circleRadius90, scene.circleRadius180}) {
      if (!(r > 0)) continue;  // a circle the projection does not show
      cairo_new_path(cr);
      cairo_arc(cr, c, c, r, 0, 2 * kPiD);
      cairo_stroke(cr);
    }
  }
  StampDots(cairo_get_target(cr), scene);
  for (const TFigureFamily& family : scene.families) {
    SetColour(cr, family.colour);
    if (!family.dots.empty()) {
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);  // the dots lie on the grid
      cairo_new_path(cr);
      for (const TPixelRect& r : family.dots) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
      cairo_fill(cr);
      cairo_set_antialias(cr, smooth);
    }
    if (!family.lines.Empty()) {
      cairo_set_line_width(cr, width);
      if (!StrokeLines(cr, family.lines)) {
        if (scene.fieldRim > 0) cairo_restore(cr);
        cairo_restore(cr);
        return false;
      }
    }
  }
  if (scene.fieldRim > 0) {
    cairo_restore(cr);
    // Just inside the rim, so that all of it lies in the picture's square.
    cairo_set_line_width(cr, width);
    SetColour(cr, scene.circleColour);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, std::max(0.0, scene.fieldRim - width / 2), 0, 2 * kPiD);
    cairo_stroke(cr);
  }
  if (scene.mark) {
    cairo_new_path(cr);
    cairo_arc(cr, c, c, scene.markRadius, 0, 2 * kPiD);
    SetColour(cr, scene.markColour);
    cairo_fill(cr);
  }
  if (scene.overlay) {
    if (scene.fieldRim > 0) ClipToField(cr, scene);  // the geometry inside the field, as the picture
    DrawOverlay(cr, scene, *scene.overlay, face);
  }
  cairo_restore(cr);
  if (!scene.caption.empty()) {
    face.Use(cr, scene.captionSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, scene.caption.c_str(), &extents);
    cairo_move_to(cr, scene.left + scene.side / 2 - extents.width / 2 - extents.x_bearing, scene.captionBaseline);
    SetColour(cr, clBlack);
    cairo_show_text(cr, scene.caption.c_str());
  }
  return true;
}

bool Failed(cairo_status_t status, std::string& error) {
  if (status == CAIRO_STATUS_SUCCESS) return false;
  error = cairo_status_to_string(status);
  return true;
}

// Draws the scene on a surface and finishes it; false, with the reason,
// when the drawing stopped on request or cairo failed.
bool DrawAndFinish(cairo_surface_t* surface, const TFigureScene& scene, std::string& error) {
  std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(surface), cairo_destroy);
  if (!DrawScene(context.get(), scene)) {
    error = "stopped";
    return false;
  }
  if (Failed(cairo_status(context.get()), error)) return false;
  context.reset();
  cairo_surface_finish(surface);
  return true;
}

}  // namespace

}  // namespace pexolar

extern "C" bool pexolar_write_figure_pdf(const pexolar::TFigureScene& scene, const char* creator, const char* subject,
                                         bool dated, std::vector<uint8_t>& out, std::string& error) {
  using namespace pexolar;
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
      cairo_pdf_surface_create_for_stream(AppendBytes, &out, scene.width, scene.height), cairo_surface_destroy);
  if (Failed(cairo_surface_status(surface.get()), error)) return false;
  SetPdfMetadata(surface.get(), creator, subject, dated);
  if (!DrawAndFinish(surface.get(), scene, error)) return false;
  return !Failed(cairo_surface_status(surface.get()), error);
}

extern "C" bool pexolar_draw_figure_raster(const pexolar::TFigureScene& scene, std::vector<uint8_t>& pixels,
                                           std::string& error) {
  using namespace pexolar;
  const int width = static_cast<int>(scene.width), height = static_cast<int>(scene.height);
  // Cairo draws into pixels' own memory, which then turns into the result
  // in place: a pixel's bytes are read before any later one is written.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride != 4 * width) return !Failed(CAIRO_STATUS_INVALID_STRIDE, error);
  pixels.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);  // transparent
  {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, width, height, stride),
        cairo_surface_destroy);
    if (Failed(cairo_surface_status(surface.get()), error)) return false;
    if (!DrawAndFinish(surface.get(), scene, error)) return false;
  }
  // An opaque scene lies on its background: every pixel's alpha is 255 and
  // its colour is its own.
  const bool withAlpha = scene.transparent;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  uint8_t* to = pixels.data();
  for (size_t i = 0; i < count; ++i) {
    uint32_t p;  // premultiplied ARGB in native order
    std::memcpy(&p, pixels.data() + 4 * i, 4);
    const uint32_t a = p >> 24;
    const auto un = [a](uint32_t v) { return static_cast<uint8_t>(a == 255 ? v : a == 0 ? 0 : (v * 255 + a / 2) / a); };
    *to++ = un((p >> 16) & 0xff);
    *to++ = un((p >> 8) & 0xff);
    *to++ = un(p & 0xff);
    if (withAlpha) *to++ = static_cast<uint8_t>(a);
  }
  pixels.resize(count * (withAlpha ? 4 : 3));
  return true;
}

extern "C" bool pexolar_draw_labels(const std::vector<pexolar::TOverlayLabel>& labels, int width, int height,
                                    bool antialias, std::vector<uint8_t>& rgb, std::string& error) {
  using namespace pexolar;
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
  if (Failed(cairo_surface_status(surface.get()), error)) return false;
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const auto pixel = [&](int x, int y) {
    return reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride) + x;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
      *pixel(x, y) = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
  cairo_surface_mark_dirty(surface.get());
  std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(surface.get()), cairo_destroy);
  SetTextAntialias(context.get(), antialias);
  TTextFace face(kLabelFontFamily);
  DrawLabelText(context.get(), labels, face);
  if (Failed(cairo_status(context.get()), error)) return false;
  context.reset();
  cairo_surface_flush(surface.get());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
      const uint32_t v = *pixel(x, y);
      p[0] = static_cast<uint8_t>(v >> 16), p[1] = static_cast<uint8_t>(v >> 8), p[2] = static_cast<uint8_t>(v);
    }
  return true;
}
