#include "render/retina_readout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/fast_projection.h"
#include "render/layout_place.h"

namespace pexolar {

namespace {

constexpr long double kHalfPi = kPi / 2;
constexpr long double kScale = RetinaScale;
// A dot covers pixel (c, r) when its centre is one of (c or c+1, r or r+1):
// when its unrounded place lies within 1 of the pixel's centre in x and in y,
// so within sqrt(2). The map from the sphere to the picture never shrinks a
// length, so such a place's direction lies within sqrt(2)/76 radians of the
// direction at the pixel's centre; the margin covers rounding.
constexpr long double kCapPixels = 1.4142135623730950488L + 0.01L;
// Lines searched at most per family, and exact evaluations per question.
constexpr uint64_t kMaxLines = uint64_t{1} << 17;
// Samples checked at most per question. Near the horizon a line's samples
// crowd together: a pixel beside a vanishing point may see millions of them
// within reach, and none covering it.
constexpr uint64_t kMaxChecks = uint64_t{1} << 18;
// An azimuth that ProjectToRetina never writes: the pair stays when it does not.
constexpr double kUnsetPair = 2.0;

struct TVec3 {
  long double x, y, z;
};

// sin A and cos A of the pass, turned by half a turn when cos A < 0: the
// projection treats those elevations like A - 180 degrees, except that a
// point in front lands mirrored through the centre and a point behind at
// radius 2 pi - phi (tan, and with it every test of the projection, has a
// period of 180 degrees; sin and cos change sign).
// A gaze turned by yaw and roll shows every direction as it is: its frame
// is never turned half round, and carries the turn.
struct TFrame {
  long double sinA, cosA;
  bool turned;
  std::optional<TTurnConstants> gazeTurn{};
};

TFrame FrameOf(const TProjectionState& state) {
  if (state.Turn) return {state.Constants.SinA, state.Constants.CosA, false, state.Turn};
  const long double a = state.ElevationRad;
  TFrame f{sinl(a), cosl(a), false};
  if (f.cosA < 0) f = {-f.sinA, -f.cosA, true};
  return f;
}

// The unit direction at picture offset (ox right, oy up) from the centre, in
// the plane's frame (x right, y along the plane, z along its normal), for an
// offset of at most pi*76.
TVec3 DirectionOf(const TFrame& f, long double ox, long double oy) {
  const long double rho = hypotl(ox, oy);
  const long double phi = rho / kScale;
  const long double ca = rho > 0 ? ox / rho : 1, sa = rho > 0 ? oy / rho : 0;
  const long double sp = sinl(phi), cp = cosl(phi);
  if (!f.gazeTurn) return {sp * ca, sp * sa * f.cosA + cp * f.sinA, -sp * sa * f.sinA + cp * f.cosA};
  // The picture turned back by the roll gives the offset to the right of and
  // above the gaze; the elevation and then the yaw turned back, the plane's frame.
  const TTurnConstants& t = *f.gazeTurn;
  const long double right = sp * (ca * t.CosRoll + sa * t.SinRoll), up = sp * (sa * t.CosRoll - ca * t.SinRoll);
  const long double ahead = up * f.cosA + cp * f.sinA;
  return {right * t.CosYaw + ahead * t.SinYaw, ahead * t.CosYaw - right * t.SinYaw, -up * f.sinA + cp * f.cosA};
}

// Where the turned gaze's line of sight meets the plane, if a sample can lie
// there: the one plane point whose offset from the gaze the projection
// forms as exactly 0, so that it keeps the azimuth pair before it. Such a
// point's h and v vanish to within far less than a unit, so it is one of
// the whole points next to the true crossing I tan A (sin Y, cos Y).
std::optional<TPlanePoint> TurnedSightPoint(const TProjectionState& state) {
  const TProjectionConstants& k = state.Constants;
  const long double along = k.I * k.SinA / k.CosA;
  const long double cx = along * state.Turn->SinYaw, cy = along * state.Turn->CosYaw;
  constexpr long double kRange = 2147483647.0L;
  if (!(fabsl(cx) < kRange && fabsl(cy) < kRange)) return std::nullopt;
  const int64_t x0 = llroundl(cx), y0 = llroundl(cy);
  for (int64_t x = x0 - 1; x <= x0 + 1; ++x)
    for (int64_t y = y0 - 1; y <= y0 + 1; ++y) {
      if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) continue;
      TProjectionState probe = state;
      probe.AzimuthCos = kUnsetPair;
      ProjectToRetina(probe, static_cast<int32_t>(x), static_cast<int32_t>(y));
      if (probe.AzimuthCos == kUnsetPair) return TPlanePoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    }
  return std::nullopt;
}

// The offset scaled to radius `radius` (same azimuth).
void ScaleTo(long double& ox, long double& oy, long double radius) {
  const long double rho = hypotl(ox, oy);
  if (rho == 0) return;
  ox *= radius / rho, oy *= radius / rho;
}

// For a turned frame: the offset in the picture of A - 180 degrees that
// shows what the picture of A shows at (ox, oy); false where it shows nothing.
bool UnturnOffset(long double& ox, long double& oy) {
  const long double rho = hypotl(ox, oy) / kScale;
  if (rho < kHalfPi) {
    ox = -ox, oy = -oy;
    return true;
  }
  if (rho > kPi && rho <= 3 * kHalfPi) {
    ScaleTo(ox, oy, (2 * kPi - rho) * kScale);
    return true;
  }
  return false;
}

// A cap of directions around d.
struct TCap {
  TVec3 d;
  long double angle;
};

// The disc of the default picture, centre offset (ox right, oy up) and
// radius reach, that holds the place of every direction whose dot can cover
// pixel (column, row) of the layout's picture; false when no direction can.
bool ReachOfPixel(const TPictureLayout& layout, int column, int row, long double& ox, long double& oy,
                  long double& reach) {
  if (layout.IsDefault()) {
    ox = column + 0.5L - RetinaCentre, oy = RetinaCentre - (row + 0.5L);
    reach = kCapPixels;
    return true;
  }
  // A dot of side s covers the pixel when its unrounded place lies within
  // ceil(s/2) of the pixel's centre in x and in y.
  const long double centre = layout.Centre(), scale = layout.PixelsPerRadian();
  const long double px = column + 0.5L - centre, py = centre - (row + 0.5L);
  const long double r = (layout.DotSide() + 1) / 2 * (kCapPixels - 0.01L) + 0.01L;
  const long double rho = hypotl(px, py);
  if (layout.projection == TProjection::Equidistant) {  // the same picture at another scale
    const long double k = kScale / scale;
    ox = px * k, oy = py * k, reach = r * k;
    return true;
  }
  // The places within r lie at radii rho -+ r and azimuths within asin(r /
  // rho) of the pixel's; their directions lie at angles between those of the
  // two radii (f grows with the angle), so their places in the default
  // picture lie in an annular sector, held by a disc around its middle, or
  // around the centre when that is smaller.
  const std::optional<long double> near = AngleAtRadius(layout.projection, std::max(0.0L, rho - r) / scale);
  if (!near) return false;  // wholly beyond the rim
  const long double rim = layout.projection == TProjection::Orthographic ? kHalfPi : kPi;
  const long double eLo = *near * kScale, eHi = AngleAtRadius(layout.projection, (rho + r) / scale).value_or(rim) * kScale;
  ox = 0, oy = 0, reach = eHi;
  if (rho > r) {
    const long double sector = (eHi - eLo) / 2 + eHi * asinl(r / rho);
    if (sector < reach) {
      const long double mid = (eLo + eHi) / 2;
      ox = px / rho * mid, oy = py / rho * mid, reach = sector;
    }
  }
  reach += 0.01L;
  return true;
}

// The caps that hold the direction of every place of the default picture
// within reach of offset (ox, oy), in the frame's picture.
int CapsFor(const TFrame& f, long double ox, long double oy, long double reach, TCap caps[2]) {
  const long double rho = hypotl(ox, oy);
  const long double angle = reach / kScale;
  int n = 0;
  if (!f.turned) {
    // Projecting onto the disc brings the centre nearer to every place in it.
    long double cx = ox, cy = oy;
    if (rho > kPi * kScale) ScaleTo(cx, cy, kPi * kScale);
    if (rho - reach <= kPi * kScale) caps[n++] = {DirectionOf(f, cx, cy), angle};
    return n;
  }
  if (rho - reach < kHalfPi * kScale) {  // points in front, mirrored
    long double cx = -ox, cy = -oy;
    if (rho > kHalfPi * kScale) ScaleTo(cx, cy, kHalfPi * kScale);
    caps[n++] = {DirectionOf(f, cx, cy), angle};
  }
  if (rho + reach > kPi * kScale && rho - reach <= 3 * kHalfPi * kScale) {  // points behind
    long double cx = ox, cy = oy;
    const long double clamped = std::clamp(rho, kPi * kScale, 3 * kHalfPi * kScale);
    ScaleTo(cx, cy, 2 * kPi * kScale - clamped);
    caps[n++] = {DirectionOf(f, cx, cy), angle + 0.01L / kScale};
  }
  return n;
}

// A closed range of reals.
struct TRange {
  long double lo, hi;
  bool Empty() const { return !(lo <= hi); }
};

constexpr long double kInf = std::numeric_limits<long double>::infinity();

// The range of the functional l.p over the plane points p whose direction
// lies in the cap; all reals when the cap reaches directions parallel to the
// plane, nothing when it points away from it.
TRange ExtentOnPlane(const TCap& cap, long double I, long double lx, long double ly) {
  const long double c = cosl(cap.angle);
  if (cap.angle >= kHalfPi || I == 0) return {-kInf, kInf};
  const TVec3& d = cap.d;
  if (d.z * d.z <= 1 - c * c) return {-kInf, kInf};  // an unbounded conic
  if (d.z * I < 0) return {1, 0};                     // the cap looks away from the plane
  // (p.w + I dz)^2 >= c^2 (|p|^2 + I^2) is the ellipse (p-p0)' N (p-p0) <= r2
  // with N = c^2 Id - w w', p0 = N^-1 g, g = I dz w, r2 = h + g.p0.
  const long double wx = d.x, wy = d.y;
  const long double c2 = c * c, ww = wx * wx + wy * wy;
  auto solve = [&](long double vx, long double vy, long double& ox, long double& oy) {  // N^-1 v
    const long double k = (wx * vx + wy * vy) / (c2 - ww);
    ox = (vx + wx * k) / c2, oy = (vy + wy * k) / c2;
  };
  const long double gx = I * d.z * wx, gy = I * d.z * wy;
  long double px, py, nx, ny;
  solve(gx, gy, px, py);
  const long double r2 = I * I * (d.z * d.z - c2) + gx * px + gy * py;
  if (r2 < 0) return {1, 0};
  solve(lx, ly, nx, ny);
  const long double half = sqrtl(r2 * (lx * nx + ly * ny));
  const long double mid = lx * px + ly * py;
  const long double slack = 1e-9L * (fabsl(mid) + half) + 1;
  return {mid - half - slack, mid + half + slack};
}

// The ranges of t where P(t) = (x0 + t sx, y0 + t sy, I) has its direction
// in the cap, widened for rounding; at most two.
int RangesOnLine(const TCap& cap, long double I, long double x0, long double y0, long double sx, long double sy,
                 TRange out[2]) {
  if (cap.angle >= kHalfPi) {
    out[0] = {-kInf, kInf};
    return 1;
  }
  const long double c2 = cosl(cap.angle) * cosl(cap.angle);
  const TVec3& d = cap.d;
  const long double e = x0 * d.x + y0 * d.y + I * d.z, f = sx * d.x + sy * d.y;
  const long double g = x0 * x0 + y0 * y0 + I * I, h = x0 * sx + y0 * sy, k = sx * sx + sy * sy;
  // Q(t) = A t^2 + 2 B t + C >= 0 and e + f t >= 0.
  const long double A = f * f - c2 * k, B = e * f - c2 * h, C = e * e - c2 * g;
  TRange q[2];
  int nq = 0;
  const long double scale = fabsl(A) + fabsl(B) + fabsl(C);
  if (fabsl(A) <= 1e-30L * scale) {
    if (B > 0) q[nq++] = {-C / (2 * B), kInf};
    else if (B < 0) q[nq++] = {-kInf, -C / (2 * B)};
    else if (C >= 0) q[nq++] = {-kInf, kInf};
  } else {
    const long double disc = B * B - A * C;
    if (disc < 0) {
      if (A > 0) q[nq++] = {-kInf, kInf};
    } else {
      const long double root = sqrtl(disc);
      // The root formula that does not cancel.
      const long double qq = -(B + (B >= 0 ? root : -root));
      long double r1 = qq / A, r2 = qq != 0 ? C / qq : r1;
      if (r1 > r2) std::swap(r1, r2);
      if (A < 0) q[nq++] = {r1, r2};
      else q[nq++] = {-kInf, r1}, q[nq++] = {r2, kInf};
    }
  }
  TRange side{-kInf, kInf};
  if (f > 0) side.lo = -e / f;
  else if (f < 0) side.hi = -e / f;
  else if (e < 0) return 0;
  int n = 0;
  for (int i = 0; i < nq; ++i) {
    TRange r{std::max(q[i].lo, side.lo), std::min(q[i].hi, side.hi)};
    if (r.Empty()) continue;
    const long double slack = 2 + 1e-12L * std::max(fabsl(r.lo == -kInf ? 0 : r.lo), fabsl(r.hi == kInf ? 0 : r.hi));
    out[n++] = {r.lo - slack, r.hi + slack};
  }
  return n;
}

}  // namespace

