#pragma once
// A family of parallel lines as the pass draws it: lines -number..number,
// each a row of samples in drawing order, reachable one by one or in runs,
// in any order. The pass, the readout, the plan view and the geometry all
// read the families from here.

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "core/draw_params.h"
#include "render/fast_projection.h"
#include "render/slanted_lines.h"

namespace pexolar {

// The line families in drawing order.
enum class TFamilyId { YParallel = 0, XParallel = 1, Slant1 = 2, Slant2 = 3 };
// How many families a pass draws at most.
inline constexpr int kFamilyCount = 4;

// A point of the plane in real coordinates.
struct TPlanePointF {
  double x, y;
};

// One sample of a family: the line index runs from -number to number, and
// `along` is the sample's own coordinate along its line (y for lines parallel
// to the y axis, x for the others).
struct TSampleId {
  TFamilyId family;
  int64_t line;
  int64_t along;
  int32_t x, y;  // the plane point
  friend bool operator==(const TSampleId&, const TSampleId&) = default;
};

// One line of a family.
struct TLineId {
  TFamilyId family;
  int64_t line;  // -number..number
  friend bool operator==(const TLineId&, const TLineId&) = default;
};

// The line coordinate as a linear function of a plane point (x, y):
// x * acrossX + y * acrossY is x for y-parallel lines, y for x-parallel ones
// and y - a x, the intercept, for slanted ones.
struct TAcrossForm {
  long double acrossX, acrossY;
};

// The lines first..last of a family whose coordinates may lie in a range.
// When `wraps`, the coordinates wrap around the 32-bit range among them and
// each line's coordinate must still be compared with the range.
struct TLineRange {
  int64_t first = 0, last = -1;
  bool wraps = false;
  // Whether no line is in the range.
  bool Empty() const { return first > last; }
};

// Lines FirstLine()..LastLine() in drawing order, each of SampleCount()
// samples t = 0..SampleCount()-1 in drawing order. A sample's index t and
// its coordinate along the line convert with AlongAt and IndexOf.
class TLineFamily {
 public:
  // A family without lines.
  TLineFamily() = default;
  // The lines parallel to the y axis of the parameters.
  static TLineFamily YParallel(const TDrawParams& p);
  // The lines parallel to the x axis of the parameters.
  static TLineFamily XParallel(const TDrawParams& p);
  // A slanted family (id Slant1 or Slant2); its slope is formed when its
  // denominator is not 0, whether or not it has samples.
  static TLineFamily Slanted(TFamilyId id, const TSlantedFamily& f);

  // Which family this is.
  TFamilyId Id() const { return id_; }
  // Whether its lines are y = a x + b.
  bool IsSlanted() const { return id_ == TFamilyId::Slant1 || id_ == TFamilyId::Slant2; }
  // Whether the family draws anything at all.
  bool HasSamples() const { return lineCount_ > 0 && sampleCount_ > 0; }
  // Number of lines (0 when it has none).
  uint64_t LineCount() const { return lineCount_; }
  // Samples in every line.
  uint64_t SampleCount() const { return sampleCount_; }
  // Index of the first line in drawing order: -number.
  int64_t FirstLine() const { return firstLine_; }
  // Index of the last line: number.
  int64_t LastLine() const { return firstLine_ + static_cast<int64_t>(lineCount_) - 1; }
  // Samples lie at along = -HalfLength()..HalfLength() (none when negative).
  int64_t HalfLength() const { return halfLength_; }
  // The plane distance between neighbouring lines' coordinates, with sign.
  int32_t Spacing() const { return spacing_; }
  // Whether the slope a of a slanted family could be formed.
  bool HasSlope() const { return !IsSlanted() || slopeFormed_; }
  // The slope a of a slanted family (0 for the others and when not formed).
  long double Slope() const { return slope_; }

