#include "render/picture_layout.h"

#include <algorithm>
#include <cmath>

#include "render/retinal_projection.h"

namespace pexolar {

namespace {
constexpr long double kFarOffPixels = 1 << 30;
// A place found a hair beyond a rim by rounding still lies on it.
constexpr long double kRimSlack = 1 + 1e-12L;
}  // namespace

std::string_view ProjectionName(TProjection projection) {
  switch (projection) {
    case TProjection::Equidistant: return "equidistant";
    case TProjection::Gnomonic: return "gnomonic";
    case TProjection::Stereographic: return "stereographic";
    case TProjection::EqualArea: return "equal-area";
    case TProjection::Orthographic: return "orthographic";
  }
  return "";
}

std::optional<TProjection> ProjectionFromName(std::string_view name) {
  for (const TProjection p : kProjections)
    if (ProjectionName(p) == name) return p;
  return std::nullopt;
}

std::optional<long double> ProjectedRadius(TProjection projection, long double c) {
  switch (projection) {
    case TProjection::Equidistant: return c;
    case TProjection::Gnomonic:
      if (!(c < kPi / 2)) return std::nullopt;
      return tanl(c);
    case TProjection::Stereographic:
      if (!(c < kPi)) return std::nullopt;
      return 2 * tanl(c / 2);
    case TProjection::EqualArea:
      if (!(c <= kPi)) return std::nullopt;
      return 2 * sinl(c / 2);
    case TProjection::Orthographic:
      if (!(c <= kPi / 2)) return std::nullopt;
      return sinl(c);
  }
  return std::nullopt;
}

std::optional<long double> AngleAtRadius(TProjection projection, long double r) {
  switch (projection) {
    case TProjection::Equidistant: return r;
    case TProjection::Gnomonic: return atanl(r);
    case TProjection::Stereographic: return 2 * atanl(r / 2);
    case TProjection::EqualArea:
      if (!(r <= 2 * kRimSlack)) return std::nullopt;
      return 2 * asinl(std::min(r / 2, 1.0L));
    case TProjection::Orthographic:
      if (!(r <= kRimSlack)) return std::nullopt;
      return asinl(std::min(r, 1.0L));
  }
  return std::nullopt;
}

std::optional<long double> TPictureLayout::FieldRadians() const {
  if (!fieldDeg) return std::nullopt;
  return fieldDeg * kPi / 180;
}

long double TPictureLayout::FieldScale() const {
  // A field wider than the projection shows is refused where it is chosen;
  // should one come here, the rim is the picture's own.
  const std::optional<long double> f = ProjectedRadius(projection, *FieldRadians());
  if (!f || !(*f > 0)) return 76.0L * size / 500;
  return (size / 2.0L) / *f;
}

int WidestField(TProjection projection) {
  switch (projection) {
    case TProjection::Equidistant:
    case TProjection::EqualArea: return 180;
    case TProjection::Stereographic: return 179;
    case TProjection::Gnomonic: return 89;
    case TProjection::Orthographic: return 90;
  }
  return 180;
}

std::optional<int> TPictureLayout::CircleRadius(int degrees) const {
  const std::optional<long double> f = ProjectedRadius(projection, degrees * kPi / 180);
  // 90 degrees in extended precision may fall a hair short of the
  // gnomonic picture's infinite edge: a circle that far off is none.
  const long double radius = f ? *f * PixelsPerRadian() : 0;
  if (!f || !(radius < kFarOffPixels)) return std::nullopt;
  return static_cast<int>(lrintl(radius));
}

}  // namespace pexolar
