#include "app/figure_overlay.h"

#include "core/errors.h"
#include "render/plane_geometry.h"

namespace pexolar {

std::optional<TPictureOverlay> FigureOverlay(const TDrawParams& params, const TPictureLayout& layout, unsigned parts,
                                             const TCanvas& picture) {
  if (parts == OverlayNone) return std::nullopt;
  try {
    return BuildPictureOverlay(TPlaneGeometry(params, layout), parts, &picture);
  } catch (const EPexolarError&) {
    return std::nullopt;  // the program's own refusal; anything else (memory) fails the figure
  }
}

}  // namespace pexolar
