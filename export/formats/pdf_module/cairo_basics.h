#pragma once
// What both of the module's cairo writers need: a write callback that
// collects a PDF surface's bytes in memory, a PDF's metadata, and the
// picture's colours as cairo sources.

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "export/formats/pdf_module/text_face.h"
#include "render/canvas.h"
#include "render/picture_overlay.h"

namespace pexolar {

// Appends what cairo writes to the std::vector<uint8_t> that `closure` points to.
inline cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Gives a PDF its Creator and Subject. An undated one records no creation
// date (cairo would write the time of writing), so that the same picture
// gives the same bytes at any time.
inline void SetPdfMetadata(cairo_surface_t* surface, const char* creator, const char* subject, bool dated) {
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, subject);
  // A date cairo cannot read takes the place of its own, and none is written.
  if (!dated) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
}

// Makes a picture colour the source of what is drawn next.
inline void SetColour(cairo_t* cr, TColor c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

// The overlay's labels, each line at its baseline, in the face (of the
// label font's family) and size the placement measured: advances unhinted,
// so that a line is as long as the placement's table says at every size.
inline void DrawLabelText(cairo_t* cr, const std::vector<TOverlayLabel>& labels, TTextFace& face) {
  cairo_save(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_get_font_options(cr, options);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  for (const TOverlayLabel& label : labels) {
    face.Use(cr, label.size);
    SetColour(cr, label.colour);
    for (const TLabelLine& line : LabelLines(label)) {
      cairo_move_to(cr, line.baseline.x, line.baseline.y);
      const std::string text(line.text);
      cairo_show_text(cr, text.c_str());
    }
  }
  cairo_restore(cr);
}

}  // namespace pexolar
