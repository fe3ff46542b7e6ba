#include "render/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/slanted_lines.h"

namespace pexolar {

namespace {

// A vector's far end: a point at a huge distance t is the vector scaled by
// 1/t, so the limit t -> infinity is the direction plus this much of the
// offset (far below any rounding, far above the smallest long double).
constexpr long double kFar = 1e-4000L;
// Curves are traced to a tighter tolerance than promised, with segments no
// longer than this, so that no bend hides between the checked points.
constexpr long double kTraceTolerance = 0.02L;
constexpr long double kLongestSegment = 8.0L;
// Parameter steps narrower than this (relative) are not split further: a
// segment still too long there is a jump.
constexpr long double kNarrowest = 1e-15L;
constexpr int kDeepest = 90;
constexpr int kFirstPieces = 16;

// Picture places are doubles at most a few thousand pixels from the centre:
// double arithmetic measures them to 1e-12 pixels, far inside every
// tolerance here, at a fraction of the cost of long double and hypotl (the
// tracer measures every point it checks).
double Distance(TPicturePoint a, TPicturePoint b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Distance from p to the segment a-b.
double SegmentDistance(TPicturePoint p, TPicturePoint a, TPicturePoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// The projection's own steps for the vector (x, y, z), with the distance
// replaced by z, unrounded; `arctan` gives the angle from its tangent.
template <typename TArcTan>
std::optional<TPicturePoint> PlaceWith(const TProjectionConstants& k, long double x, long double y, long double z,
                                       TArcTan arctan) {
  const long double D = z * k.CosA + y * k.SinA;
  if (!(D < 0 || D > 0)) return std::nullopt;
  const long double v = y * k.CosA - z * k.SinA;
  const long double L = sqrtl(v * v + x * x);
  const bool front = k.T * y > -z;
  long double phi = arctan(L / D);
  if (!front) phi += kPi;
  if (L == 0) {
    if (!front) return std::nullopt;
    return TPicturePoint{static_cast<double>(RetinaCentre), static_cast<double>(RetinaCentre)};
  }
  // The sine's sign follows y against T*z, as the projection decides it.
  const long double c = x / L, s = (y >= k.T * z ? 1 : -1) * fabsl(v) / L;
  return TPicturePoint{static_cast<double>(RetinaCentre + phi * c * RetinaScale),
                       static_cast<double>(RetinaCentre - phi * s * RetinaScale)};
}

// ExactPlaceOf for the points of a line's image between its vanishing
// points, whose vectors are of ordinary size: every decision (which side
// of the eye, which side of the centre) is taken as ExactPlaceOf takes it,
// in long double, and the magnitudes in double. The place moves by less
// than 1e-12 pixels, far inside the curves' tolerance, and the x87
// arithmetic, most of a trace's cost, is saved.
std::optional<TPicturePoint> TracePlaceOf(const TProjectionConstants& k, long double x, long double y, long double z) {
  const long double D = z * k.CosA + y * k.SinA;
  if (!(D < 0 || D > 0)) return std::nullopt;
  const long double v = y * k.CosA - z * k.SinA;
  const bool front = k.T * y > -z;
  const bool up = y >= k.T * z;
  const double xd = static_cast<double>(x), vd = static_cast<double>(v);
  const double L = std::sqrt(vd * vd + xd * xd);
  if (L == 0) {
    if (!front) return std::nullopt;
    return TPicturePoint{static_cast<double>(RetinaCentre), static_cast<double>(RetinaCentre)};
  }
  double phi = std::atan(L / static_cast<double>(D));
  if (!front) phi += kPiD;
  const double c = xd / L, s = (up ? 1 : -1) * std::fabs(vd) / L;
  return TPicturePoint{RetinaCentre + phi * c * RetinaScale, RetinaCentre - phi * s * RetinaScale};
}

// Traces s -> place(s) over [s0, s1] into continuous pieces. The place is
// a template argument, called inline: tracing is most of an overlay's cost.
template <typename TPlace>
class TCurveTracer {
 public:
  explicit TCurveTracer(const TPlace& place) : place_(place) {}

  TPictureCurve Trace(long double s0, long double s1) {
    curve_.assign(1, {});
    std::optional<TPicturePoint> a = place_(s0);
    if (a) curve_.back().push_back(*a);
    if (s1 > s0) {
      for (int i = 1; i <= kFirstPieces; ++i) {
        const long double sb = i == kFirstPieces ? s1 : s0 + (s1 - s0) * i / kFirstPieces;
        const long double sa = s0 + (s1 - s0) * (i - 1) / kFirstPieces;
        const std::optional<TPicturePoint> b = place_(sb);
        Refine(sa, a, sb, b, 0, std::nullopt);
        a = b;
      }
    }
    std::erase_if(curve_, [](const TPolyline& p) { return p.empty(); });
    return curve_;
  }

 private:
  using TPlaceAt = std::optional<std::optional<TPicturePoint>>;  // a place, once it has been asked for

  void Add(const std::optional<TPicturePoint>& p) {
    if (!p) return Break();
    curve_.back().push_back(*p);
  }
  void Break() {
    if (!curve_.back().empty()) curve_.emplace_back();
  }
  // `middle` is the place at the middle of [sa, sb] when the parent asked
  // for it already (its quarter point, computed as the middle is here).
  void Refine(long double sa, const std::optional<TPicturePoint>& a, long double sb,
              const std::optional<TPicturePoint>& b, int depth, const TPlaceAt& middle) {
    const long double width = sb - sa;
    const long double sm = sa + width / 2;
    if (depth >= kDeepest || width <= kNarrowest * std::max(1.0L, fabsl(sa)) || sm <= sa || sm >= sb) {
      if (a && b && Distance(*a, *b) <= kCurveTolerance) return Add(b);
      Break();
      return Add(b);
    }
    const std::optional<TPicturePoint> m = middle ? *middle : place_(sm);
    // A direction without a place is a single point of a curve, or the
    // curve has none anywhere (the eye on the plane at elevation 0).
    if (!a && !b && !m) return Break();
    TPlaceAt q1, q3;
    if (a && b && m && Distance(*a, *b) <= kLongestSegment && SegmentDistance(*m, *a, *b) <= kTraceTolerance) {
      q1 = place_(sa + (sm - sa) / 2), q3 = place_(sm + (sb - sm) / 2);
      if (*q1 && *q3 && SegmentDistance(**q1, *a, *b) <= kTraceTolerance && SegmentDistance(**q3, *a, *b) <= kTraceTolerance)
        return Add(b);
    }
    Refine(sa, a, sm, m, depth + 1, q1);
    Refine(sm, m, sb, b, depth + 1, q3);
  }

  const TPlace& place_;
  TPictureCurve curve_;
};

// The direction the samples of a family advance along, unnormalised: +y for
// the lines parallel to the y axis, +x (with the slope) for the others.
void DirectionOf(const TFamilyWalk& f, long double& dx, long double& dy) {
  switch (f.id) {
    case TFamilyId::YParallel: dx = 0, dy = 1; return;
    case TFamilyId::XParallel: dx = 1, dy = 0; return;
    default: dx = 1, dy = f.slope; return;
  }
}

}  // namespace

std::optional<TPicturePoint> ExactPlaceOf(const TProjectionConstants& k, long double x, long double y, long double z) {
  return PlaceWith(k, x, y, z, [](long double t) { return atanl(t); });
}

TVanishingPoint DescribePlace(TPicturePoint place) {
  const long double ox = place.x - RetinaCentre, oy = RetinaCentre - static_cast<long double>(place.y);
  TVanishingPoint p;
  p.place = place;
  p.angleDeg = static_cast<double>(hypotl(ox, oy) / RetinaScale * 180 / kPi);
  p.azimuthDeg = static_cast<double>(atan2l(oy, ox) * 180 / kPi);
  p.inPicture = place.x >= 0 && place.x <= 500 && place.y >= 0 && place.y <= 500;
  return p;
}

namespace {
TPictureCurve TraceHorizon(const TProjectionConstants& k);
}  // namespace

TPlaneGeometry::TPlaneGeometry(const TDrawParams& params) : readout_(params), k_(readout_.State().Constants) {
  // At a multiple of 180 degrees the plane lies square to the gaze. The
  // elevation's double misses the multiple by a sine of about 1e-16, which
  // would send the far ends of the lines to the other branch only beyond
  // 1e16 times the distance, where no sample reaches: the picture shows the
  // square plane, and so does its geometry.
  if (params.ElevationDeg % 180 == 0 && params.PlaneDistance != 0) k_.SinA = 0, k_.T = 0;
  const TProjectionConstants& k = k_;
  // Far along a direction the plane's offset vanishes; which side of the
  // eye it leaves decides ties (the plane just in front when it holds the eye).
  const long double tie = k.I < 0 ? -1 : 1;
  horizon_ = TraceHorizon(k);
  for (int fi = 0; fi < kFamilyCount; ++fi) {
    const TFamilyWalk& f = readout_.Families()[static_cast<size_t>(fi)];
    TFamilyGeometry& g = families_[static_cast<size_t>(fi)];
    g.id = f.id;
    const bool drawn = fi < readout_.DrawnFamilies() && f.HasSamples();
    g.lineCount = drawn ? 2 * f.number + 1 : 0;
    TFamilyWalk walk = f;
    if (fi >= 2) {
      // A family that is off still has its slope, unless it cannot be formed.
      const TSlantedFamily s = SlantedFamilies(params)[static_cast<size_t>(fi - 2)];
      if (s.slopeDen == 0) continue;
      walk.slope = SlopeOf(s.slopeNum, s.slopeDen);
    }
    long double dx = 0, dy = 0;
    DirectionOf(walk, dx, dy);
    const long double n = hypotl(dx, dy);
    g.directionX = static_cast<double>(dx / n), g.directionY = static_cast<double>(dy / n);
    if (const auto p = ExactPlaceOf(k, dx / n, dy / n, tie * kFar)) g.toward = DescribePlace(*p);
    if (const auto p = ExactPlaceOf(k, -dx / n, -dy / n, tie * kFar)) g.away = DescribePlace(*p);
  }
}

namespace {

// The image of the directions parallel to the plane.
TPictureCurve TraceHorizon(const TProjectionConstants& k) {
  const long double tie = k.I < 0 ? -1 : 1;
  const auto place = [&](long double psi) {
    long double sine, cosine;
    sincosl(psi, &sine, &cosine);  // one argument reduction for both, the same values as sinl and cosl
    return ExactPlaceOf(k, cosine, sine, tie * kFar);
  };
  TCurveTracer tracer(place);
  TPictureCurve curve = tracer.Trace(0, 2 * kPi);
  // The circle of directions closes on itself: join its ends where the
  // image does not jump there.
  if (curve.size() > 1 && Distance(curve.front().front(), curve.back().back()) <= kCurveTolerance) {
    TPolyline& last = curve.back();
    last.insert(last.end(), curve.front().begin() + 1, curve.front().end());
    curve.front() = std::move(last);
    curve.pop_back();
  }
  return curve;
}

}  // namespace

TPictureCurve TPlaneGeometry::LineImage(TFamilyId family, int64_t line, TLineStretch stretch) const {
  const int fi = static_cast<int>(family);
  const TFamilyWalk& f = readout_.Families()[static_cast<size_t>(fi)];
  if (fi >= readout_.DrawnFamilies() || !f.HasSamples() || line < -f.number || line > f.number) return {};
  const TProjectionConstants& k = k_;
  long double dx = 0, dy = 0;
  DirectionOf(f, dx, dy);
  const long double c = f.LineCoordinate(line);
  const long double x0 = f.id == TFamilyId::YParallel ? c : 0, y0 = f.id == TFamilyId::YParallel ? 0 : c;
  // The point at along = 2u / (1 - u^2), scaled by 1 - u^2 > 0, which keeps
  // its direction: u runs over a finite range even for the whole line, whose
  // ends u = -1 and 1 are its vanishing points, and no trigonometry is spent
  // on the parameter.
  const auto place = [&](long double u) -> std::optional<TPicturePoint> {
    if (fabsl(u) >= 1) {
      const long double sign = u > 0 ? 1 : -1;
      return ExactPlaceOf(k, sign * dx + kFar * x0, sign * dy + kFar * y0, kFar * k.I);
    }
    const long double w = (1 - u) * (1 + u), a = 2 * u;
    return TracePlaceOf(k, w * x0 + a * dx, w * y0 + a * dy, w * k.I);
  };
  TCurveTracer tracer(place);
  // along = half at u = half / (1 + sqrt(1 + half^2)).
  const long double half = static_cast<long double>(f.half);
  const long double end = stretch == TLineStretch::Whole ? 1 : half / (1 + sqrtl(1 + half * half));
  if (f.id != TFamilyId::XParallel) return tracer.Trace(-end, end);
  // A line parallel to the x axis is its own mirror image (u -> -u is
  // x -> -x): trace its right half only, and mirror it for the left.
  const TPictureCurve right = tracer.Trace(0, end);
  TPictureCurve whole = MirroredCurve(right);
  std::reverse(whole.begin(), whole.end());
  for (TPolyline& piece : whole) std::reverse(piece.begin(), piece.end());
  // The halves meet at the line's middle, where both start when it has a place.
  auto rest = right.begin();
  if (!whole.empty() && place(0)) {
    whole.back().pop_back();
    whole.back().insert(whole.back().end(), rest->begin(), rest->end());
    ++rest;
  }
  whole.insert(whole.end(), rest, right.end());
  return whole;
}

TPictureCurve MirroredCurve(const TPictureCurve& curve) {
  TPictureCurve mirrored = curve;
  for (TPolyline& piece : mirrored)
    for (TPicturePoint& p : piece) p.x = 2.0 * RetinaCentre - p.x;
  return mirrored;
}

double DistanceToCurve(const TPictureCurve& curve, TPicturePoint point) {
  double best = std::numeric_limits<double>::infinity();
  for (const TPolyline& piece : curve) {
    if (piece.size() == 1) best = std::min(best, Distance(point, piece[0]));
    for (size_t i = 1; i < piece.size(); ++i) best = std::min(best, SegmentDistance(point, piece[i - 1], piece[i]));
  }
  return static_cast<double>(best);
}

}  // namespace pexolar
