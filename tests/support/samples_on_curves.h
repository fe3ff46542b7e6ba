#pragma once
// The geometry's first promise, for any parameters and layout: every sample
// with a dot lies on the traced image of its line, both the stretch from its
// first sample to its last and the whole line.

#include <gtest/gtest.h>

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

}  // namespace pexolar::testing_support
