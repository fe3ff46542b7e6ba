/*
 * Tests the retinal projection: MakeProjectionState turns an elevation in degrees and a plane
 * distance into radians, a tangent and a starting azimuth pair. ProjectToRetina maps a plane point
 * to a polar angle from the gaze and leaves the point's azimuth as a cosine/sine pair in the
 * state. RetinaDotCentre turns that angle and pair into a pixel centre around (250, 250), so it
 * must be called after the projection that set the pair. PlotRetinaPoint draws the dot itself.
 */
#include "render/retinal_projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace pexolar {
namespace {

TEST(ProjectionStateTest, ElevationInRadiansIsRoundedToDouble) {
  // EXPECT_EQ is exact, so degrees must convert to the double nearest pi/2, pi and -pi/4, with no
  // drift.
  EXPECT_EQ(MakeProjectionState(90, 50).ElevationRad, 1.5707963267948966);
  EXPECT_EQ(MakeProjectionState(0, 50).ElevationRad, 0.0);
  EXPECT_EQ(MakeProjectionState(180, 50).ElevationRad, kPiD);
  EXPECT_EQ(MakeProjectionState(-45, 50).ElevationRad, -kPiD / 4);
}

// The double nearest pi/2 falls just short of pi/2, so its tangent is about 1.633e16 and not
// infinite.
TEST(ProjectionStateTest, TangentAtNinetyDegreesIsLargeButFinite) {
  const TProjectionState s = MakeProjectionState(90, 50);
  EXPECT_TRUE(std::isfinite(s.Constants.T));
  EXPECT_NEAR(static_cast<double>(s.Constants.T), 1.633e16, 0.001e16);
}

struct DotCase {
  const char* name;
  int32_t elevation, distance, x, y;
  bool hasDot;
  // Only checked when hasDot is true; the no-dot rows leave them 0.
  int px, py;  // dot centre
};

class ProjectionDotTest : public ::testing::TestWithParam<DotCase> {};

TEST_P(ProjectionDotTest, LandsWhereTheGeometrySays) {
  const DotCase& c = GetParam();
  TProjectionState state = MakeProjectionState(c.elevation, c.distance);
  const std::optional<double> phi = ProjectToRetina(state, c.x, c.y);
  ASSERT_EQ(phi.has_value(), c.hasDot);
  if (!phi) return;
  // Uses the azimuth pair ProjectToRetina just stored in state, not one from the case row.
  const TDotCentre dot = RetinaDotCentre(*phi, state.AzimuthCos, state.AzimuthSin);
  EXPECT_EQ(dot.px, c.px);
  EXPECT_EQ(dot.py, c.py);
}

// The centres match about 76 pixels per radian of polar angle, for example atan(2) = 1.107 rad
// gives 84 px, so x = 100 lands at 334. Plane +y draws upward, and a negative distance puts the
// point behind, at pi - atan(2) = 2.034 rad, which is 155 px, giving 405.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, ProjectionDotTest,
    ::testing::Values(DotCase{"e0_origin_on_the_gaze", 0, 50, 0, 0, true, 250, 250},
                      DotCase{"e0_right", 0, 50, 100, 0, true, 334, 250},
                      DotCase{"e0_plus_y_is_up", 0, 50, 0, 100, true, 250, 166},
                      DotCase{"e0_minus_y_is_down", 0, 50, 0, -100, true, 250, 334},
                      DotCase{"e45_line_of_sight", 45, 50, 0, 50, true, 250, 250},
                      DotCase{"e45_origin_below_gaze", 45, 50, 0, 0, true, 250, 310},
                      DotCase{"e45_behind_the_eye", 45, 50, 0, -100, true, 250, 394},
                      DotCase{"e90_row_zero_on_the_90_degree_circle", 90, 50, 0, 0, true, 250, 369},
                      DotCase{"e90_far_point_near_centre", 90, 50, 0, 100, true, 250, 285},
                      DotCase{"e90_behind", 90, 50, 0, -100, true, 250, 454},
                      DotCase{"negative_distance_behind", 0, -50, 100, 0, true, 405, 250},
                      DotCase{"distance0_e0_no_dot", 0, 0, 100, 7, false, 0, 0},
                      DotCase{"distance0_e30_row_zero_no_dot", 30, 0, 5, 0, false, 0, 0},
                      DotCase{"e180_mirrored_right_to_left", 180, 50, 100, 0, true, 166, 250},
                      DotCase{"e180_mirrored_up_to_down", 180, 50, 0, 100, true, 250, 334},
                      DotCase{"negative_elevation_looks_down", -45, 50, 0, -50, true, 250, 250}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ProjectToRetinaTest, PolarAnglesOfWorkedValues) {
  TProjectionState s = MakeProjectionState(0, 50);
  // At distance 50, the point 100 to the side is atan(100 / 50) from the gaze.
  EXPECT_NEAR(*ProjectToRetina(s, 100, 0), std::atan(2.0), 1e-15);
  s = MakeProjectionState(0, -50);
  EXPECT_NEAR(*ProjectToRetina(s, 100, 0), kPiD - std::atan(2.0), 1e-15);
  s = MakeProjectionState(45, 50);
  EXPECT_NEAR(*ProjectToRetina(s, 0, -100), 1.8925, 1e-4);
}

TEST(ProjectToRetinaTest, PointOnTheLineOfSightKeepsThePreviousPair) {
  TProjectionState s = MakeProjectionState(0, 50);
  // (3, -4) has length 5, so the stored pair becomes (0.6, -0.8).
  ASSERT_TRUE(ProjectToRetina(s, 3, -4));
  EXPECT_DOUBLE_EQ(s.AzimuthCos, 0.6);
  EXPECT_DOUBLE_EQ(s.AzimuthSin, -0.8);
  // The origin lies on the line of sight: its azimuth is undefined, so the pair from (3, -4) must
  // survive and phi is exactly 0.
  const std::optional<double> phi = ProjectToRetina(s, 0, 0);
  ASSERT_TRUE(phi);
  EXPECT_EQ(*phi, 0.0);
  EXPECT_DOUBLE_EQ(s.AzimuthCos, 0.6);
  EXPECT_DOUBLE_EQ(s.AzimuthSin, -0.8);
}

TEST(ProjectToRetinaTest, StraightBehindLandsOnTheOuterCircleAlongThePreviousPair) {
  TProjectionState s = MakeProjectionState(0, -50);
  ASSERT_TRUE(ProjectToRetina(s, 0, 7));  // straight up, behind the eye
  const std::optional<double> phi = ProjectToRetina(s, 0, 0);
  ASSERT_TRUE(phi);
  // Straight behind gives phi = pi, which is 76 * pi = 238.8 px, rounded to 239, along the pair
  // (0, 1) left by (0, 7), so the dot sits straight up.
  EXPECT_EQ(*phi, static_cast<double>(kPi));
  const TDotCentre dot = RetinaDotCentre(*phi, s.AzimuthCos, s.AzimuthSin);
  EXPECT_EQ(dot.px, 250);
  EXPECT_EQ(dot.py, 250 - 239);
}

TEST(ProjectToRetinaTest, FirstPointOfAPassOnTheLineOfSightBehindUsesTheStartPair) {
  TProjectionState s = MakeProjectionState(0, -50);
  // With no earlier point, the pair from MakeProjectionState points right, so the dot lands at 250
  // + 239 = 489.
  const std::optional<double> phi = ProjectToRetina(s, 0, 0);
  ASSERT_TRUE(phi);
  const TDotCentre dot = RetinaDotCentre(*phi, s.AzimuthCos, s.AzimuthSin);
  EXPECT_EQ(dot.px, 489);
  EXPECT_EQ(dot.py, 250);
}

TEST(ProjectToRetinaTest, PointNinetyDegreesAwayGetsNoDotButStillTurnsThePair) {
  TProjectionState s = MakeProjectionState(0, 0);
  // At distance 0 the point lies 90 degrees off the gaze: no dot, yet (0, 5) still sets the pair
  // to (0, 1).
  EXPECT_FALSE(ProjectToRetina(s, 0, 5));
  EXPECT_DOUBLE_EQ(s.AzimuthCos, 0.0);
  EXPECT_DOUBLE_EQ(s.AzimuthSin, 1.0);
}

TEST(ProjectToRetinaTest, SineSignFollowsTheTangentFormBeyondNinetyDegrees) {
  // At 120 degrees cos A < 0: y >= T*I decides the sign, not the sign of v.
  TProjectionState s = MakeProjectionState(120, 50);
  ASSERT_TRUE(ProjectToRetina(s, 0, 100));
  EXPECT_GT(s.AzimuthSin, 0.0);
  EXPECT_DOUBLE_EQ(s.AzimuthCos, 0.0);
}

TEST(ProjectToRetinaTest, ExtremeCoordinatesStayFinite) {
  // Includes INT32_MIN for elevation, distance and both coordinates; any phi must be finite, and
  // its dot must stay within 360 px across.
  for (int32_t e : {0, 1, 45, 89, 90, 180, -90, 2147483647, -2147483647 - 1}) {
    for (int32_t d : {50, -50, 2147483647, -2147483647 - 1}) {
      TProjectionState s = MakeProjectionState(e, d);
      for (int32_t v : {2147483647, -2147483647 - 1}) {
        const std::optional<double> phi = ProjectToRetina(s, v, v);
        if (phi) {
          EXPECT_TRUE(std::isfinite(*phi));
          const TDotCentre dot = RetinaDotCentre(*phi, s.AzimuthCos, s.AzimuthSin);
          EXPECT_LE(std::abs(dot.px - 250), 360);
        }
        EXPECT_LE(std::abs(s.AzimuthCos), 1.0);
      }
    }
  }
}

TEST(PlotRetinaPointTest, DrawsTwoByTwoDotLeftAndAboveTheCentrePoint) {
  TCanvas c;
  c.SetPenColor(clBlack);
  c.SetBrushColor(clBlack);
  // phi 0 with pair (1, 0) centres the dot on (250, 250). Exactly four pixels, 249 and 250 on each
  // axis, must turn black on the 500 by 500 canvas.
  PlotRetinaPoint(c, 0.0, 1.0, 0.0);
  int black = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) black += c.Pixel(x, y) == clBlack;
  EXPECT_EQ(black, 4);
  for (auto [x, y] : {std::pair{249, 249}, {250, 249}, {249, 250}, {250, 250}}) EXPECT_EQ(c.Pixel(x, y), clBlack);
}

}  // namespace
}  // namespace pexolar
