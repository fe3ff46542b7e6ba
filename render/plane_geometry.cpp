#include "render/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/room_geometry.h"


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

// A place as the curves are traced: a flat projection sends the directions
// near its edge arbitrarily far off, where a curve would need endless
// segments; beyond twice the picture's size it is cut there instead. A
// field of view shows nothing beyond its rim: there a place is held on a
// circle a little beyond it (FieldHold), so that the tracer still follows
// a curve that leaves the field and comes back, and the held stretches are
// cut away once traced (CutBeyondField); the rim's clip hides the rest.
double FieldHold(const TPictureLayout& layout) {
  const double rim = layout.FieldRimRadius();
  return rim + std::max(0.2 * rim, 2.0 * static_cast<double>(kLongestSegment));
}

std::optional<TPicturePoint> TracedPlace(const TPictureLayout& layout, const std::optional<TPicturePoint>& place) {
  if (!place || (layout.projection == TProjection::Equidistant && layout.fieldDeg == 0)) return place;
  const double centre = layout.Centre();
  const double r = std::hypot(place->x - centre, place->y - centre);
  if (layout.fieldDeg != 0) {
    const double hold = FieldHold(layout);
    if (!(r > hold)) return place;
    return TPicturePoint{centre + (place->x - centre) * hold / r, centre + (place->y - centre) * hold / r};
  }
  if (!(r <= 2.0 * layout.size)) return std::nullopt;
  return place;
}

// A traced curve without the stretches TracedPlace held beyond a field of
// view's rim: each piece is split where it leaves the field and comes back.
TPictureCurve CutBeyondField(TPictureCurve curve, const TPictureLayout& layout) {
  if (layout.fieldDeg == 0) return curve;
  const double centre = layout.Centre(), held = FieldHold(layout) * (1 - 1e-9);
  TPictureCurve cut;
  for (const TPolyline& piece : curve) {
    cut.emplace_back();
    for (const TPicturePoint& p : piece) {
      if (std::hypot(p.x - centre, p.y - centre) < held) cut.back().push_back(p);
      else if (!cut.back().empty()) cut.emplace_back();
    }
  }
  std::erase_if(cut, [](const TPolyline& p) { return p.empty(); });
  return cut;
}

// The place of the vector (x, y, z) seen by a turned gaze: its offset in
// the turned frame as the turned projection forms it, unrounded.
std::optional<TPicturePoint> TurnedPlaceOf(const TProjectionConstants& k, const TTurnConstants& t, long double x,
                                           long double y, long double z, const TPictureLayout& layout) {
  const TTurnedOffset o = TurnedOffsetOf(k, t, x, y, z);
  if (!(o.depth < 0 || o.depth > 0)) return std::nullopt;
  const long double centre = layout.Centre();
  if (o.off == 0) {
    if (o.depth < 0) return std::nullopt;
    return TPicturePoint{static_cast<double>(centre), static_cast<double>(centre)};
  }
  const std::optional<long double> f = ProjectedRadius(layout.projection, atan2l(o.off, o.depth));
  if (!f) return std::nullopt;
  const long double c = o.right / o.off, s = o.up / o.off;
  const long double scale = layout.PixelsPerRadian();
  return TPicturePoint{static_cast<double>(centre + *f * c * scale), static_cast<double>(centre - *f * s * scale)};
}

// ExactPlaceOf with the turn's constants formed once by the caller.
std::optional<TPicturePoint> PlaceOf(const TProjectionConstants& k, const std::optional<TTurnConstants>& turn,
                                     long double x, long double y, long double z, const TPictureLayout& layout) {
  if (turn) return TurnedPlaceOf(k, *turn, x, y, z, layout);
  return ExactPlaceOf(k, x, y, z, layout);
}

// ExactPlaceOf for the points of a line's image between its vanishing
// points, whose vectors are of ordinary size: every decision (which side
// of the eye, which side of the centre) is taken as ExactPlaceOf takes it,
// in long double, and the magnitudes in double. The place moves by less
// than 1e-12 pixels, far inside the curves' tolerance, and the x87
// arithmetic, most of a trace's cost, is saved.
std::optional<TPicturePoint> TracePlaceOf(const TProjectionConstants& k, const std::optional<TTurnConstants>& turn,
                                          long double x, long double y, long double z, const TPictureLayout& layout) {
  // Other layouts and turned gazes take the exact steps.
  if (!layout.IsDefault()) return TracedPlace(layout, PlaceOf(k, turn, x, y, z, layout));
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


}  // namespace