std::optional<TRetinaDirection> DirectionAt(TPicturePoint place, const TPictureLayout& layout) {
  if (!layout.IsDefault()) {
    const std::optional<TPicturePoint> p = DefaultPlaceOf(layout, place);
    return p ? DirectionAt(*p) : std::nullopt;
  }
  const double ox = place.x - RetinaCentre, oy = RetinaCentre - place.y;
  const double phi = std::hypot(ox, oy) / RetinaScale;
  if (phi > static_cast<double>(kPi)) return std::nullopt;
  return TRetinaDirection{phi, std::atan2(oy, ox)};
}

std::optional<TPlanePointF> PlanePointAt(const TProjectionState& state, TPicturePoint place,
                                         const TPictureLayout& layout) {
  if (!layout.IsDefault()) {
    const std::optional<TPicturePoint> p = DefaultPlaceOf(layout, place);
    return p ? PlanePointAt(state, *p) : std::nullopt;
  }
  const TFrame f = FrameOf(state);
  long double ox = place.x - RetinaCentre, oy = RetinaCentre - static_cast<long double>(place.y);
  if (f.turned ? !UnturnOffset(ox, oy) : hypotl(ox, oy) > kPi * kScale) return std::nullopt;
  const TVec3 d = DirectionOf(f, ox, oy);
  const long double I = state.PlaneDistance;
  if (!(d.z * I > 0)) return std::nullopt;
  const long double t = I / d.z;
  return TPlanePointF{static_cast<double>(t * d.x), static_cast<double>(t * d.y)};
}

