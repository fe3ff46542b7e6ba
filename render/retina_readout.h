#pragma once
// The projection read backwards: from a pixel of the picture to its direction
// and to the plane point seen there, and from a pixel to the sample whose dot
// covered it first. Works from the parameters of a pass, without drawing.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/draw_params.h"
#include "render/line_family.h"
#include "render/picture_layout.h"
#include "render/retinal_projection.h"

namespace pexolar {

// A direction as the picture places it: its angle from the gaze and its
// azimuth around the gaze (0 to the right, pi/2 upward), both in radians.
struct TRetinaDirection {
  double polarAngle;
  double azimuth;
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
  const std::array<TLineFamily, kFamilyCount>& Families() const { return pass_.families; }
  // How many families, in drawing order, the pass got to draw.
  int DrawnFamilies() const { return pass_.drawn; }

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
  TPassFamilies pass_;
  std::optional<TPlanePoint> sightPoint_;  // the plane point whose samples keep the pair before them
};

}  // namespace pexolar
