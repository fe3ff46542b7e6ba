#pragma once
// A line family seen as a grid of lines and samples, so that any sample or
// any run of samples can be reached directly, in any order.

#include <cstdint>
#include <cmath>
#include <optional>

#include "core/draw_params.h"
#include "render/fast_projection.h"
#include "render/slanted_lines.h"

namespace pexolar {

struct TPlanePoint {
  int32_t x, y;
  friend bool operator==(const TPlanePoint&, const TPlanePoint&) = default;
};

enum class TFamilyKind { YParallel, XParallel, Slanted };

// Lines firstLine..lastLine (drawing order), each of sampleCount samples
// t = 0..sampleCount-1 in drawing order.
class TLineSet {
 public:
  static TLineSet YParallel(const TDrawParams& p);
  static TLineSet XParallel(const TDrawParams& p);
  // A slanted family; slope is used only when the family has samples.
  static TLineSet Slanted(const TSlantedFamily& f, long double slope);

  bool HasSamples() const { return lineCount_ > 0 && sampleCount_ > 0; }
  uint64_t LineCount() const { return lineCount_; }
  uint64_t SampleCount() const { return sampleCount_; }
  int64_t FirstLine() const { return firstLine_; }
  int64_t LastLine() const { return firstLine_ + static_cast<int64_t>(lineCount_) - 1; }

  // Sample t of line `line`.
  TPlanePoint At(int64_t line, int64_t t) const;
  // Samples t..t+count-1 of a line into xs and ys.
  void Fill(int64_t line, int64_t t, int count, double* xs, double* ys) const;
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
  bool SamplesAlongX() const { return kind_ != TFamilyKind::YParallel; }
  // The plane distance between neighbouring lines, for unwrapped coordinates.
  double LineSpacing() const { return std::fabs(static_cast<double>(interval_)); }
  // How far y moves along a line per sample: |a| for slanted lines, else 0.
  double RiseAlongLines() const { return kind_ == TFamilyKind::Slanted ? static_cast<double>(std::fabs(slope_)) : 0.0; }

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
  // The first sight line at or after `from`, if any up to LastLine, and the
  // distance between consecutive sight lines.
  std::optional<int64_t> NextSightLine(int64_t from, std::optional<int32_t> lineOfSightY, uint64_t& period) const;

 private:
  static TLineSet Family(TFamilyKind kind, int32_t number, int32_t interval, int32_t halfLength, long double slope);
  int32_t LineCoordinate(int64_t line) const { return WrapMul32(interval_, line); }
  int32_t SightCoordinate(std::optional<int32_t> lineOfSightY) const;

  TFamilyKind kind_ = TFamilyKind::YParallel;
  int64_t firstLine_ = 0;
  uint64_t lineCount_ = 0;
  uint64_t sampleCount_ = 0;
  int32_t interval_ = 0;
  int32_t halfLength_ = 0;
  long double slope_ = 0;
};

// Whether the samples of `inner`, an axis-parallel family, all lie among
// those of `outer`, the other axis-parallel family: the x-parallel lattice
// {-mx..mx} x {k b} is part of the y-parallel one {i a} x {-my..my} when
// every x of the one is an x of the other and likewise for y (and the other
// way round with the axes swapped).
bool LatticeHolds(int32_t outerInterval, int32_t outerNumber, int32_t outerHalf, int32_t innerInterval,
                  int32_t innerNumber, int32_t innerHalf);

}  // namespace pexolar
