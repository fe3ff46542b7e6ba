#include "render/room_geometry.h"

#include <algorithm>
#include <cmath>

#include "render/room_pass.h"

namespace pexolar {

namespace {

// The faces' samples walked for the readout at most.
constexpr uint64_t kMostTracedSamples = uint64_t{1} << 22;

std::array<long double, 3> Array(const TFrameVector& v) { return {v.x, v.y, v.z}; }

// The direction a face's family runs in as its sample coordinate grows.
TFrameVector FamilyDirection(TRoomFace face, int family) {
  return family == 0 ? FaceDirection(face, 0, 1) : FaceDirection(face, 1, 0);
}

}  // namespace

const char* FaceFamilyWords(TRoomFace face, int family) {
  switch (face) {
    case TRoomFace::Floor:
    case TRoomFace::Ceiling: return family == 0 ? "line running ahead" : "line running across";
    default: return family == 0 ? "upright line" : "level line";
  }
}

TRoomGeometry::TRoomGeometry(const TDrawParams& floor, const TPictureLayout& layout, const TProjectionConstants& k)
    : layout_(layout), k_(k), passConstants_(FaceConstants(floor.ElevationDeg)), turn_(RoomTurnConstants(layout)),
      floorDistance_(floor.PlaneDistance) {
  axes_ = {{{"ahead", {0, 1, 0}, {}, {}},
            {"behind", {0, -1, 0}, {}, {}},
            {"right", {1, 0, 0}, {}, {}},
            {"left", {-1, 0, 0}, {}, {}},
            {"zenith", {0, 0, -1}, {}, {}},
            {"nadir", {0, 0, 1}, {}, {}}}};
  // A level direction square to the gaze's yaw lies exactly 90 degrees
  // from the gaze: far along it the floor's offset decides the side, as it
  // does for the floor's own vanishing points, so that those coincide.
  const long double tie = (floor.PlaneDistance < 0 ? -1 : 1) * 1e-4000L;
  for (TRoomAxisPoint& axis : axes_) {
    const auto& d = axis.direction;
    if (const auto p = FramePlaceOf(k_, turn_, d[0], d[1], d[2] == 0 ? tie : d[2], layout_))
      axis.place = DescribePlace(*p, layout_);
    // Straight behind the eye, but for the roundings of the angles, a
    // direction's image is the whole outer circle: the lines of different
    // faces come from different points of it, so none is named.
    if (axis.place && axis.place->angleDeg > 180 - 1e-6) axis.place.reset();
  }
  // Which faces' lines run along each axis: the floor's two families, then
  // each face's.
  const auto add = [&](size_t axis, TRoomFace face) {
    axes_[axis].faces.push_back(face);
    axes_[axis + 1].faces.push_back(face);
  };
  if (floor.XNumber > 0 && floor.MoveY >= 0) add(0, TRoomFace::Floor);
  if (floor.YNumber > 0 && floor.MoveX >= 0) add(2, TRoomFace::Floor);
  for (TRoomFace face : kWallFaces)
    for (int family = 0; family < 2; ++family) {
      if (LineCount(face, family) == 0) continue;
      const TFrameVector d = FamilyDirection(face, family);
      add(d.y != 0 ? 0 : d.x != 0 ? 2 : 4, face);
    }
}

int64_t TRoomGeometry::LineCount(TRoomFace face, int family) const {
  const std::optional<TFaceLines>& f = layout_.walls.Of(face);
  return f ? static_cast<int64_t>(FaceLineCount(*f, family)) : 0;
}

TPictureCurve TRoomGeometry::LineImage(TRoomFace face, int family, int64_t line, TLineStretch stretch) const {
  const std::optional<TFaceLines>& f = layout_.walls.Of(face);
  const int64_t count = LineCount(face, family);
  if (!f || count == 0 || line < -(count - 1) / 2 || line > (count - 1) / 2) return {};
  const int32_t across = WrapMul32(family == 0 ? f->xInterval : f->yInterval, line);
  const TFrameVector origin = family == 0 ? FacePoint(face, f->distance, across, 0) : FacePoint(face, f->distance, 0, across);
  const long double half = family == 0 ? f->moveY : f->moveX;
  return StraightLineImage(k_, turn_, Array(origin), Array(FamilyDirection(face, family)), half, stretch, layout_);
}

std::optional<TFaceSeen> TRoomGeometry::FaceSeenAt(TPicturePoint place) const {
  // The place's direction turned back by the roll, the elevation and the
  // yaw into the floor's frame (docs/turned-gaze.md, the inverse).
  const long double ox = place.x - layout_.Centre(), oy = layout_.Centre() - static_cast<long double>(place.y);
  const long double rho = sqrtl(ox * ox + oy * oy);
  const std::optional<long double> phi = AngleAtRadius(layout_.projection, rho / layout_.PixelsPerRadian());
  if (!phi || *phi > kPi) return std::nullopt;
  const long double ca = rho > 0 ? ox / rho : 1, sa = rho > 0 ? oy / rho : 0;
  const long double sinPhi = sinl(*phi), cosPhi = cosl(*phi);
  const long double right = sinPhi * (ca * turn_.CosRoll + sa * turn_.SinRoll);
  const long double up = sinPhi * (sa * turn_.CosRoll - ca * turn_.SinRoll);
  const long double ahead = up * k_.CosA + cosPhi * k_.SinA;
  const long double z = -up * k_.SinA + cosPhi * k_.CosA;
  const long double x = right * turn_.CosYaw + ahead * turn_.SinYaw;
  const long double y = ahead * turn_.CosYaw - right * turn_.SinYaw;
  // The nearest face ahead along the direction.
  std::optional<TFaceSeen> seen;
  long double nearest = INFINITY;
  const auto tryFace = [&](TRoomFace face, int32_t distance) {
    const TFrameVector n = FaceNormal(face);
    const long double along = n.x * x + n.y * y + n.z * z;
    if (!(along * distance > 0)) return;
    const long double t = distance / along;
    if (!(t < nearest)) return;
    nearest = t;
    // The point's coordinates along the face's axes a and b.
    const TFrameVector da = FaceDirection(face, 1, 0), db = FaceDirection(face, 0, 1);
    const long double px = t * x, py = t * y, pz = t * z;
    seen = TFaceSeen{face, static_cast<double>(da.x * px + da.y * py + da.z * pz),
                     static_cast<double>(db.x * px + db.y * py + db.z * pz)};
  };
  tryFace(TRoomFace::Floor, floorDistance_);
  for (TRoomFace face : kWallFaces)
    if (const std::optional<TFaceLines>& f = layout_.walls.Of(face)) tryFace(face, f->distance);
  return seen;
}

bool TRoomGeometry::Untraced() const {
  uint64_t total = 0;
  for (TRoomFace face : kWallFaces)
    if (const std::optional<TFaceLines>& f = layout_.walls.Of(face)) total += FaceSampleCount(*f);
  return total > kMostTracedSamples;
}

void TRoomGeometry::TraceDots() const {
  const int grid = layout_.size;
  firstAt_.assign(static_cast<size_t>(grid) * static_cast<size_t>(grid), -1);
  if (Untraced()) return;
  const int side = layout_.DotSide();
  // The pass's own constants: the geometry's take a plane square to the gaze
  // at multiples of 180 degrees, where the pass's sine is a rounding off 0.
  WalkFacesPointByPoint(layout_, passConstants_, [&](TRoomFace face, int family, int64_t line, int32_t a, int32_t b,
                                                     const std::optional<double>& phi, double c, double s) {
      if (!phi) return;
      const std::optional<TDotCentre> centre = RetinaDotCentreIn(layout_, *phi, c, s);
      if (!centre) return;
      const int x0 = std::max(0, centre->px - side / 2), x1 = std::min(grid, centre->px - side / 2 + side);
      const int y0 = std::max(0, centre->py - side / 2), y1 = std::min(grid, centre->py - side / 2 + side);
      int32_t index = -1;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          int32_t& first = firstAt_[static_cast<size_t>(y) * static_cast<size_t>(grid) + static_cast<size_t>(x)];
          if (first >= 0) continue;
          if (index < 0) {
            index = static_cast<int32_t>(samples_.size());
            samples_.push_back({face, family, line, a, b});
          }
          first = index;
        }
  });
}

std::optional<TWallSample> TRoomGeometry::FirstWallDotAt(int column, int row) const {
  std::call_once(traced_, [this] { TraceDots(); });
  const int grid = layout_.size;
  if (column < 0 || row < 0 || column >= grid || row >= grid) return std::nullopt;
  const int32_t index = firstAt_[static_cast<size_t>(row) * static_cast<size_t>(grid) + static_cast<size_t>(column)];
  if (index < 0) return std::nullopt;
  return samples_[static_cast<size_t>(index)];
}

}  // namespace pexolar
