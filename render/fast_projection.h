#pragma once
// Dot centres of whole runs of samples at once, in double precision, with a
// proven margin: a run is accepted only when every sample in it lands on the
// same dot as the extended-precision evaluation would put it.

#include <cstdint>
#include <optional>

#include "render/retinal_projection.h"

namespace pexolar {

// A box of plane points: x0 <= x <= x1, y0 <= y <= y1.
struct TPlaneBox {
  int64_t x0, x1, y0, y1;
};

// A run of consecutive samples on one line.
struct TRun {
  TPlaneBox box;      // holds every sample of the run and the line between them
  int32_t midX, midY; // one sample of the run
  double dx, dy;      // plane step from one sample to the next along the line
  double reach;       // steps from that sample to the farthest sample of the run
  bool jitter;        // samples lie up to 1/2 above or below the straight line
};

// Points evaluated together, so that the arithmetic runs in vector registers.
struct TPointBatch {
  static constexpr int kCapacity = 64;
  int count = 0;
  double x[kCapacity], y[kCapacity];       // the points (whole numbers)
  int32_t px[kCapacity], py[kCapacity];    // their dot centres, where decided
  int32_t decided[kCapacity];              // 0: undecided, left to the exact evaluation
};

// Per-pass values for the fast evaluation, derived from a projection state.
class TFastProjection {
 public:
  explicit TFastProjection(const TProjectionState& state);

  // True when fl(T*y) > -I: the point takes the front branch. Decided exactly.
  bool FrontAt(int64_t y) const { return frontPositive_ ? y >= frontEdge_ : y <= frontEdge_; }
  // True when y >= T*I: the azimuth's sine is positive. Decided exactly.
  bool SineNonNegativeAt(int64_t y) const { return y >= sineEdge_; }
  // The y of the line of sight's points with x = 0, if T*I is a whole number
  // in the int32 range. Only those points can keep the previous azimuth pair.
  std::optional<int32_t> LineOfSightY() const { return lineOfSightY_; }
  bool IsLineOfSight(int64_t x, int64_t y) const { return x == 0 && lineOfSightY_ && y == *lineOfSightY_; }

  // The dot centre shared by every sample of the run, or nothing when that
  // cannot be proven (the run straddles a rounding edge, a branch edge, the
  // 90-degree plane or the line of sight). The run must hold no point on the
  // line of sight; its points' own azimuth pairs decide their dots.
  std::optional<TDotCentre> SharedDot(const TRun& run) const;

  // The dot of each point of a batch (off the line of sight); a point that
  // gets no dot, or whose dot cannot be proven, is left undecided.
  void PointDots(TPointBatch& batch) const;
  // PointDots for a single point.
  std::optional<TDotCentre> PointDot(int32_t x, int32_t y) const;

 private:

  double cosA_, sinA_, I_;
  bool frontPositive_;
  int64_t frontEdge_;
  int64_t sineEdge_;
  std::optional<int32_t> lineOfSightY_;
};

// The dot of one point by the plain extended evaluation, as DrawPlanePoint
// would draw it for a point whose azimuth pair is its own (not on the line
// of sight); nothing when the point gets no dot.
std::optional<TDotCentre> ExactDot(const TProjectionState& state, int32_t x, int32_t y);

}  // namespace pexolar
