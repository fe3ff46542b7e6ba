#include "render/line_set.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace pexolar {

namespace {

uint64_t CountOf(int32_t n) { return n < 0 ? 0 : 2 * static_cast<uint64_t>(n) + 1; }

// The unwrapped whole number that SlantedSampleY keeps the low 32 bits of.
int64_t UnwrappedSlantedY(long double slope, int64_t x, int32_t b) {
  long double s = slope * static_cast<long double>(x);
  s = s + static_cast<long double>(b);
  return llrintl(s);
}

// Which 2^32-wide window around 0 a whole number falls in.
int64_t WrapWindow(int64_t v) { return (v + (int64_t{1} << 31)) >> 32; }

}  // namespace

TLineSet TLineSet::Family(TFamilyKind kind, int32_t number, int32_t interval, int32_t halfLength, long double slope) {
  TLineSet s;
  s.kind_ = kind;
  if (number > 0) {  // a count of 0 or less draws no line, not even the axis
    s.firstLine_ = -int64_t{number};
    s.lineCount_ = CountOf(number);
  }
  s.sampleCount_ = CountOf(halfLength);
  s.interval_ = interval;
  s.halfLength_ = halfLength;
  s.slope_ = slope;
  return s;
}

TLineSet TLineSet::YParallel(const TDrawParams& p) {
  return Family(TFamilyKind::YParallel, p.XNumber, p.XInterval, p.MoveY, 0);
}

TLineSet TLineSet::XParallel(const TDrawParams& p) {
  return Family(TFamilyKind::XParallel, p.YNumber, p.YInterval, p.MoveX, 0);
}

TLineSet TLineSet::Slanted(const TSlantedFamily& f, long double slope) {
  return Family(TFamilyKind::Slanted, f.number, f.interval, f.halfLength, slope);
}

TPlanePoint TLineSet::At(int64_t line, int64_t t) const {
  const int32_t c = LineCoordinate(line);
  const int32_t along = static_cast<int32_t>(halfLength_ - t);  // axis families walk down from +m
  switch (kind_) {
    case TFamilyKind::YParallel: return {c, along};
    case TFamilyKind::XParallel: return {along, c};
    case TFamilyKind::Slanted: break;
  }
  const int32_t x = static_cast<int32_t>(t - halfLength_);  // slanted lines walk up from -m
  return {x, SlantedSampleY(slope_, x, c)};
}

