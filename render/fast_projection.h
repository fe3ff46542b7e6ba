#pragma once
// Dot centres of points and bounds on the dots of whole boxes of points, in
// double precision with proven margins: a dot or a bound is given only when
// it holds for the extended-precision evaluation (docs/fast-pass.md).

#include <cstdint>
#include <optional>

#include "render/retinal_projection.h"

namespace pexolar {

// A sample's place: a whole-numbered point of the plane.
struct TPlanePoint {
  int32_t x, y;
  friend bool operator==(const TPlanePoint&, const TPlanePoint&) = default;
};

// A box of plane points: x0 <= x <= x1, y0 <= y <= y1.
struct TPlaneBox {
  int64_t x0, x1, y0, y1;
};

// Where the dots of a set of points can lie: ranges of the offsets s phi c
// (x) and s phi s (y) from the picture's centre, s its pixels per radian (76
// in the program's own picture), wide enough to hold the value the extended
// evaluation gives each point.
struct TDotBounds {
  double fxLo, fxHi, fyLo, fyHi;
  // How much of the width comes from the box's extent along plane x and
  // along plane y: tells a walker which way to cut the box.
  double spreadFromX = 0, spreadFromY = 0;
};

// What can be said about the points of a plane box at once.
struct TBoxDots {
  enum TKind { kUnknown, kNoDot, kBounded } kind = kUnknown;
  TDotBounds bounds{};  // for kBounded
};

// Points evaluated together, so that the arithmetic runs in vector registers.
struct TPointBatch {
  static constexpr int kCapacity = 64;
  int count = 0;
  double x[kCapacity], y[kCapacity];       // the points (whole numbers)
  int32_t px[kCapacity], py[kCapacity];    // their dot centres, where decided
  int32_t decided[kCapacity];              // 0: undecided, left to the exact evaluation
};

// Per-pass values for the fast evaluation, derived from a projection state
// (a straight or a turned gaze) and an equidistant layout of any size.
class TFastProjection {
 public:
  // The layout must be equidistant: the bounds are proven for f(c) = c.
  explicit TFastProjection(const TProjectionState& state, const TPictureLayout& layout = {});

  // Whether the gaze is turned: the points then take the turned frame, which
  // has no branch edges (docs/fast-pass.md, section 7).
  bool Turned() const { return turned_.has_value(); }
  // A turned gaze's whole plane point on the line of sight, if one lies in
  // the int32 range: the only point that can keep the previous azimuth pair.
  std::optional<TPlanePoint> TurnedSightPoint() const;
  // False in the cases the turned frame's line of sight is not worked out
  // for (a cosine of the elevation that is 0, or more than one whole point
  // on the line of sight): the pass then walks every sample in order.
  bool TurnedSightSettled() const { return !turned_ || turned_->sightSettled; }

  // True when fl(T*y) > -I: the point takes the front branch. Decided exactly.
  bool FrontAt(int64_t y) const { return frontPositive_ ? y >= frontEdge_ : y <= frontEdge_; }
  // True when y >= T*I: the azimuth's sine is positive. Decided exactly.
  bool SineNonNegativeAt(int64_t y) const { return y >= sineEdge_; }
  // The smallest y in (y0, y1] where FrontAt or SineNonNegativeAt differs
  // from its value at y - 1, if any: where a box of those rows must be cut.
  std::optional<int64_t> BranchEdgeIn(int64_t y0, int64_t y1) const;
  // The y of the line of sight's points with x = 0, if T*I is a whole number
  // in the int32 range. Only those points can keep the previous azimuth pair.
  std::optional<int32_t> LineOfSightY() const { return lineOfSightY_; }

  // The dots of every point of the box, where they can be bounded: kNoDot
  // when no point of the box gets a dot (its depth is exactly zero),
  // kUnknown when the box may straddle a branch edge, the 90-degree plane or
  // the line of sight. The box must hold no point on the line of sight
  // except where kUnknown results; the points' own azimuth pairs decide
  // their dots. docs/fast-pass.md section 4 gives the argument.
  TBoxDots BoxDots(const TPlaneBox& box) const;

  // The dot of each point of a batch (off the line of sight); a point that
  // gets no dot, or whose dot cannot be proven, is left undecided.
  void PointDots(TPointBatch& batch) const;

 private:
  struct TFrame;
  // The ranges over a box that its bounds start from; nothing when the box
  // may straddle a branch edge, the 90-degree plane or the line of sight.
  std::optional<TFrame> FrameOf(const TPlaneBox& box) const;
  // Ranges of x, v, D and rho over the frame's box; false when |D| or rho
  // may reach 0.
  bool BoundGazeFrame(TFrame& frame) const;
  // The ranges of the azimuth pair.
  void BoundAzimuth(TFrame& frame) const;
  // A bound on the polar angle's error at any point of the box.
  double PolarAngleError(const TFrame& frame) const;
  // The margins for the extended evaluation of any point of the box, once
  // the frame's bound on the polar angle is known.
  void SetMargins(TFrame& frame, double ePhi) const;
  // The box's dots from its centre and the derivatives over the box.
  TDotBounds MeanValueBoundsOf(TFrame& f) const;

  // The turned gaze's counterparts (docs/fast-pass.md, section 7).
  TBoxDots TurnedBoxDots(const TPlaneBox& box) const;
  void TurnedPointDots(TPointBatch& batch) const;
  void FindTurnedSightPoint(const TProjectionState& state);

  // The turn's sines and cosines in double, and what is known of its line
  // of sight.
  struct TTurnedFrame {
    double cosY, sinY, cosR, sinR;
    bool hasSightPoint = false;
    int32_t sightX = 0, sightY = 0;
    bool sightSettled = true;
  };
  std::optional<TTurnedFrame> turned_;

  double cosA_, sinA_, I_;
  double scale_;    // pixels per radian, rounded to double (within the margins' slack)
  int32_t centre_;  // x and y of the picture's centre point
  bool frontPositive_;
  int64_t frontEdge_;
  int64_t sineEdge_;
  std::optional<int32_t> lineOfSightY_;
  bool depthAlwaysZero_;  // distance 0 and sin A = 0: no point gets a dot
};

// The dot of one point by the plain extended evaluation, as DrawPlanePoint
// would draw it in the layout for a point whose azimuth pair is its own (not
// on the line of sight); nothing when the point gets no dot.
std::optional<TDotCentre> ExactDot(const TProjectionState& state, int32_t x, int32_t y, const TPictureLayout& layout = {});

}  // namespace pexolar