std::optional<TPicturePoint> PicturePlaceOf(const TProjectionState& state, TPlanePointF point,
                                            const TPictureLayout& layout) {
  if (!layout.IsDefault()) {
    const std::optional<TPicturePoint> p = PicturePlaceOf(state, point);
    return p ? LayoutPlaceOf(layout, *p) : std::nullopt;
  }
  const TFrame f = FrameOf(state);
  const long double I = state.PlaneDistance, x = point.x, y = point.y;
  if (f.gazeTurn) {
    const TTurnedOffset o = TurnedOffsetOf(state.Constants, *f.gazeTurn, x, y, I);
    if (o.depth == 0) return std::nullopt;
    const long double radius = atan2l(o.off, o.depth) * kScale;
    const long double c = o.off > 0 ? o.right / o.off : 0;
    const long double s = o.off > 0 ? o.up / o.off : 0;
    return TPicturePoint{static_cast<double>(RetinaCentre + radius * c), static_cast<double>(RetinaCentre - radius * s)};
  }
  const long double depth = y * f.sinA + I * f.cosA;
  if (depth == 0) return std::nullopt;
  const long double v = y * f.cosA - I * f.sinA;
  const long double lateral = hypotl(x, v);
  const long double phi = atan2l(lateral, depth);
  long double ox = lateral > 0 ? phi * kScale * x / lateral : 0;
  long double oy = lateral > 0 ? phi * kScale * v / lateral : 0;
  if (f.turned) {
    if (depth > 0) ox = -ox, oy = -oy;
    else ScaleTo(ox, oy, (2 * kPi - phi) * kScale);
  }
  return TPicturePoint{static_cast<double>(RetinaCentre + ox), static_cast<double>(RetinaCentre - oy)};
}