  // The line's x (y-parallel), y (x-parallel) or intercept b (slanted),
  // wrapping to 32 bits as the pass forms it.
  int32_t LineCoordinate(int64_t line) const;
  // The coordinate along the line of sample t: the axis families walk down
  // from +HalfLength(), the slanted ones up from -HalfLength().
  int64_t AlongAt(int64_t t) const { return IsSlanted() ? t - halfLength_ : halfLength_ - t; }
  // The inverse of AlongAt.
  int64_t IndexOf(int64_t along) const { return IsSlanted() ? along + halfLength_ : halfLength_ - along; }

  // Sample t of `line`.
  TPlanePoint At(int64_t line, int64_t t) const;
  // The sample at `along` on `line`, named.
  TSampleId Sample(int64_t line, int64_t along) const;
  // Samples t..t+count-1 of a line into xs and ys.
  void Fill(int64_t line, int64_t t, int count, double* xs, double* ys) const;

  // The point of the straight line `line` at `along` (at x = along with
  // y = a x + b unrounded, for slanted lines).
  TPlanePointF Straight(int64_t line, long double along) const;
  // The straight line's point at along = 0, as (x, y).
  void OriginOf(int64_t line, long double& x, long double& y) const;
  // The direction of growing `along`, unnormalised: (0, 1), (1, 0) or (1, a).
  void Direction(long double& dx, long double& dy) const;
  // The line coordinate as a function of a plane point.
  TAcrossForm Across() const;
  // The lines whose coordinate may lie in [lo, hi]; with a spacing of 0
  // every line is the same one, and only the first draws.
  TLineRange LinesWithin(long double lo, long double hi) const;
  // The lines whose sampled stretch may cross the box x0..x1, y0..y1.
  TLineRange LinesCrossing(long double x0, long double x1, long double y0, long double y1) const;

  // A box holding samples t0..t1 of a line; nothing where the slanted y
  // wraps around the 32-bit range inside the run.
  std::optional<TPlaneBox> Box(int64_t line, int64_t t0, int64_t t1) const { return Box(line, line, t0, t1); }
  // A box holding samples t0..t1 of lines l0..l1; nothing where a line
  // coordinate or a slanted y wraps around the 32-bit range inside it.
  std::optional<TPlaneBox> Box(int64_t l0, int64_t l1, int64_t t0, int64_t t1) const;
  // How to cut samples t0..t1 of lines l0..l1 (whose coordinates do not
  // wrap) between the rows y < edgeY and y >= edgeY: across the lines
  // (cutLines) or the samples, the second part starting at index `at`.
  // Nothing for slanted lines, whose rows change along the line.
  bool CutAtRow(int64_t l0, int64_t l1, int64_t t0, int64_t t1, int64_t edgeY, bool& cutLines, int64_t& at) const;
  // Whether the line coordinates of lines l0..l1 wrap around the 32-bit range.
  bool LinesWrap(int64_t l0, int64_t l1) const;
  // Which plane axis a step along the lines moves: true for x.
  bool SamplesAlongX() const { return id_ != TFamilyId::YParallel; }
  // The plane distance between neighbouring lines, for unwrapped coordinates.
  double LineSpacing() const;
  // How far y moves along a line per sample: |a| for slanted lines, else 0.
  double RiseAlongLines() const;

  // Index in every line of the sample that lies on the line of sight when the
  // line does (x = 0 and y = lineOfSightY), or -1 when no line can hold one.
  int64_t SightSampleIndex(std::optional<int32_t> lineOfSightY) const;
  // Whether `line` holds that sample (given an index >= 0 from above).
  bool IsSightLine(int64_t line, std::optional<int32_t> lineOfSightY) const;
  // The last sample visited before sample t of `line` (t may be
  // SampleCount(): after the line's end) that is not on the line of sight,
  // within this family; nothing when the family has no such sample before
  // it. That sample's azimuth pair is the one a line-of-sight sample keeps.
  std::optional<TPlanePoint> SampleVisitedBefore(int64_t line, int64_t t, std::optional<int32_t> lineOfSightY) const;
  // The same for a line of sight that meets the plane at `sightPoint` (a
  // turned gaze's, which need not have x = 0).
  std::optional<TPlanePoint> SampleVisitedBefore(int64_t line, int64_t t, std::optional<TPlanePoint> sightPoint) const;
  // The first sight line at or after `from`, if any up to LastLine, and the
  // distance between consecutive sight lines.
  std::optional<int64_t> NextSightLine(int64_t from, std::optional<int32_t> lineOfSightY, uint64_t& period) const;

