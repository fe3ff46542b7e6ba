#pragma once
// Places in the picture that the geometry's tests hold curves to: a plane
// point's unrounded dot place, and whether a place lies on a traced curve,
// straight behind the eye included.

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/draw_params.h"
#include "render/line_family.h"
#include "render/plane_geometry.h"
#include "render/retinal_projection.h"

namespace pexolar::testing_support {

// The unrounded place of a plane point's dot, from the projection's own
// polar angle and azimuth pair; nothing for a point without a dot or on the
// line of sight (whose pair comes from the point before it).
inline std::optional<TPicturePoint> DotPlace(const TProjectionState& start, int32_t x, int32_t y) {
  TProjectionState state = start;
  state.AzimuthCos = 2;  // a value the projection never writes
  const std::optional<double> phi = ProjectToRetina(state, x, y);
  if (!phi || state.AzimuthCos == 2) return std::nullopt;
  const long double p = *phi;
  return TPicturePoint{static_cast<double>(RetinaCentre + p * state.AzimuthCos * RetinaScale),
                       static_cast<double>(RetinaCentre - p * state.AzimuthSin * RetinaScale)};
}

inline double Gap(TPicturePoint a, TPicturePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// How far a place lies from the outer circle, where every place shows the
// one direction straight behind the eye (which place a dot there takes
// depends on the azimuth the projection is left with).
inline double OffOuterCircle(TPicturePoint p) { return std::fabs(Gap(p, {250, 250}) - RetinaScale * M_PI); }
inline bool OnOuterCircle(TPicturePoint p, double tolerance = 1e-3) { return OffOuterCircle(p) <= tolerance; }

// Whether a curve runs into the outer circle somewhere.
inline bool ReachesOuterCircle(const TPictureCurve& curve) {
  for (const TPolyline& piece : curve)
    for (const TPicturePoint& p : piece)
      if (OnOuterCircle(p)) return true;
  return false;
}

// A place lies on a curve, or it shows the direction straight behind the eye
// and the curve runs into it.
inline bool OnCurve(const TPictureCurve& curve, TPicturePoint p) {
  return DistanceToCurve(curve, p) <= kCurveTolerance || (OnOuterCircle(p) && ReachesOuterCircle(curve));
}

// A sample lies exactly on its straight line unless it is a slanted sample
// whose y was rounded (and so off the line's image too).
inline bool OnTheStraightLine(const TLineFamily& f, const TDrawParams& p, int64_t along) {
  if (!f.IsSlanted()) return true;
  const bool first = f.Id() == TFamilyId::Slant1;
  const int64_t num = first ? p.Slant1SlopeNum : p.Slant2SlopeNum, den = first ? p.Slant1SlopeDen : p.Slant2SlopeDen;
  return (num * along) % den == 0;
}

}  // namespace pexolar::testing_support