TRetinaReadout::TRetinaReadout(const TDrawParams& p, const TPictureLayout& layout)
    : state_(MakeProjectionState(p.ElevationDeg, p.PlaneDistance, layout.turn)), layout_(layout), pass_(PassFamiliesOf(p)) {
  if (state_.Turn) {
    sightPoint_ = TurnedSightPoint(state_);
  } else if (const std::optional<int32_t> y = TFastProjection(state_).LineOfSightY()) {
    sightPoint_ = TPlanePoint{0, *y};
  }
}

void TRetinaReadout::PairBefore(int familyIndex, int64_t line, int64_t step, double& c, double& s) const {
  c = 1, s = 0;  // the pass's start value
  // Only a sample on the line of sight keeps the pair, so the last one
  // visited off it sets the pair.
  if (const std::optional<TPlanePoint> before = pass_.SampleVisitedBefore(familyIndex, line, step, sightPoint_)) {
    TProjectionState probe = state_;
    ProjectToRetina(probe, before->x, before->y);
    c = probe.AzimuthCos, s = probe.AzimuthSin;
  }
}

std::optional<TDotCentre> TRetinaReadout::DotAt(int familyIndex, int64_t line, int64_t step) const {
  const TPlanePoint sample = pass_.families[static_cast<size_t>(familyIndex)].At(line, step);
  TProjectionState probe = state_;
  probe.AzimuthCos = kUnsetPair;
  const std::optional<double> phi = ProjectToRetina(probe, sample.x, sample.y);
  if (!phi) return std::nullopt;
  if (probe.AzimuthCos == kUnsetPair) PairBefore(familyIndex, line, step, probe.AzimuthCos, probe.AzimuthSin);
  return RetinaDotCentreIn(layout_, *phi, probe.AzimuthCos, probe.AzimuthSin);
}