void TLineSet::Fill(int64_t line, int64_t t, int count, double* xs, double* ys) const {
  const double c = LineCoordinate(line);
  switch (kind_) {
    case TFamilyKind::YParallel:
      for (int i = 0; i < count; ++i) xs[i] = c, ys[i] = static_cast<double>(halfLength_ - (t + i));
      return;
    case TFamilyKind::XParallel:
      for (int i = 0; i < count; ++i) xs[i] = static_cast<double>(halfLength_ - (t + i)), ys[i] = c;
      return;
    case TFamilyKind::Slanted: {
      // y = a x + b in double precision lies within 2^-51 (|a x| + |b|) of the
      // exact value, the extended one within 2^-62 of it; unless a half lies
      // within eight times that (the doubt below), or y may wrap, both round
      // to the same whole number. The doubtful samples take the extended way.
      const double slope = static_cast<double>(slope_);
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

bool TLineSet::LinesWrap(int64_t l0, int64_t l1) const {
  // interval * line is monotone in line, so its ends tell whether it crosses
  // a 32-bit window edge in between.
  return WrapWindow(int64_t{interval_} * l0) != WrapWindow(int64_t{interval_} * l1);
}

bool TLineSet::CutAtRow(int64_t l0, int64_t l1, int64_t t0, int64_t t1, int64_t edgeY, bool& cutLines,
                        int64_t& at) const {
  switch (kind_) {
    case TFamilyKind::YParallel:  // y = halfLength - t falls along the line
      cutLines = false;
      at = halfLength_ - edgeY + 1;
      return at > t0 && at <= t1;
    case TFamilyKind::XParallel: {  // y = interval * line, monotone without wrapping
      cutLines = true;
      const bool rising = interval_ > 0;
      int64_t a = l0, b = l1 + 1;  // first line on the far side of the edge
      while (a < b) {
        const int64_t mid = a + (b - a) / 2;
        if ((LineCoordinate(mid) >= edgeY) == rising) b = mid;
        else a = mid + 1;
      }
      at = a;
      return at > l0 && at <= l1;
    }
    case TFamilyKind::Slanted: break;
  }
  return false;
}

std::optional<TPlaneBox> TLineSet::Box(int64_t l0, int64_t l1, int64_t t0, int64_t t1) const {
  if (LinesWrap(l0, l1)) return std::nullopt;
  const int64_t ca = LineCoordinate(l0), cb = LineCoordinate(l1);
  const int64_t c0 = std::min(ca, cb), c1 = std::max(ca, cb);
  switch (kind_) {
    case TFamilyKind::YParallel: return TPlaneBox{c0, c1, halfLength_ - t1, halfLength_ - t0};
    case TFamilyKind::XParallel: return TPlaneBox{halfLength_ - t1, halfLength_ - t0, c0, c1};
    case TFamilyKind::Slanted: break;
  }
  // y is monotone in x and in the intercept as long as it does not wrap, so
  // the corners give its range.
  const int64_t xa = t0 - halfLength_, xb = t1 - halfLength_;
  const int64_t ys[4] = {UnwrappedSlantedY(slope_, xa, static_cast<int32_t>(c0)),
                         UnwrappedSlantedY(slope_, xb, static_cast<int32_t>(c0)),
                         UnwrappedSlantedY(slope_, xa, static_cast<int32_t>(c1)),
                         UnwrappedSlantedY(slope_, xb, static_cast<int32_t>(c1))};
  const int64_t lo = *std::min_element(ys, ys + 4), hi = *std::max_element(ys, ys + 4);
  if (WrapWindow(lo) != WrapWindow(hi)) return std::nullopt;
  const int64_t shift = WrapWindow(lo) << 32;
  return TPlaneBox{xa, xb, lo - shift, hi - shift};
}

int32_t TLineSet::SightCoordinate(std::optional<int32_t> lineOfSightY) const {
  // y-parallel lines hold the sample when they lie at x = 0; the others when
  // they pass through (0, lineOfSightY), which is their sample at x = 0.
  return kind_ == TFamilyKind::YParallel ? 0 : *lineOfSightY;
}

int64_t TLineSet::SightSampleIndex(std::optional<int32_t> lineOfSightY) const {
  if (!lineOfSightY || !HasSamples()) return -1;
  if (kind_ == TFamilyKind::YParallel) {
    if (std::abs(int64_t{*lineOfSightY}) > halfLength_) return -1;
    return halfLength_ - int64_t{*lineOfSightY};
  }
  return halfLength_;  // x = 0
}

bool TLineSet::IsSightLine(int64_t line, std::optional<int32_t> lineOfSightY) const {
  return SightSampleIndex(lineOfSightY) >= 0 && LineCoordinate(line) == SightCoordinate(lineOfSightY);
}

std::optional<TPlanePoint> TLineSet::SampleVisitedBefore(int64_t line, int64_t t,
                                                         std::optional<int32_t> lineOfSightY) const {
  auto onSight = [&](const TPlanePoint& p) { return p.x == 0 && lineOfSightY && p.y == *lineOfSightY; };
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

std::optional<int64_t> TLineSet::NextSightLine(int64_t from, std::optional<int32_t> lineOfSightY,
                                               uint64_t& period) const {
  if (SightSampleIndex(lineOfSightY) < 0 || from > LastLine()) return std::nullopt;
  const uint32_t target = static_cast<uint32_t>(SightCoordinate(lineOfSightY));
  const uint32_t a = static_cast<uint32_t>(interval_);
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

bool LatticeHolds(int32_t outerInterval, int32_t outerNumber, int32_t outerHalf, int32_t innerInterval,
                  int32_t innerNumber, int32_t innerHalf) {
  if (outerNumber <= 0 || outerHalf < 0 || innerNumber <= 0 || innerHalf < 0) return false;
  // The inner lines' samples -innerHalf..innerHalf must be outer lines.
  const bool alongHeld = innerHalf == 0 || ((outerInterval == 1 || outerInterval == -1) && outerNumber >= innerHalf);
  // The inner lines' coordinates k * innerInterval must lie within the outer
  // lines' half-length, without wrapping.
  const int64_t reach = std::abs(int64_t{innerInterval}) * innerNumber;
  return alongHeld && reach <= outerHalf;
}

}  // namespace pexolar
