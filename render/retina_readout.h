#pragma once
// The projection read backwards: from a pixel of the picture to its direction
// and to the plane point seen there, and from a pixel to the sample whose dot
// covered it first. Works from the parameters of a pass, without drawing.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/draw_params.h"
#include "render/picture_layout.h"
#include "render/retinal_projection.h"

namespace pexolar {

// A direction as the picture places it: its angle from the gaze and its
// azimuth around the gaze (0 to the right, pi/2 upward), both in radians.
struct TRetinaDirection {
  double polarAngle;
  double azimuth;
};

// A point of the plane in real coordinates.
struct TPlanePointF {
  double x, y;
};

// A place in the picture in drawing coordinates (pixel corners; the centre
// of pixel (c, r) is (c + 0.5, r + 0.5)).
struct TPicturePoint {
  double x, y;
};

// The direction shown at a place of the picture, or nothing beyond the
// 180-degree circle (the outer rim of the layout's projection), where the
// picture shows no direction.
std::optional<TRetinaDirection> DirectionAt(TPicturePoint place, const TPictureLayout& layout = {});

// The plane point that the projection puts at a place of the picture, or
// nothing when no plane point lands there: the direction runs parallel to the
// plane or away from it, or the plane holds the eye (distance 0). At
// elevations whose cosine is negative the picture is not a map of true
// directions; the point found is still the one drawn there.
std::optional<TPlanePointF> PlanePointAt(const TProjectionState& state, TPicturePoint place,
                                         const TPictureLayout& layout = {});

// Where a plane point appears in the picture, in real arithmetic (no dot
// rounding); nothing for a point exactly 90 degrees from the gaze, or where
// the layout's projection shows no direction.
std::optional<TPicturePoint> PicturePlaceOf(const TProjectionState& state, TPlanePointF point,
                                            const TPictureLayout& layout = {});

// The line families in drawing order.
enum class TFamilyId { YParallel = 0, XParallel = 1, Slanted1 = 2, Slanted2 = 3 };
inline constexpr int kFamilyCount = 4;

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

// What covers a pixel.
struct TDotFinding {
  enum class TKind {
    NoDot,      // no sample's dot covers the pixel
    Dot,        // `sample` is the first sample in drawing order whose dot covers it
    Untraced,   // too many lines or samples within reach to search (giant families, horizon)
  } kind = TKind::NoDot;
  TSampleId sample{};  // with Dot: the sample
  TDotCentre dot{};    // with Dot: centre of that sample's dot
};

// A family's lines and samples as the pass walks them.
struct TFamilyWalk {
  TFamilyId id = TFamilyId::YParallel;
  int64_t number = 0;     // lines -number..number; 0 or less: none
  int32_t interval = 0;   // line coordinate = interval * line, wrapping to 32 bits
  int64_t half = -1;      // samples along = -half..half; less than 0: none
  long double slope = 0;  // slanted families only

  // Whether the family draws anything at all.
  bool HasSamples() const { return number > 0 && half >= 0; }
  // The point at `along` on line `line` drawn straight (slanted lines unrounded).
  TPlanePointF Straight(int64_t line, long double along) const;
  // The line's x (y-parallel), y (x-parallel) or intercept b (slanted).
  int32_t LineCoordinate(int64_t line) const;
  // The exact sample, as the pass forms it.
  TSampleId Sample(int64_t line, int64_t along) const;
  // Position of a sample in its line's drawing order (0 first).
  int64_t StepOf(int64_t along) const { return id == TFamilyId::YParallel || id == TFamilyId::XParallel ? half - along : along + half; }
  // The inverse of StepOf.
  int64_t AlongAt(int64_t step) const { return id == TFamilyId::YParallel || id == TFamilyId::XParallel ? half - step : step - half; }
};

// The readout for one pass: built from its parameters, answers any number of
// questions about its picture.
class TRetinaReadout {
 public:
  explicit TRetinaReadout(const TDrawParams& params, const TPictureLayout& layout = {});

  // The pass's projection state (its azimuth pair is the start value).
  const TProjectionState& State() const { return state_; }
  // The layout the pass drew its picture in.
  const TPictureLayout& Layout() const { return layout_; }
  // The families the pass drew (a slanted family whose slope cannot be formed,
  // and every family after it, drew nothing: the pass failed there).
  const std::array<TFamilyWalk, kFamilyCount>& Families() const { return families_; }
  // How many families, in drawing order, the pass got to draw.
  int DrawnFamilies() const { return drawnFamilies_; }

  // The first sample in drawing order whose dot covers pixel (column, row).
  // Only lines whose image passes within reach of the pixel are searched, and
  // every candidate is checked with the projection the pass uses.
  TDotFinding FirstDotAt(int column, int row) const;

  // The dot of a sample, exactly as the pass draws it (a sample on the line
  // of sight takes the azimuth of the sample drawn before it); nothing when
  // it gets no dot.
  std::optional<TDotCentre> DotOf(const TSampleId& sample) const;

  // The dots of one whole line, in drawing order, each dot once; long lines
  // are stepped so that consecutive dots stay neighbours.
  std::vector<TDotCentre> LineDots(TFamilyId family, int64_t line) const;

  // The drawn line nearest to a plane point, if one passes within
  // `maxDistance` plane units of it along its sampled length.
  std::optional<TLineId> NearestLine(TPlanePointF point, double maxDistance) const;

 private:
  // The exact dot of sample `step` of a line, with its azimuth pair set from
  // the samples before it when it lies on the line of sight.
  std::optional<TDotCentre> DotAt(int familyIndex, int64_t line, int64_t step) const;
  // The azimuth pair that the sample before (family, line, step) leaves.
  void PairBefore(int familyIndex, int64_t line, int64_t step, double& c, double& s) const;
  // Searches one family, counting the samples checked; false when it has
  // too many lines or samples within reach to search.
  bool SearchFamily(int familyIndex, int column, int row, TDotFinding& found, uint64_t& checks) const;

  TProjectionState state_;
  TPictureLayout layout_;
  std::array<TFamilyWalk, kFamilyCount> families_{};
  int drawnFamilies_ = 0;
};

}  // namespace pexolar