std::optional<TDotCentre> TRetinaReadout::DotOf(const TSampleId& sample) const {
  const int familyIndex = static_cast<int>(sample.family);
  if (familyIndex >= DrawnFamilies()) return std::nullopt;
  return DotAt(familyIndex, sample.line, Families()[static_cast<size_t>(familyIndex)].IndexOf(sample.along));
}

namespace {

// The caps that hold the direction of every sample of the family whose dot
// can cover the pixel; how many.
int CapsForFamily(const TPictureLayout& layout, const TFrame& frame, long double distance, const TLineFamily& family, int column, int row,
                  TCap caps[2]) {
  long double ox = 0, oy = 0, reach = 0;
  if (!ReachOfPixel(layout, column, row, ox, oy, reach)) return 0;
  const int capCount = CapsFor(frame, ox, oy, reach, caps);
  if (family.IsSlanted()) {
    // A sample lies within 1/2 of its straight line, seen from at least
    // |distance| away: its direction within asin(1/(2|distance|)) of the line's.
    for (int i = 0; i < capCount; ++i)
      caps[i].angle += distance == 0 ? kPi : asinl(std::min(1.0L, 0.5L / fabsl(distance)));
  }
  return capCount;
}

// The range of line coordinates where the caps meet the plane (empty when
// they miss it).
TRange CoordinatesInCaps(const TCap caps[], int capCount, long double distance, const TLineFamily& family) {
  const TAcrossForm across = family.Across();
  TRange coordinates{1, 0};
  for (int i = 0; i < capCount; ++i) {
    const TRange r = ExtentOnPlane(caps[i], distance, across.acrossX, across.acrossY);
    if (r.Empty()) continue;
    coordinates = coordinates.Empty() ? r : TRange{std::min(coordinates.lo, r.lo), std::max(coordinates.hi, r.hi)};
  }
  return coordinates;
}

// The runs of sample indices of `line` whose directions may lie in the
// caps, in the order of their first index; how many (at most four).
int CandidateRuns(const TCap caps[], int capCount, long double distance, const TLineFamily& family, int64_t line,
                  TRange runs[4]) {
  // The straight line as P(along) = origin + along * direction.
  long double originX, originY, directionX, directionY;
  family.OriginOf(line, originX, originY);
  family.Direction(directionX, directionY);
  const long double half = static_cast<long double>(family.HalfLength());
  const int64_t lastIndex = 2 * family.HalfLength();
  int runCount = 0;
  for (int i = 0; i < capCount; ++i) {
    TRange alongRanges[2];
    const int rangeCount = RangesOnLine(caps[i], distance, originX, originY, directionX, directionY, alongRanges);
    for (int j = 0; j < rangeCount; ++j) {
      const TRange along{std::max(alongRanges[j].lo, -half), std::min(alongRanges[j].hi, half)};
      if (along.Empty()) continue;
      // The axis families are drawn down their coordinate, the slanted ones up.
      const long double firstIndex = family.IndexOf(0) - (family.IsSlanted() ? -along.lo : along.hi);
      const long double runEnd = firstIndex + (along.hi - along.lo);
      runs[runCount++] = {std::max(0.0L, ceill(firstIndex)), std::min<long double>(lastIndex, floorl(runEnd))};
    }
  }
  for (int i = 1; i < runCount; ++i)
    for (int j = i; j > 0 && runs[j].lo < runs[j - 1].lo; --j) std::swap(runs[j], runs[j - 1]);
  return runCount;
}

}  // namespace

