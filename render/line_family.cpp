#include "render/line_family.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cmath>
#include <utility>

namespace pexolar {

namespace {

uint64_t CountOf(int32_t n) { return n < 0 ? 0 : 2 * static_cast<uint64_t>(n) + 1; }

// The unwrapped whole number that SlantedSampleY keeps the low 32 bits of.
int64_t UnwrappedSlantedY(long double slope, int64_t x, int32_t b) {
  long double s = slope * static_cast<long double>(x);
  s = s + static_cast<long double>(b);
  return llrintl(s);
}

// The same, in double precision where that is proven to give it (as in
// TLineFamily::Fill): y = a x + b in double lies within 2^-51 (|a x| + |b|)
// of the exact value, the extended one within 2^-62 of it, so when the
// double value is farther than 2 * 2^-49 (|a x| + |b|) from every half both
// round to the same whole number. That doubt exceeds 1/2 before |y| reaches
// 2^47, so every value decided here converts exactly. Otherwise the
// extended way.
int64_t QuickUnwrappedSlantedY(long double slope, double slopeDouble, int64_t x, int32_t b) {
  const double xd = static_cast<double>(x), c = b;
  const double y = slopeDouble * xd + c;
  const double nearest = std::floor(y + 0.5);
  const double doubt = 2 * 0x1p-49 * (std::fabs(slopeDouble * xd) + std::fabs(c));
  if (std::fabs(y - nearest) < 0.5 - doubt) return static_cast<int64_t>(nearest);
  return UnwrappedSlantedY(slope, x, b);
}

// Which 2^32-wide window around 0 a whole number falls in.
int64_t WrapWindow(int64_t v) { return (v + (int64_t{1} << 31)) >> 32; }

}  // namespace

TLineFamily TLineFamily::Family(TFamilyId id, int32_t number, int32_t spacing, int32_t halfLength) {
  TLineFamily f;
  f.id_ = id;
  if (number > 0) {  // a count of 0 or less draws no line, not even the axis
    f.firstLine_ = -int64_t{number};
    f.lineCount_ = CountOf(number);
  }
  f.sampleCount_ = CountOf(halfLength);
  f.spacing_ = spacing;
  f.halfLength_ = halfLength;
  return f;
}

TLineFamily TLineFamily::YParallel(const TDrawParams& p) {
  return Family(TFamilyId::YParallel, p.XNumber, p.XInterval, p.MoveY);
}

TLineFamily TLineFamily::XParallel(const TDrawParams& p) {
  return Family(TFamilyId::XParallel, p.YNumber, p.YInterval, p.MoveX);
}

TLineFamily TLineFamily::Slanted(TFamilyId id, const TSlantedFamily& s) {
  TLineFamily f = Family(id, s.number, s.interval, s.halfLength);
  if (s.slopeDen != 0) {
    f.slope_ = SlopeOf(s.slopeNum, s.slopeDen);
    f.slopeDouble_ = static_cast<double>(f.slope_);
    f.slopeFormed_ = true;
  }
  return f;
}

int32_t TLineFamily::LineCoordinate(int64_t line) const { return WrapMul32(spacing_, line); }

double TLineFamily::LineSpacing() const { return std::fabs(static_cast<double>(spacing_)); }

double TLineFamily::RiseAlongLines() const { return IsSlanted() ? static_cast<double>(std::fabs(slope_)) : 0.0; }

TPlanePoint TLineFamily::At(int64_t line, int64_t t) const {
  const int32_t c = LineCoordinate(line);
  const int32_t along = static_cast<int32_t>(halfLength_ - t);  // axis families walk down from +m
  switch (id_) {
    case TFamilyId::YParallel: return {c, along};
    case TFamilyId::XParallel: return {along, c};
    default: break;
  }
  const int32_t x = static_cast<int32_t>(t - halfLength_);  // slanted lines walk up from -m
  return {x, SlantedSampleY(slope_, x, c)};
}

TSampleId TLineFamily::Sample(int64_t line, int64_t along) const {
  const TPlanePoint p = At(line, IndexOf(along));
  return {id_, line, along, p.x, p.y};
}

TPlanePointF TLineFamily::Straight(int64_t line, long double along) const {
  const long double c = LineCoordinate(line);
  switch (id_) {
    case TFamilyId::YParallel: return {static_cast<double>(c), static_cast<double>(along)};
    case TFamilyId::XParallel: return {static_cast<double>(along), static_cast<double>(c)};
    default: return {static_cast<double>(along), static_cast<double>(slope_ * along + c)};
  }
}

void TLineFamily::OriginOf(int64_t line, long double& x, long double& y) const {
  const long double c = LineCoordinate(line);
  x = id_ == TFamilyId::YParallel ? c : 0;
  y = id_ == TFamilyId::YParallel ? 0 : c;
}

void TLineFamily::Direction(long double& dx, long double& dy) const {
  dx = id_ == TFamilyId::YParallel ? 0 : 1;
  dy = id_ == TFamilyId::YParallel ? 1 : IsSlanted() ? slope_ : 0;
}

TAcrossForm TLineFamily::Across() const {
  switch (id_) {
    case TFamilyId::YParallel: return {1, 0};
    case TFamilyId::XParallel: return {0, 1};
    default: return {-slope_, 1};
  }
}

TLineRange TLineFamily::LinesCrossing(long double x0, long double x1, long double y0, long double y1) const {
  switch (id_) {
    case TFamilyId::YParallel: return LinesWithin(x0, x1);
    case TFamilyId::XParallel: return LinesWithin(y0, y1);
    default: break;
  }
  // Over the sampled x in the box, a x spans [min, max]; b = y - a x.
  const long double xa = std::max<long double>(-halfLength_, x0), xb = std::min<long double>(halfLength_, x1);
  if (xa > xb) return {};
  const long double ya = slope_ * xa, yb = slope_ * xb;
  return LinesWithin(y0 - std::max(ya, yb), y1 - std::min(ya, yb));
}

TLineRange TLineFamily::LinesWithin(long double lo, long double hi) const {
  TLineRange range{FirstLine(), LastLine(), false};
  if (range.Empty() || !(lo <= hi)) return {};
  if (spacing_ == 0) {
    if (lo > 0 || hi < 0) return {};
    range.last = range.first;  // every line is the same line: the first one draws first
    return range;
  }
  const long double number = static_cast<long double>(LastLine());
  range.wraps = static_cast<long double>(std::abs(int64_t{spacing_})) * number > 2147483647.0L;
  if (range.wraps) return range;
  // Unwrapped, the coordinate spacing * line is monotone in the line.
  long double first = lo / spacing_, last = hi / spacing_;
  if (first > last) std::swap(first, last);
  if (first > -number) range.first = static_cast<int64_t>(std::min<long double>(ceill(first), number + 1));
  if (last < number) range.last = static_cast<int64_t>(std::max<long double>(floorl(last), -number - 1));
  return range;
}

void TLineFamily::Fill(int64_t line, int64_t t, int count, double* xs, double* ys) const {
  const double c = LineCoordinate(line);
  switch (id_) {
    case TFamilyId::YParallel:
      for (int i = 0; i < count; ++i) xs[i] = c, ys[i] = static_cast<double>(halfLength_ - (t + i));
      return;
    case TFamilyId::XParallel:
      for (int i = 0; i < count; ++i) xs[i] = static_cast<double>(halfLength_ - (t + i)), ys[i] = c;
      return;
    default: {
      // y = a x + b in double precision lies within 2^-51 (|a x| + |b|) of the
      // exact value, the extended one within 2^-62 of it; unless a half lies
      // within eight times that (the doubt below), or y may wrap, both round
      // to the same whole number. The doubtful samples take the extended way.
      const double slope = slopeDouble_;
      for (int i = 0; i < count; ++i) {
        const double x = static_cast<double>(t + i - halfLength_);
        const double y = slope * x + c;
        const double nearest = std::floor(y + 0.5);
        const double doubt = 2 * 0x1p-49 * (std::fabs(slope * x) + std::fabs(c));
        xs[i] = x;
        if (std::fabs(y - nearest) < 0.5 - doubt && std::fabs(nearest) < 2147483647.0) ys[i] = nearest;
        else ys[i] = At(line, t + i).y;
      }
      return;
    }
  }
}

bool TLineFamily::LinesWrap(int64_t l0, int64_t l1) const {
  // interval * line is monotone in line, so its ends tell whether it crosses
  // a 32-bit window edge in between.
  return WrapWindow(int64_t{spacing_} * l0) != WrapWindow(int64_t{spacing_} * l1);
}

bool TLineFamily::CutAtRow(int64_t l0, int64_t l1, int64_t t0, int64_t t1, int64_t edgeY, bool& cutLines,
                        int64_t& at) const {
  switch (id_) {
    case TFamilyId::YParallel:  // y = halfLength - t falls along the line
      cutLines = false;
      at = halfLength_ - edgeY + 1;
      return at > t0 && at <= t1;
    case TFamilyId::XParallel: {  // y = interval * line, monotone without wrapping
      cutLines = true;
      const bool rising = spacing_ > 0;
      int64_t a = l0, b = l1 + 1;  // first line on the far side of the edge
      while (a < b) {
        const int64_t mid = a + (b - a) / 2;
        if ((LineCoordinate(mid) >= edgeY) == rising) b = mid;
        else a = mid + 1;
      }
      at = a;
      return at > l0 && at <= l1;
    }
    default: break;
  }
  return false;
}

std::optional<TPlaneBox> TLineFamily::Box(int64_t l0, int64_t l1, int64_t t0, int64_t t1) const {
  if (LinesWrap(l0, l1)) return std::nullopt;
  const int64_t ca = LineCoordinate(l0), cb = LineCoordinate(l1);
  const int64_t c0 = std::min(ca, cb), c1 = std::max(ca, cb);
  switch (id_) {
    case TFamilyId::YParallel: return TPlaneBox{c0, c1, halfLength_ - t1, halfLength_ - t0};
    case TFamilyId::XParallel: return TPlaneBox{halfLength_ - t1, halfLength_ - t0, c0, c1};
    default: break;
  }
  // y is monotone in x and in the intercept as long as it does not wrap, so
  // the corners give its range.
  const int64_t xa = t0 - halfLength_, xb = t1 - halfLength_;
  const int64_t ys[4] = {QuickUnwrappedSlantedY(slope_, slopeDouble_, xa, static_cast<int32_t>(c0)),
                         QuickUnwrappedSlantedY(slope_, slopeDouble_, xb, static_cast<int32_t>(c0)),
                         QuickUnwrappedSlantedY(slope_, slopeDouble_, xa, static_cast<int32_t>(c1)),
                         QuickUnwrappedSlantedY(slope_, slopeDouble_, xb, static_cast<int32_t>(c1))};
  const int64_t lo = *std::min_element(ys, ys + 4), hi = *std::max_element(ys, ys + 4);
  if (WrapWindow(lo) != WrapWindow(hi)) return std::nullopt;
  const int64_t shift = WrapWindow(lo) << 32;
  return TPlaneBox{xa, xb, lo - shift, hi - shift};
}

int32_t TLineFamily::SightCoordinate(std::optional<int32_t> lineOfSightY) const {
  // y-parallel lines hold the sample when they lie at x = 0; the others when
  // they pass through (0, lineOfSightY), which is their sample at x = 0.
  return id_ == TFamilyId::YParallel ? 0 : *lineOfSightY;
}

int64_t TLineFamily::SightSampleIndex(std::optional<int32_t> lineOfSightY) const {
  if (!lineOfSightY || !HasSamples()) return -1;
  if (id_ == TFamilyId::YParallel) {
    if (std::abs(int64_t{*lineOfSightY}) > halfLength_) return -1;
    return halfLength_ - int64_t{*lineOfSightY};
  }
  return halfLength_;  // x = 0
}

bool TLineFamily::IsSightLine(int64_t line, std::optional<int32_t> lineOfSightY) const {
  return SightSampleIndex(lineOfSightY) >= 0 && LineCoordinate(line) == SightCoordinate(lineOfSightY);
}

std::optional<TPlanePoint> TLineFamily::SampleVisitedBefore(int64_t line, int64_t t,
                                                         std::optional<int32_t> lineOfSightY) const {
  return SampleVisitedBefore(line, t, lineOfSightY ? std::optional(TPlanePoint{0, *lineOfSightY}) : std::nullopt);
}

std::optional<TPlanePoint> TLineFamily::SampleVisitedBefore(int64_t line, int64_t t,
                                                         std::optional<TPlanePoint> sightPoint) const {
  auto onSight = [&](const TPlanePoint& p) { return sightPoint && p.x == sightPoint->x && p.y == sightPoint->y; };
  const int64_t n = static_cast<int64_t>(sampleCount_);
  // A line holds at most one sight sample, so two steps back within a line
  // suffice. Lines repeat every 2^32 / 2^z lines, so two lines that are all
  // sight samples mean every line is: two lines back suffice too.
  for (int64_t l = line; l >= FirstLine() && l >= line - 2; --l) {
    const int64_t from = l == line ? t : n;
    for (int64_t u = from - 1; u >= 0 && u >= from - 2; --u)
      if (const TPlanePoint p = At(l, u); !onSight(p)) return p;
  }
  return std::nullopt;
}

std::optional<int64_t> TLineFamily::NextSightLine(int64_t from, std::optional<int32_t> lineOfSightY,
                                               uint64_t& period) const {
  if (SightSampleIndex(lineOfSightY) < 0) return std::nullopt;
  return NextLineAt(from, SightCoordinate(lineOfSightY), period);
}

std::optional<int64_t> TLineFamily::NextLineAt(int64_t from, int32_t coordinate, uint64_t& period) const {
  if (from > LastLine()) return std::nullopt;
  const uint32_t target = static_cast<uint32_t>(coordinate);
  const uint32_t a = static_cast<uint32_t>(spacing_);
  if (a == 0) {
    period = 1;
    if (target != 0) return std::nullopt;
    return from;
  }
  // line * a == target (mod 2^32): with a = 2^z * odd, a solution needs
  // target divisible by 2^z and repeats every 2^(32-z) lines.
  const int z = std::countr_zero(a);
  if ((target & ((uint32_t{1} << z) - 1)) != 0) return std::nullopt;
  const uint64_t modulus = uint64_t{1} << (32 - z);
  const uint64_t odd = a >> z;
  uint64_t inverse = odd;  // Newton's iteration doubles the correct low bits
  for (int i = 0; i < 5; ++i) inverse = (inverse * (2 - odd * inverse)) & 0xFFFFFFFFull;
  const uint64_t residue = ((target >> z) * inverse) & (modulus - 1);
  const uint64_t offset = (residue - static_cast<uint64_t>(from)) & (modulus - 1);
  period = modulus;
  const int64_t line = from + static_cast<int64_t>(offset);
  if (line > LastLine()) return std::nullopt;
  return line;
}

int64_t TLineFamily::SightSampleIndexAt(TPlanePoint p) const {
  if (!HasSamples()) return -1;
  const int64_t along = id_ == TFamilyId::YParallel ? p.y : p.x;
  if (std::abs(along) > halfLength_) return -1;
  return IndexOf(along);
}

bool TLineFamily::IsSightLineAt(int64_t line, TPlanePoint p) const {
  const int64_t t = SightSampleIndexAt(p);
  return t >= 0 && At(line, t) == p;
}

bool TLineFamily::SightCoordinatesAt(TPlanePoint p, size_t most, std::vector<int32_t>& coordinates) const {
  coordinates.clear();
  if (id_ == TFamilyId::YParallel || id_ == TFamilyId::XParallel) {
    coordinates.push_back(id_ == TFamilyId::YParallel ? p.x : p.y);
    return true;
  }
  // The unwrapped y = round(fl(a x) + b) is monotone in b: the intercepts
  // whose low 32 bits of y are p.y form a run around each whole number
  // p.y + k 2^32 that y reaches.
  constexpr int64_t kLo = -(int64_t{1} << 31), kHi = (int64_t{1} << 31) - 1;
  auto yOf = [&](int64_t b) { return UnwrappedSlantedY(slope_, p.x, static_cast<int32_t>(b)); };
  auto firstAbove = [&](int64_t target) {  // the first b with y(b) > target, or kHi + 1
    int64_t lo = kLo, hi = kHi + 1;
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (yOf(mid) > target) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  };
  const int64_t yLo = yOf(kLo), yHi = yOf(kHi);
  for (int64_t window = WrapWindow(yLo); window <= WrapWindow(yHi); ++window) {
    const int64_t target = int64_t{p.y} + window * (int64_t{1} << 32);
    for (int64_t b = firstAbove(target - 1), end = firstAbove(target); b < end; ++b) {
      if (coordinates.size() == most) return false;
      coordinates.push_back(static_cast<int32_t>(b));
    }
  }
  return true;
}

std::optional<TPlanePoint> TPassFamilies::SampleVisitedBefore(int family, int64_t line, int64_t t,
                                                              std::optional<int32_t> lineOfSightY) const {
  return SampleVisitedBefore(family, line, t, lineOfSightY ? std::optional(TPlanePoint{0, *lineOfSightY}) : std::nullopt);
}

std::optional<TPlanePoint> TPassFamilies::SampleVisitedBefore(int family, int64_t line, int64_t t,
                                                              std::optional<TPlanePoint> sightPoint) const {
  for (int before = family; before >= 0; --before) {
    const TLineFamily& f = families[static_cast<size_t>(before)];
    if (!f.HasSamples()) continue;
    const std::optional<TPlanePoint> sample =
        before == family ? f.SampleVisitedBefore(line, t, sightPoint)
                         : f.SampleVisitedBefore(f.LastLine(), static_cast<int64_t>(f.SampleCount()), sightPoint);
    if (sample) return sample;
  }
  return std::nullopt;
}

TPassFamilies PassFamiliesOf(const TDrawParams& p) {
  TPassFamilies pass;
  const std::array<TSlantedFamily, 2> slanted = SlantedFamilies(p);
  pass.families = {TLineFamily::YParallel(p), TLineFamily::XParallel(p),
                   TLineFamily::Slanted(TFamilyId::Slant1, slanted[0]),
                   TLineFamily::Slanted(TFamilyId::Slant2, slanted[1])};
  pass.drawn = kFamilyCount;
  for (int i = 2; i < kFamilyCount; ++i) {
    const TLineFamily& f = pass.families[static_cast<size_t>(i)];
    if (!f.HasSamples() || f.HasSlope()) continue;  // no sample, no division
    // The pass forms the slope at the family's first sample and fails there.
    const TSlantedFamily& s = slanted[static_cast<size_t>(i - 2)];
    try {
      SlopeOf(s.slopeNum, s.slopeDen);
    } catch (...) {
      pass.failure = std::current_exception();
    }
    pass.drawn = i;
    break;
  }
  return pass;
}

bool LatticeHolds(const TLineFamily& outer, const TLineFamily& inner) {
  if (!outer.HasSamples() || !inner.HasSamples()) return false;
  // The inner lines' samples -innerHalf..innerHalf must be outer lines.
  const int64_t innerHalf = inner.HalfLength();
  const bool alongHeld =
      innerHalf == 0 || ((outer.Spacing() == 1 || outer.Spacing() == -1) && outer.LastLine() >= innerHalf);
  // The inner lines' coordinates k * innerSpacing must lie within the outer
  // lines' half-length, without wrapping.
  const int64_t reach = std::abs(int64_t{inner.Spacing()}) * inner.LastLine();
  return alongHeld && reach <= outer.HalfLength();
}

std::optional<size_t> CoveredAxisFamily(const TLineFamily& first, const TLineFamily& second) {
  if (LatticeHolds(first, second)) return 1;
  if (LatticeHolds(second, first)) return 0;
  return std::nullopt;
}


}  // namespace pexolar
