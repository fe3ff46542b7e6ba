#pragma once
// What the geometry promises for any parameters and layout, checked against
// the projection's own dots: every sample lies on the traced image of its
// line, and samples far along a family run into its vanishing points.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "curve_places.h"
#include "render/plane_geometry.h"

namespace pexolar::testing_support {

// Fails at the first sample off its curves, naming the family and sample.
inline void ExpectEverySampleOnItsCurves(const TPlaneGeometry& geometry, const TDrawParams& p) {
  const TRetinaReadout& readout = geometry.Readout();
  for (int fi = 0; fi < readout.DrawnFamilies(); ++fi) {
    const TLineFamily& f = readout.Families()[static_cast<size_t>(fi)];
    if (!f.HasSamples()) continue;
    for (int64_t line = f.FirstLine(); line <= f.LastLine(); ++line) {
      const TPictureCurve sampled = geometry.LineImage(f.Id(), line, TLineStretch::Sampled);
      const TPictureCurve whole = geometry.LineImage(f.Id(), line, TLineStretch::Whole);
      for (int64_t along = -f.HalfLength(); along <= f.HalfLength(); ++along) {
        if (!OnTheStraightLine(f, p, along)) continue;
        const TSampleId s = f.Sample(line, along);
        const std::optional<TPicturePoint> dot = DotPlace(readout.State(), s.x, s.y);
        if (!dot) continue;
        SCOPED_TRACE("family " + std::to_string(fi) + ", sample (" + std::to_string(s.x) + ", " +
                     std::to_string(s.y) + ")");
        ASSERT_TRUE(OnCurve(sampled, *dot)) << DistanceToCurve(sampled, *dot);
        ASSERT_TRUE(OnCurve(whole, *dot)) << DistanceToCurve(whole, *dot);
      }
    }
  }
}

// The dots of the plane points nearest t times a family's direction, t from
// 1e6 to 1e9, approach its vanishing point each way and end within 0.01
// pixels of it.
inline void ExpectFarSamplesAtTheVanishingPoints(const TPlaneGeometry& geometry) {
  const TRetinaReadout& readout = geometry.Readout();
  for (int fi = 0; fi < readout.DrawnFamilies(); ++fi) {
    const TFamilyGeometry& g = geometry.Families()[static_cast<size_t>(fi)];
    for (const int sign : {1, -1}) {
      const std::optional<TVanishingPoint>& vp = sign > 0 ? g.toward : g.away;
      double previous = INFINITY;
      for (const long double t : {1e6L, 1e7L, 1e8L, 1e9L}) {
        const std::optional<TPicturePoint> dot =
            DotPlace(readout.State(), static_cast<int32_t>(std::llrint(sign * t * g.directionX)),
                     static_cast<int32_t>(std::llrint(sign * t * g.directionY)));
        if (!dot) continue;  // the distance is 0 and the line runs at 90 degrees
        ASSERT_TRUE(vp.has_value());
        // Straight behind the eye only the angle from the gaze tells.
        const double gap = OnOuterCircle(vp->place) ? OffOuterCircle(*dot) : Gap(*dot, vp->place);
        // With the eye on the plane the dots lie on the direction, up to
        // the rounding of slanted samples.
        EXPECT_LE(gap, previous + 1e-5) << "t = " << static_cast<double>(t);
        previous = gap;
      }
      if (previous != INFINITY) {
        EXPECT_LE(previous, 0.01) << "family " << fi << (sign > 0 ? " toward" : " away");
      }
    }
  }
}

}  // namespace pexolar::testing_support