bool TRetinaReadout::SearchFamily(int familyIndex, int column, int row, TDotFinding& found, uint64_t& checks) const {
  const TLineFamily& family = Families()[static_cast<size_t>(familyIndex)];
  if (!family.HasSamples()) return true;
  const long double distance = state_.PlaneDistance;
  TCap caps[2];
  const int capCount = CapsForFamily(layout_, FrameOf(state_), distance, family, column, row, caps);
  const TRange coordinates = CoordinatesInCaps(caps, capCount, distance, family);
  if (coordinates.Empty()) return true;
  const TLineRange lines = family.LinesWithin(coordinates.lo, coordinates.hi);
  if (lines.Empty()) return true;
  if (static_cast<uint64_t>(lines.last - lines.first) >= kMaxLines) return false;

  // A dot's square starts side/2 left of and above its centre: a 2 x 2 dot
  // covers the pixel when its centre is (column or column+1, row or row+1).
  const int side = layout_.DotSide();
  // Whether the sample's dot covers the pixel; it is then the one found.
  auto covers = [&](int64_t line, int64_t index) {
    const std::optional<TDotCentre> dot = DotAt(familyIndex, line, index);
    if (!dot) return false;
    const int left = dot->px - side / 2, top = dot->py - side / 2;
    if (column < left || column >= left + side || row < top || row >= top + side) return false;
    found = {TDotFinding::TKind::Dot, family.Sample(line, family.AlongAt(index)), *dot};
    return true;
  };
  for (int64_t line = lines.first; line <= lines.last; ++line) {
    const long double coordinate = family.LineCoordinate(line);
    if (lines.wraps && (coordinate < coordinates.lo || coordinate > coordinates.hi)) continue;
    TRange runs[4];
    const int runCount = CandidateRuns(caps, capCount, distance, family, line, runs);
    long double checkedUpTo = -1;  // every index up to here has been checked
    for (int i = 0; i < runCount; ++i) {
      const int64_t from = static_cast<int64_t>(std::max(runs[i].lo, checkedUpTo + 1));
      const int64_t to = static_cast<int64_t>(runs[i].hi);
      checkedUpTo = std::max(checkedUpTo, runs[i].hi);
      for (int64_t index = from; index <= to; ++index) {
        if (++checks > kMaxChecks) return false;
        if (covers(line, index)) return true;
      }
    }
  }
  return true;
}