std::optional<TPicturePoint> ExactPlaceOf(const TProjectionConstants& k, long double x, long double y, long double z,
                                          const TPictureLayout& layout) {
  if (const std::optional<TTurnConstants> turn = TurnConstantsOf(layout.turn))
    return TurnedPlaceOf(k, *turn, x, y, z, layout);
  // The projection's own steps with the distance replaced by z, unrounded.
  const long double D = z * k.CosA + y * k.SinA;
  if (!(D < 0 || D > 0)) return std::nullopt;
  const long double v = y * k.CosA - z * k.SinA;
  const long double L = sqrtl(v * v + x * x);
  const bool front = k.T * y > -z;
  long double phi = atanl(L / D);
  if (!front) phi += kPi;
  const long double centre = layout.Centre();
  if (L == 0) {
    if (!front) return std::nullopt;
    return TPicturePoint{static_cast<double>(centre), static_cast<double>(centre)};
  }
  // The sine's sign follows y against T*z, as the projection decides it.
  const long double c = x / L, s = (y >= k.T * z ? 1 : -1) * fabsl(v) / L;
  // Equidistant, f(phi) is phi; by default the scale is 76 and the centre 250.
  const std::optional<long double> f = ProjectedRadius(layout.projection, phi);
  if (!f) return std::nullopt;
  const long double scale = layout.PixelsPerRadian();
  return TPicturePoint{static_cast<double>(centre + *f * c * scale), static_cast<double>(centre - *f * s * scale)};
}

TVanishingPoint DescribePlace(TPicturePoint place, const TPictureLayout& layout) {
  const int centre = layout.Centre();
  const long double ox = place.x - centre, oy = centre - static_cast<long double>(place.y);
  TVanishingPoint p;
  p.place = place;
  // The rim's angle for a place a rounding beyond it.
  const long double rho = hypotl(ox, oy) / layout.PixelsPerRadian();
  const long double rim = layout.projection == TProjection::Orthographic ? kPi / 2 : kPi;
  p.angleDeg = static_cast<double>(AngleAtRadius(layout.projection, rho).value_or(rim) * 180 / kPi);
  p.azimuthDeg = static_cast<double>(atan2l(oy, ox) * 180 / kPi);
  const int size = layout.size;
  // A place on the picture's edge, but for a rounding far below a pixel
  // (a vanishing point on a field of view's rim), is in it.
  constexpr double kEdge = 1e-9;
  p.inPicture = place.x >= -kEdge && place.x <= size + kEdge && place.y >= -kEdge && place.y <= size + kEdge;
  return p;
}

namespace {
TPictureCurve TraceHorizon(const TProjectionConstants& k, const std::optional<TTurnConstants>& turn,
                           const TPictureLayout& layout);
}  // namespace

TPlaneGeometry::TPlaneGeometry(const TDrawParams& params, const TPictureLayout& layout)
    : readout_(params, layout), k_(readout_.State().Constants), turn_(readout_.State().Turn) {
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
  horizon_ = TraceHorizon(k, turn_, layout);
  for (int fi = 0; fi < kFamilyCount; ++fi) {
    const TLineFamily& f = readout_.Families()[static_cast<size_t>(fi)];
    TFamilyGeometry& g = families_[static_cast<size_t>(fi)];
    g.id = f.Id();
    const bool drawn = fi < readout_.DrawnFamilies() && f.HasSamples();
    g.lineCount = drawn ? static_cast<int64_t>(f.LineCount()) : 0;
    // A family that is off still has its slope, unless it cannot be formed.
    if (!f.HasSlope()) continue;
    long double dx = 0, dy = 0;
    f.Direction(dx, dy);
    const long double n = hypotl(dx, dy);
    g.directionX = static_cast<double>(dx / n), g.directionY = static_cast<double>(dy / n);
    if (const auto p = PlaceOf(k, turn_, dx / n, dy / n, tie * kFar, layout)) g.toward = DescribePlace(*p, layout);
    if (const auto p = PlaceOf(k, turn_, -dx / n, -dy / n, tie * kFar, layout)) g.away = DescribePlace(*p, layout);
  }
  if (!layout.walls.IsEmpty()) room_ = std::make_shared<const TRoomGeometry>(params, layout, k_);
}

