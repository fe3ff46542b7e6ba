#include "render/retina_readout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/int_wrap.h"
#include "render/layout_place.h"
#include "render/slanted_lines.h"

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
struct TFrame {
  long double sinA, cosA;
  bool turned;
};

TFrame FrameOf(const TProjectionState& state) {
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
  return {sp * ca, sp * sa * f.cosA + cp * f.sinA, -sp * sa * f.sinA + cp * f.cosA};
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
  if (layout.projection == EProjection::Equidistant) {  // the same picture at another scale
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
  const long double rim = layout.projection == EProjection::Orthographic ? kHalfPi : kPi;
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

TPlanePointF TFamilyWalk::Straight(int64_t line, long double along) const {
  const long double c = LineCoordinate(line);
  switch (id) {
    case TFamilyId::YParallel: return {static_cast<double>(c), static_cast<double>(along)};
    case TFamilyId::XParallel: return {static_cast<double>(along), static_cast<double>(c)};
    default: return {static_cast<double>(along), static_cast<double>(slope * along + c)};
  }
}

int32_t TFamilyWalk::LineCoordinate(int64_t line) const { return WrapMul32(interval, line); }

TSampleId TFamilyWalk::Sample(int64_t line, int64_t along) const {
  const int32_t c = LineCoordinate(line);
  const int32_t a = static_cast<int32_t>(along);
  switch (id) {
    case TFamilyId::YParallel: return {id, line, along, c, a};
    case TFamilyId::XParallel: return {id, line, along, a, c};
    default: return {id, line, along, a, SlantedSampleY(slope, a, c)};
  }
}

TRetinaReadout::TRetinaReadout(const TDrawParams& p, const TPictureLayout& layout)
    : state_(MakeProjectionState(p.ElevationDeg, p.PlaneDistance)), layout_(layout) {
  families_[0] = {TFamilyId::YParallel, p.XNumber, p.XInterval, p.MoveY, 0};
  families_[1] = {TFamilyId::XParallel, p.YNumber, p.YInterval, p.MoveX, 0};
  const std::array<TSlantedFamily, 2> slanted = SlantedFamilies(p);
  drawnFamilies_ = 2;
  for (int i = 0; i < 2; ++i) {
    const TSlantedFamily& f = slanted[static_cast<size_t>(i)];
    TFamilyWalk& w = families_[static_cast<size_t>(2 + i)];
    w = {i == 0 ? TFamilyId::Slanted1 : TFamilyId::Slanted2, f.number, f.interval, f.halfLength, 0};
    if (w.HasSamples()) {
      try {
        w.slope = SlopeOf(f.slopeNum, f.slopeDen);
      } catch (...) {
        break;  // the pass fails at this family's first sample
      }
    }
    drawnFamilies_ = 3 + i;
  }
}

void TRetinaReadout::PairBefore(int fi, int64_t line, int64_t step, double& c, double& s) const {
  c = 1, s = 0;  // the pass's start value
  // One sample back in drawing order; false before the pass's first sample.
  auto back = [&]() -> bool {
    const TFamilyWalk& f = families_[fi];
    if (step > 0) {
      --step;
      return true;
    }
    if (line > -f.number && !(f.interval == 0 && f.half == 0)) {  // else every line is this one point
      --line, step = 2 * f.half;
      return true;
    }
    do {
      if (--fi < 0) return false;
    } while (!families_[fi].HasSamples());
    line = families_[fi].number, step = 2 * families_[fi].half;
    return true;
  };
  // Only a point on the line of sight keeps the pair, and a line holds at
  // most one such point: a few steps back always find one that sets it.
  for (int walked = 0; walked < 64 && back(); ++walked) {
    const TSampleId p = families_[fi].Sample(line, families_[fi].AlongAt(step));
    TProjectionState probe = state_;
    probe.AzimuthCos = kUnsetPair;
    ProjectToRetina(probe, p.x, p.y);
    if (probe.AzimuthCos != kUnsetPair) {
      c = probe.AzimuthCos, s = probe.AzimuthSin;
      return;
    }
  }
}

std::optional<TDotCentre> TRetinaReadout::DotAt(int fi, int64_t line, int64_t step) const {
  const TFamilyWalk& f = families_[fi];
  const TSampleId p = f.Sample(line, f.AlongAt(step));
  TProjectionState probe = state_;
  probe.AzimuthCos = kUnsetPair;
  const std::optional<double> phi = ProjectToRetina(probe, p.x, p.y);
  if (!phi) return std::nullopt;
  if (probe.AzimuthCos == kUnsetPair) PairBefore(fi, line, step, probe.AzimuthCos, probe.AzimuthSin);
  return RetinaDotCentreIn(layout_, *phi, probe.AzimuthCos, probe.AzimuthSin);
}

std::optional<TDotCentre> TRetinaReadout::DotOf(const TSampleId& sample) const {
  const int fi = static_cast<int>(sample.family);
  if (fi >= drawnFamilies_) return std::nullopt;
  return DotAt(fi, sample.line, families_[fi].StepOf(sample.along));
}

bool TRetinaReadout::SearchFamily(int fi, int column, int row, TDotFinding& found, uint64_t& checks) const {
  const TFamilyWalk& f = families_[fi];
  if (!f.HasSamples()) return true;
  const TFrame frame = FrameOf(state_);
  const long double I = state_.PlaneDistance;
  const bool slanted = f.id == TFamilyId::Slanted1 || f.id == TFamilyId::Slanted2;
  TCap caps[2];
  long double ox = 0, oy = 0, reach = 0;
  if (!ReachOfPixel(layout_, column, row, ox, oy, reach)) return true;
  const int capCount = CapsFor(frame, ox, oy, reach, caps);
  if (slanted) {
    // A sample lies within 1/2 of its straight line, seen from at least |I|
    // away: its direction within asin(1/(2|I|)) of the line's.
    for (int i = 0; i < capCount; ++i)
      caps[i].angle += I == 0 ? kPi : asinl(std::min(1.0L, 0.5L / fabsl(I)));
  }

  // Lines whose coordinate lies where the caps meet the plane.
  const long double lx = f.id == TFamilyId::YParallel ? 1 : slanted ? -f.slope : 0;
  const long double ly = f.id == TFamilyId::YParallel ? 0 : 1;
  TRange coords{1, 0};
  for (int i = 0; i < capCount; ++i) {
    const TRange r = ExtentOnPlane(caps[i], I, lx, ly);
    if (r.Empty()) continue;
    coords = coords.Empty() ? r : TRange{std::min(coords.lo, r.lo), std::max(coords.hi, r.hi)};
  }
  if (coords.Empty()) return true;
  int64_t first = -f.number, last = f.number;
  const bool wraps = static_cast<long double>(std::abs(int64_t{f.interval})) * f.number > 2147483647.0L;
  if (f.interval == 0) {
    if (coords.lo > 0 || coords.hi < 0) return true;
    last = first;  // every line is the same line: the first one draws first
  } else if (!wraps) {
    const long double a = f.interval;
    long double lo = coords.lo / a, hi = coords.hi / a;
    if (lo > hi) std::swap(lo, hi);
    if (lo > -static_cast<long double>(f.number)) first = static_cast<int64_t>(std::min<long double>(ceill(lo), f.number + 1));
    if (hi < static_cast<long double>(f.number)) last = static_cast<int64_t>(std::max<long double>(floorl(hi), -f.number - 1));
  }
  if (first > last) return true;
  if (static_cast<uint64_t>(last - first) >= kMaxLines) return false;

  const int64_t lastStep = 2 * f.half;
  // A dot's square starts side/2 left of and above its centre: a 2 x 2 dot
  // covers the pixel when its centre is (column or column+1, row or row+1).
  const int side = layout_.DotSide();
  auto covers = [&](int64_t line, int64_t step) {
    const std::optional<TDotCentre> dot = DotAt(fi, line, step);
    if (!dot) return false;
    const int left = dot->px - side / 2, top = dot->py - side / 2;
    if (column < left || column >= left + side || row < top || row >= top + side) return false;
    found = {TDotFinding::TKind::Dot, f.Sample(line, f.AlongAt(step)), *dot};
    return true;
  };
  for (int64_t line = first; line <= last; ++line) {
    const long double c = f.LineCoordinate(line);
    if (wraps && (c < coords.lo || c > coords.hi)) continue;
    // The straight line as P(along) = (x0 + along sx, y0 + along sy).
    long double x0 = 0, y0 = 0, sx = 0, sy = 0;
    if (f.id == TFamilyId::YParallel) x0 = c, sy = 1;
    else if (f.id == TFamilyId::XParallel) y0 = c, sx = 1;
    else y0 = c, sx = 1, sy = f.slope;
    // Step ranges of the candidates, in drawing order.
    TRange steps[4];
    int n = 0;
    for (int i = 0; i < capCount; ++i) {
      TRange along[2];
      const int m = RangesOnLine(caps[i], I, x0, y0, sx, sy, along);
      for (int j = 0; j < m; ++j) {
        TRange a{std::max(along[j].lo, -static_cast<long double>(f.half)), std::min(along[j].hi, static_cast<long double>(f.half))};
        if (a.Empty()) continue;
        const long double s0 = f.StepOf(0) - (f.id == TFamilyId::YParallel || f.id == TFamilyId::XParallel ? a.hi : -a.lo);
        const long double s1 = s0 + (a.hi - a.lo);
        steps[n++] = {std::max(0.0L, ceill(s0)), std::min<long double>(lastStep, floorl(s1))};
      }
    }
    for (int i = 1; i < n; ++i)  // at most four: in order of their first step
      for (int j = i; j > 0 && steps[j].lo < steps[j - 1].lo; --j) std::swap(steps[j], steps[j - 1]);
    long double done = -1;  // every step up to here has been checked
    for (int i = 0; i < n; ++i) {
      const int64_t from = static_cast<int64_t>(std::max(steps[i].lo, done + 1));
      const int64_t to = static_cast<int64_t>(steps[i].hi);
      done = std::max(done, steps[i].hi);
      for (int64_t step = from; step <= to; ++step) {
        if (++checks > kMaxChecks) return false;
        if (covers(line, step)) return true;
      }
    }
  }
  return true;
}

TDotFinding TRetinaReadout::FirstDotAt(int column, int row) const {
  TDotFinding found;
  uint64_t checks = 0;
  if (column < 0 || row < 0 || column >= layout_.size || row >= layout_.size) return found;
  for (int fi = 0; fi < drawnFamilies_; ++fi) {
    if (!SearchFamily(fi, column, row, found, checks)) {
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
  if (fi >= drawnFamilies_ || !families_[fi].HasSamples() || line < -families_[fi].number ||
      line > families_[fi].number)
    return dots;
  const int64_t lastStep = 2 * families_[fi].half;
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
  for (int fi = 0; fi < drawnFamilies_; ++fi) {
    const TFamilyWalk& f = families_[fi];
    if (!f.HasSamples()) continue;
    const bool slanted = f.id == TFamilyId::Slanted1 || f.id == TFamilyId::Slanted2;
    const double along = f.id == TFamilyId::YParallel ? point.y : point.x;
    if (std::fabs(along) > static_cast<double>(f.half) + maxDistance) continue;
    // The offset across the lines, and how far a unit of it is from a line.
    const long double across = f.id == TFamilyId::YParallel   ? point.x
                               : f.id == TFamilyId::XParallel ? point.y
                                                               : point.y - f.slope * point.x;
    const long double unit = slanted ? sqrtl(1 + f.slope * f.slope) : 1;
    int64_t line = -f.number;
    if (f.interval != 0) {
      const long double i = roundl(across / f.interval);
      line = static_cast<int64_t>(std::clamp<long double>(i, -f.number, f.number));
    }
    const double distance = static_cast<double>(fabsl(across - f.LineCoordinate(line)) / unit);
    if (distance <= bestDistance && !(best && distance == bestDistance)) {
      best = TLineId{f.id, line};
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace pexolar
