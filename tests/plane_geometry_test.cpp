// The geometry the picture teaches, checked against the projection that
// places the dots: every sample lies on its line's traced curve, long lines
// run into their vanishing points, a vanishing point is where t*direction
// goes as t grows, and the horizon holds every vanishing point and the
// places the README names.

#include "render/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "curve_places.h"
#include "geometry_checks.h"
#include "param_changes.h"
#include "random_params.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;
using testing_support::DotPlace;
using testing_support::ExpectEverySampleOnItsCurves;
using testing_support::ExpectFarSamplesAtTheVanishingPoints;
using testing_support::Gap;
using testing_support::OffOuterCircle;
using testing_support::OnCurve;
using testing_support::OnOuterCircle;
using testing_support::OnTheStraightLine;
using testing_support::SetSmallRandomFamilies;

bool SameDirection(TPicturePoint a, TPicturePoint b, double tolerance) {
  return Gap(a, b) <= tolerance || (OnOuterCircle(a, tolerance) && OnOuterCircle(b, tolerance));
}

std::string Describe(const TDrawParams& p) {
  return "elevation " + std::to_string(p.ElevationDeg) + ", distance " + std::to_string(p.PlaneDistance) +
         ", slopes " + std::to_string(p.Slant1SlopeNum) + "/" + std::to_string(p.Slant1SlopeDen) + " and " +
         std::to_string(p.Slant2SlopeNum) + "/" + std::to_string(p.Slant2SlopeDen);
}

// Random parameter sets: elevations across -180..180 (the ends and the
// right angles included), distances including 0 and negative ones, small
// families of every kind with slanted slopes.
std::vector<TDrawParams> RandomParameterSets(int count, int32_t halfLength) {
  std::mt19937 random(20261215);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<TDrawParams> sets;
  const int fixedElevations[] = {0, 30, 90, -90, 180, -180, 120, 45};
  for (int i = 0; i < count; ++i) {
    TDrawParams p = DefaultsWith({});
    p.ElevationDeg = i < 8 ? fixedElevations[i] : pick(-180, 180);
    const int distances[] = {0, 50, -50, 1, -1, pick(-1000, 1000)};
    p.PlaneDistance = distances[i % 6];
    SetSmallRandomFamilies(p, pick, halfLength);
    sets.push_back(p);
  }
  return sets;
}


// --- lines ------------------------------------------------------------------

TEST(PlaneGeometryLines, EverySampleOfEveryLineLiesOnItsTracedCurve) {
  for (const TDrawParams& p : RandomParameterSets(48, 150)) {
    SCOPED_TRACE(Describe(p));
    ASSERT_NO_FATAL_FAILURE(ExpectEverySampleOnItsCurves(TPlaneGeometry(p), p));
  }
}

TEST(PlaneGeometryLines, TheCurvesFollowTheTrueImageBetweenTheSamplesToo) {
  // Points between the samples (quarters of a unit) of lines seen close up,
  // where the image bends most, including lines through the eye's foot.
  for (const int32_t elevation : {0, 30, 75, 90, 135, -60}) {
    for (const int32_t distance : {1, 5, -3, 0}) {
      TDrawParams p = DefaultsWith({});
      p.ElevationDeg = elevation, p.PlaneDistance = distance, p.XInterval = 3, p.XNumber = 1, p.MoveY = 40;
      SCOPED_TRACE(Describe(p));
      const TPlaneGeometry geometry(p);
      const TProjectionConstants& k = geometry.Constants();
      for (int64_t line = -1; line <= 1; ++line) {
        const TPictureCurve curve = geometry.LineImage(TFamilyId::YParallel, line, TLineStretch::Sampled);
        for (long double y = -40; y <= 40; y += 0.25L) {
          const std::optional<TPicturePoint> place = ExactPlaceOf(k, 3.0L * line, y, k.I);
          if (place) {
            ASSERT_LE(DistanceToCurve(curve, *place), kCurveTolerance) << "y = " << static_cast<double>(y);
          }
        }
      }
    }
  }
}