namespace {

// The image of the directions parallel to the plane.
TPictureCurve TraceHorizon(const TProjectionConstants& k, const std::optional<TTurnConstants>& turn,
                           const TPictureLayout& layout) {
  const long double tie = k.I < 0 ? -1 : 1;
  const auto place = [&](long double psi) {
    long double sine, cosine;
    sincosl(psi, &sine, &cosine);  // one argument reduction for both, the same values as sinl and cosl
    return TracedPlace(layout, PlaceOf(k, turn, cosine, sine, tie * kFar, layout));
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
  return CutBeyondField(std::move(curve), layout);
}

}  // namespace

TPictureCurve TPlaneGeometry::LineImage(TFamilyId family, int64_t line, TLineStretch stretch) const {
  const int fi = static_cast<int>(family);
  if (fi >= readout_.DrawnFamilies()) return {};
  const TLineFamily& f = readout_.Families()[static_cast<size_t>(fi)];
  if (!f.HasSamples() || line < f.FirstLine() || line > f.LastLine()) return {};
  const TProjectionConstants& k = k_;
  const TPictureLayout& layout = Layout();
  long double dx = 0, dy = 0, x0 = 0, y0 = 0;
  f.Direction(dx, dy);
  f.OriginOf(line, x0, y0);
  // The point at along = 2u / (1 - u^2), scaled by 1 - u^2 > 0, which keeps
  // its direction: u runs over a finite range even for the whole line, whose
  // ends u = -1 and 1 are its vanishing points, and no trigonometry is spent
  // on the parameter.
  const auto place = [&](long double u) -> std::optional<TPicturePoint> {
    if (fabsl(u) >= 1) {
      const long double sign = u > 0 ? 1 : -1;
      return TracedPlace(layout, PlaceOf(k, turn_, sign * dx + kFar * x0, sign * dy + kFar * y0, kFar * k.I, layout));
    }
    const long double w = (1 - u) * (1 + u), a = 2 * u;
    return TracePlaceOf(k, turn_, w * x0 + a * dx, w * y0 + a * dy, w * k.I, layout);
  };
  TCurveTracer tracer(place);
  // along = half at u = half / (1 + sqrt(1 + half^2)).
  const long double half = static_cast<long double>(f.HalfLength());
  const long double end = stretch == TLineStretch::Whole ? 1 : half / (1 + sqrtl(1 + half * half));
  if (f.Id() != TFamilyId::XParallel || turn_) return CutBeyondField(tracer.Trace(-end, end), layout);
  // A line parallel to the x axis is its own mirror image (u -> -u is
  // x -> -x) unless the gaze is turned: trace its right half only, and
  // mirror it for the left.
  const TPictureCurve right = tracer.Trace(0, end);
  TPictureCurve whole = MirroredCurve(right, layout);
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
  return CutBeyondField(std::move(whole), layout);
}

std::optional<TPicturePoint> FramePlaceOf(const TProjectionConstants& k, const std::optional<TTurnConstants>& turn,
                                          long double x, long double y, long double z, const TPictureLayout& layout) {
  return TracedPlace(layout, PlaceOf(k, turn, x, y, z, layout));
}

TPictureCurve StraightLineImage(const TProjectionConstants& k, const std::optional<TTurnConstants>& turn,
                                const std::array<long double, 3>& o, const std::array<long double, 3>& d,
                                long double half, TLineStretch stretch, const TPictureLayout& layout) {
  // As LineImage: the point at along = 2u / (1 - u^2), scaled by 1 - u^2.
  const auto place = [&](long double u) -> std::optional<TPicturePoint> {
    if (fabsl(u) >= 1) {
      const long double sign = u > 0 ? 1 : -1;
      return FramePlaceOf(k, turn, sign * d[0] + kFar * o[0], sign * d[1] + kFar * o[1], sign * d[2] + kFar * o[2],
                          layout);
    }
    const long double w = (1 - u) * (1 + u), a = 2 * u;
    return FramePlaceOf(k, turn, w * o[0] + a * d[0], w * o[1] + a * d[1], w * o[2] + a * d[2], layout);
  };
  TCurveTracer tracer(place);
  const long double end = stretch == TLineStretch::Whole ? 1 : half / (1 + sqrtl(1 + half * half));
  return CutBeyondField(tracer.Trace(-end, end), layout);  // FramePlaceOf held the places beyond a field's rim
}

TPictureCurve MirroredCurve(const TPictureCurve& curve, const TPictureLayout& layout) {
  TPictureCurve mirrored = curve;
  for (TPolyline& piece : mirrored)
    for (TPicturePoint& p : piece) p.x = 2.0 * layout.Centre() - p.x;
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