  // The same for a line of sight that meets the plane at a whole point (a
  // turned gaze's): the index of the one sample of each line that can lie
  // there, or -1; whether `line` holds it there.
  int64_t SightSampleIndexAt(TPlanePoint sightPoint) const;
  bool IsSightLineAt(int64_t line, TPlanePoint sightPoint) const;
  // The line coordinates whose lines hold a sample at the point (given an
  // index >= 0 from above): one for the axis families, the intercepts b with
  // round(a x + b) = y for slanted ones. False when there are more than
  // `most` of them.
  bool SightCoordinatesAt(TPlanePoint sightPoint, size_t most, std::vector<int32_t>& coordinates) const;
  // The first line at or after `from` whose coordinate is `coordinate`, if
  // any up to LastLine, and the distance between consecutive such lines.
  std::optional<int64_t> NextLineAt(int64_t from, int32_t coordinate, uint64_t& period) const;

 private:
  static TLineFamily Family(TFamilyId id, int32_t number, int32_t spacing, int32_t halfLength);
  int32_t SightCoordinate(std::optional<int32_t> lineOfSightY) const;

  TFamilyId id_ = TFamilyId::YParallel;
  int64_t firstLine_ = 0;
  uint64_t lineCount_ = 0;
  uint64_t sampleCount_ = 0;
  int32_t spacing_ = 0;
  int32_t halfLength_ = -1;
  long double slope_ = 0;
  double slopeDouble_ = 0;  // slope_ rounded to double, for the quick roundings
  bool slopeFormed_ = false;
};

// The four families of one pass's parameters in drawing order, and how far
// the pass gets through them.
struct TPassFamilies {
  std::array<TLineFamily, kFamilyCount> families;
  // How many families, in drawing order, the pass draws: it stops at a
  // slanted family with samples whose slope cannot be formed.
  int drawn = 0;
  // The error that stops it there, if any.
  std::exception_ptr failure;

  // The last sample off the line of sight that the pass visits before
  // sample t of `line` in family `family` (t may be the line's sample count),
  // across the families before it; nothing when there is none, and the
  // pass's start value stands.
  std::optional<TPlanePoint> SampleVisitedBefore(int family, int64_t line, int64_t t,
                                                 std::optional<int32_t> lineOfSightY) const;
  std::optional<TPlanePoint> SampleVisitedBefore(int family, int64_t line, int64_t t,
                                                 std::optional<TPlanePoint> sightPoint) const;
};

// Whether the samples of `inner`, an axis-parallel family, all lie among
// those of `outer`, the other axis-parallel family: the x-parallel lattice
// {-mx..mx} x {k b} is part of the y-parallel one {i a} x {-my..my} when
// every x of the one is an x of the other and likewise for y (and the other
// way round with the axes swapped).
bool LatticeHolds(const TLineFamily& outer, const TLineFamily& inner);

// Which of the two axis-parallel families (0 the first, 1 the second) the
// other one holds, so that, drawn alike, it adds no dot off the line of
// sight: the second when each holds the other; nothing when neither does.
std::optional<size_t> CoveredAxisFamily(const TLineFamily& first, const TLineFamily& second);

// The families of a pass's parameters.
TPassFamilies PassFamiliesOf(const TDrawParams& p);

}  // namespace pexolar