TEST(PlaneGeometryLines, SamplesOfLinesAMillionLongRunIntoTheVanishingPoints) {
  for (TDrawParams p : RandomParameterSets(40, 0)) {
    p.XNumber = 1, p.YNumber = 1, p.Slant1Number = 1, p.Slant2Number = 1;
    p.XInterval = 40, p.YInterval = -30, p.Slant1Interval = 25, p.Slant2Interval = 60;
    p.MoveY = p.MoveX = p.Slant1MoveX = p.Slant2MoveX = 1000000;
    SCOPED_TRACE(Describe(p));
    const TPlaneGeometry geometry(p);
    const TRetinaReadout& readout = geometry.Readout();
    const bool negativeCosine = readout.State().Constants.CosA < 0;
    for (int fi = 0; fi < kFamilyCount; ++fi) {
      const TLineFamily& f = readout.Families()[static_cast<size_t>(fi)];
      const TFamilyGeometry& g = geometry.Families()[static_cast<size_t>(fi)];
      for (int64_t line = -1; line <= 1; ++line) {
        const TPictureCurve whole = geometry.LineImage(f.Id(), line, TLineStretch::Whole);
        for (const bool toward : {true, false}) {
          const TSampleId s = f.Sample(line, toward ? f.HalfLength() : -f.HalfLength());
          const std::optional<TPicturePoint> dot = DotPlace(readout.State(), s.x, s.y);
          if (!dot) continue;
          ASSERT_FALSE(whole.empty());  // only a line without a single dot has no image
          // The line's own far end: the end of its whole image.
          const TPicturePoint end = toward ? whole.back().back() : whole.front().front();
          // A million units out the lines still lie (distance + offset) / 10^6
          // radians from their direction; the picture stretches that at most
          // tenfold (beyond the 90-degree circle at negative cosines).
          const double reach = 0.2 + RetinaScale * 10 * (std::abs(p.PlaneDistance) + 100) / 1e6;
          EXPECT_TRUE(SameDirection(*dot, end, reach)) << "family " << fi << " line " << line << (toward ? " toward" : " away");
          // It is the family's vanishing point, except on the seam of the
          // 90-degree circle that elevations with a negative cosine cut.
          const std::optional<TVanishingPoint>& vp = toward ? g.toward : g.away;
          ASSERT_TRUE(vp.has_value());
          const bool onSeam = negativeCosine && (std::fabs(vp->angleDeg - 90) < 1e-6 || std::fabs(vp->angleDeg - 270) < 1e-6);
          if (!onSeam) {
            EXPECT_TRUE(SameDirection(end, vp->place, 1e-6)) << "family " << fi << " line " << line;
          }
        }
      }
    }
  }
}

TEST(PlaneGeometryVanishingPoints, AreWhereTheProjectionOfTTimesTheDirectionGoes) {
  for (const TDrawParams& p : RandomParameterSets(120, 10)) {
    SCOPED_TRACE(Describe(p));
    ASSERT_NO_FATAL_FAILURE(ExpectFarSamplesAtTheVanishingPoints(TPlaneGeometry(p)));
  }
}

TEST(PlaneGeometryVanishingPoints, DescribeTheirPlaceAsAnAngleAndAnAzimuth) {
  // At elevation 30 the lines parallel to the y axis meet 60 degrees above
  // the centre and come from 120 degrees below it; the lines parallel to the
  // x axis meet on the 90-degree circle, right and left.
  const TPlaneGeometry geometry(DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::Slant1Number, 1}}));
  const TFamilyGeometry& y = geometry.Families()[0];
  const TFamilyGeometry& x = geometry.Families()[1];
  ASSERT_TRUE(y.toward && y.away && x.toward && x.away);
  EXPECT_NEAR(y.toward->angleDeg, 60, 1e-9);
  EXPECT_NEAR(y.toward->azimuthDeg, 90, 1e-9);
  EXPECT_NEAR(y.toward->place.y, 250 - RetinaScale * M_PI / 3, 1e-9);
  EXPECT_NEAR(y.away->angleDeg, 120, 1e-9);
  EXPECT_NEAR(y.away->azimuthDeg, -90, 1e-9);
  EXPECT_NEAR(x.toward->place.x, 250 + RetinaScale * M_PI / 2, 1e-9);
  EXPECT_NEAR(x.away->place.x, 250 - RetinaScale * M_PI / 2, 1e-9);
  EXPECT_TRUE(y.toward->inPicture && y.away->inPicture);
  EXPECT_EQ(y.lineCount, 21);
  EXPECT_EQ(geometry.Families()[2].lineCount, 3);
  EXPECT_EQ(geometry.Families()[3].lineCount, 0);
  // The first slanted family (slope 1) runs along (1, 1)/sqrt 2.
  EXPECT_NEAR(geometry.Families()[2].directionX, M_SQRT1_2, 1e-15);
  EXPECT_NEAR(geometry.Families()[2].directionY, M_SQRT1_2, 1e-15);
  // A family that is off still has its direction and vanishing points.
  EXPECT_NEAR(geometry.Families()[3].directionX, M_SQRT1_2, 1e-15);
  EXPECT_NEAR(geometry.Families()[3].directionY, -M_SQRT1_2, 1e-15);
  EXPECT_TRUE(geometry.Families()[3].toward.has_value());
  // A family whose slope cannot be formed has no vanishing points.
  const TPlaneGeometry failing(DefaultsWith({{&TDrawParams::Slant1Number, 1}, {&TDrawParams::Slant1SlopeDen, 0}}));
  EXPECT_FALSE(failing.Families()[2].toward.has_value());
  EXPECT_EQ(failing.Families()[2].lineCount, 0);
}

