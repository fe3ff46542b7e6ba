/*
 * Draws an overlay's labels into a canvas by copying its RGB pixels, handing the copy to the cairo
 * module's labels entry, and adopting the changed buffer afterwards; failures become EEncodeError.
 */
#include "export/formats/raster_labels.h"

#include "export/formats/cairo_module.h"
#include "export/formats/encode_error.h"
#include "export/formats/pdf_module/figure_writer.h"

namespace pexolar {

void DrawOverlayLabels(TCanvas& canvas, const TPictureOverlay& overlay, bool antialias) {
  if (overlay.labels.empty()) return;
  std::string why;
  const auto draw = reinterpret_cast<TDrawLabels>(CairoModuleEntry(kLabelsEntry, why));
  if (!draw) throw EEncodeError("drawing the labels failed: " + why);
  // The drawing works on a copy, so when it fails the canvas keeps its old pixels.
  std::vector<uint8_t> rgb = canvas.Rgb();
  if (!draw(overlay.labels, canvas.Width(), canvas.Height(), antialias, rgb, why))
    throw EEncodeError("drawing the labels failed: " + why);
  canvas.AdoptRgb(std::move(rgb));
}

}  // namespace pexolar
