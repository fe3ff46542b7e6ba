#include "render/layout_place.h"

#include <cmath>

namespace pexolar {

namespace {

// Whether the layout's places are the default picture's: the turn of the
// gaze moves directions, not places; a field of view scales them.
bool PlacedAsDefault(const TPictureLayout& layout) {
  return layout.size == PictureSize && layout.projection == TProjection::Equidistant && layout.fieldDeg == 0;
}

}  // namespace

std::optional<TPicturePoint> DefaultPlaceOf(const TPictureLayout& layout, TPicturePoint place) {
  if (PlacedAsDefault(layout)) return place;
  const long double centre = layout.Centre();
  const long double ox = place.x - centre, oy = centre - place.y;
  const long double rho = hypotl(ox, oy);
  if (rho == 0) return TPicturePoint{RetinaCentre, RetinaCentre};
  const std::optional<long double> angle = AngleAtRadius(layout.projection, rho / layout.PixelsPerRadian());
  if (!angle) return std::nullopt;
  const long double k = *angle * RetinaScale / rho;
  return TPicturePoint{static_cast<double>(RetinaCentre + ox * k), static_cast<double>(RetinaCentre - oy * k)};
}

std::optional<TPicturePoint> LayoutPlaceOf(const TPictureLayout& layout, TPicturePoint place) {
  if (PlacedAsDefault(layout)) return place;
  const long double ox = place.x - RetinaCentre, oy = RetinaCentre - static_cast<long double>(place.y);
  const long double rho = hypotl(ox, oy);
  const long double centre = layout.Centre();
  if (rho == 0) return TPicturePoint{static_cast<double>(centre), static_cast<double>(centre)};
  const long double angle = rho / RetinaScale;
  std::optional<long double> f = ProjectedRadius(layout.projection, angle);
  // A direction on the rim of the orthographic or equal-area picture may
  // come back a rounding beyond it: it still lies on the rim.
  const long double rim = layout.projection == TProjection::Orthographic ? kPi / 2 : kPi;
  if (!f && layout.projection != TProjection::Gnomonic && angle <= rim * (1 + 1e-12L))
    f = ProjectedRadius(layout.projection, rim);
  if (!f) return std::nullopt;
  const long double k = *f * layout.PixelsPerRadian() / rho;
  return TPicturePoint{static_cast<double>(centre + ox * k), static_cast<double>(centre - oy * k)};
}

}  // namespace pexolar