// --- the horizon ----------------------------------------------------------

TEST(PlaneGeometryHorizon, PassesThroughTheReadmePlacesAtElevation30) {
  const TPlaneGeometry geometry(DefaultsWith({{&TDrawParams::ElevationDeg, 30}}));
  const TPictureCurve horizon = geometry.Horizon();
  ASSERT_EQ(horizon.size(), 1u);  // a closed curve
  EXPECT_LE(Gap(horizon[0].front(), horizon[0].back()), kCurveTolerance);
  // Each place is where the curve crosses the row or column through the
  // centre, rounded to whole pixels.
  struct TCrossing {
    double x, y;
  };
  for (const TCrossing expected : {TCrossing{250, 170}, TCrossing{131, 250}, TCrossing{369, 250}, TCrossing{250, 409}}) {
    bool found = false;
    const TPolyline& h = horizon[0];
    for (size_t i = 1; i < h.size() && !found; ++i) {
      const bool vertical = expected.x == 250;
      const double a = vertical ? h[i - 1].x - 250 : h[i - 1].y - 250, b = vertical ? h[i].x - 250 : h[i].y - 250;
      if ((a > 0) == (b > 0) || a == b) continue;
      const double t = a / (a - b);
      const double cx = h[i - 1].x + t * (h[i].x - h[i - 1].x), cy = h[i - 1].y + t * (h[i].y - h[i - 1].y);
      found = std::nearbyint(cx) == expected.x && std::nearbyint(cy) == expected.y;
    }
    EXPECT_TRUE(found) << "(" << expected.x << ", " << expected.y << ")";
  }
}

struct THorizonShape {
  const char* name;
  int32_t elevation, distance;
  double radius;      // every point at this distance from the centre, or
  double row;         // every point on this row (when radius is 0)
};

class HorizonShape : public testing::TestWithParam<THorizonShape> {};

TEST_P(HorizonShape, IsTheCircleOrTheLineTheElevationGives) {
  const THorizonShape& c = GetParam();
  const TPlaneGeometry geometry(DefaultsWith({{&TDrawParams::ElevationDeg, c.elevation}, {&TDrawParams::PlaneDistance, c.distance}}));
  const TPictureCurve horizon = geometry.Horizon();
  ASSERT_FALSE(horizon.empty());
  double left = 500, right = 0;
  for (const TPolyline& piece : horizon)
    for (const TPicturePoint& p : piece) {
      if (c.radius > 0) {
        ASSERT_NEAR(Gap(p, {250, 250}), c.radius, 1e-6);
      } else if (!OnOuterCircle(p)) {  // where it jumps, it runs on the circle
        ASSERT_NEAR(p.y, c.row, 1e-6);
      }
      left = std::min(left, p.x), right = std::max(right, p.x);
    }
  // It runs across the whole picture of directions, side to side.
  EXPECT_LT(left, 250 - RetinaScale * M_PI / 2 + 0.1);
  EXPECT_GT(right, 250 + RetinaScale * M_PI / 2 - 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HorizonShape,
    testing::Values(THorizonShape{"The90DegreeCircleAtElevation0", 0, 50, RetinaScale * M_PI / 2, 0},
                    THorizonShape{"AlsoWithThePlaneBehind", 0, -50, RetinaScale * M_PI / 2, 0},
                    THorizonShape{"AndWithTheEyeOnThePlane", 0, 0, RetinaScale * M_PI / 2, 0},
                    THorizonShape{"TheCentreRowAtElevation90", 90, 50, 0, 250},
                    THorizonShape{"TheCentreRowLookingTheOtherWay", -90, 50, 0, 250}),
    [](const testing::TestParamInfo<THorizonShape>& row) { return std::string(row.param.name); });

TEST(PlaneGeometryHorizon, HoldsEveryVanishingPoint) {
  for (const TDrawParams& p : RandomParameterSets(120, 10)) {
    SCOPED_TRACE(Describe(p));
    const TPlaneGeometry geometry(p);
    const TPictureCurve horizon = geometry.Horizon();
    for (const TFamilyGeometry& g : geometry.Families())
      for (const std::optional<TVanishingPoint>& vp : {g.toward, g.away})
        if (vp) {
          EXPECT_TRUE(OnCurve(horizon, vp->place)) << DistanceToCurve(horizon, vp->place);
        }
  }
}

}  // namespace
}  // namespace pexolar