TDotFinding TRetinaReadout::FirstDotAt(int column, int row) const {
  TDotFinding found;
  uint64_t checks = 0;
  if (column < 0 || row < 0 || column >= layout_.size || row >= layout_.size) return found;
  for (int familyIndex = 0; familyIndex < DrawnFamilies(); ++familyIndex) {
    if (!SearchFamily(familyIndex, column, row, found, checks)) {
      found.kind = TDotFinding::TKind::Untraced;
      return found;
    }
    if (found.kind == TDotFinding::TKind::Dot) return found;
  }
  return found;
}

std::vector<TDotCentre> TRetinaReadout::LineDots(TFamilyId family, int64_t line) const {
  std::vector<TDotCentre> dots;
  const int fi = static_cast<int>(family);
  if (fi >= DrawnFamilies()) return dots;
  const TLineFamily& f = Families()[static_cast<size_t>(fi)];
  if (!f.HasSamples() || line < f.FirstLine() || line > f.LastLine()) return dots;
  const int64_t lastStep = static_cast<int64_t>(f.SampleCount()) - 1;
  auto add = [&](const std::optional<TDotCentre>& d) {
    if (d && (dots.empty() || dots.back().px != d->px || dots.back().py != d->py)) dots.push_back(*d);
  };
  constexpr int64_t kEverySample = int64_t{1} << 18;
  if (lastStep < kEverySample) {
    for (int64_t s = 0; s <= lastStep; ++s) add(DotAt(fi, line, s));
    return dots;
  }
  // Long lines: step on while the dot moves at most one pixel a step.
  int64_t s = 0, stride = 1;
  std::optional<TDotCentre> here = DotAt(fi, line, 0);
  add(here);
  while (s < lastStep) {
    const int64_t next = std::min(lastStep, s + stride);
    const std::optional<TDotCentre> there = DotAt(fi, line, next);
    const bool near = here && there && std::abs(there->px - here->px) <= 1 && std::abs(there->py - here->py) <= 1;
    if (!near && stride > 1) {
      stride /= 2;
      continue;
    }
    add(there);
    s = next, here = there;
    if (near) stride *= 2;
  }
  return dots;
}

std::optional<TLineId> TRetinaReadout::NearestLine(TPlanePointF point, double maxDistance) const {
  std::optional<TLineId> best;
  double bestDistance = maxDistance;
  for (int fi = 0; fi < DrawnFamilies(); ++fi) {
    const TLineFamily& f = Families()[static_cast<size_t>(fi)];
    if (!f.HasSamples()) continue;
    const double along = f.Id() == TFamilyId::YParallel ? point.y : point.x;
    if (std::fabs(along) > static_cast<double>(f.HalfLength()) + maxDistance) continue;
    // The offset across the lines, and how far a unit of it is from a line.
    const TAcrossForm form = f.Across();
    const long double across = form.acrossX * point.x + form.acrossY * point.y;
    const long double unit = f.IsSlanted() ? sqrtl(form.acrossX * form.acrossX + 1) : 1;
    int64_t line = f.FirstLine();
    if (f.Spacing() != 0) {
      const long double i = roundl(across / f.Spacing());
      line = static_cast<int64_t>(std::clamp<long double>(i, f.FirstLine(), f.LastLine()));
    }
    const double distance = static_cast<double>(fabsl(across - f.LineCoordinate(line)) / unit);
    if (distance <= bestDistance && !(best && distance == bestDistance)) {
      best = TLineId{f.Id(), line};
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace pexolar
