// The readout: pixel to direction and plane point, and the sample that drew a
// dot first, against a walk through the whole pass in drawing order.

#include "render/retina_readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "first_samples.h"
#include "param_changes.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;
using testing_support::FirstSamplesByWalking;

constexpr double kR = RetinaScale;
constexpr double kHalfPi = 1.5707963267948966;

TProjectionState StateAt(int32_t elevation, int32_t distance = 50) { return MakeProjectionState(elevation, distance); }

// --- pixel to plane -------------------------------------------------------

struct TPlaceCase {
  const char* name;
  int32_t elevation, distance;
  TPicturePoint place;
  std::optional<TPlanePointF> plane;  // nothing: the direction misses the plane
  double tolerance;
};

class PlanePointAtPlace : public testing::TestWithParam<TPlaceCase> {};

TEST_P(PlanePointAtPlace, FindsThePointAndProjectsBackOntoThePlace) {
  const TPlaceCase& c = GetParam();
  const TProjectionState state = StateAt(c.elevation, c.distance);
  const std::optional<TPlanePointF> found = PlanePointAt(state, c.place);
  ASSERT_EQ(found.has_value(), c.plane.has_value());
  if (!found) return;
  EXPECT_NEAR(found->x, c.plane->x, c.tolerance);
  EXPECT_NEAR(found->y, c.plane->y, c.tolerance);
  const std::optional<TPicturePoint> back = PicturePlaceOf(state, *found);
  ASSERT_TRUE(back.has_value());
  EXPECT_NEAR(back->x, c.place.x, 1e-6);
  EXPECT_NEAR(back->y, c.place.y, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlanePointAtPlace,
    testing::Values(
        TPlaceCase{"CentreAtElevation0", 0, 50, {250, 250}, TPlanePointF{0, 0}, 1e-9},
        TPlaceCase{"CentreAtElevation45", 45, 50, {250, 250}, TPlanePointF{0, 50}, 1e-9},
        // The gaze runs just short of parallel to the plane: it meets it very far away.
        TPlaceCase{"CentreAtElevation90", 90, 50, {250, 250}, TPlanePointF{0, 50 / std::cos(kHalfPi)}, 1e4},
        // Straight below the gaze on the 90-degree circle lies the plane's line y = -50.
        TPlaceCase{"OnThe90DegreeCircle", 45, 50, {250, 250 + kR * kHalfPi}, TPlanePointF{0, -50}, 1e-9},
        TPlaceCase{"RightOfTheCentre", 0, 50, {250 + kR * std::atan(2.0), 250}, TPlanePointF{100, 0}, 1e-9},
        TPlaceCase{"BehindTheEye", 45, 50, {250, 250 + kR * 1.8925468811915387}, TPlanePointF{0, -100}, 1e-6},
        TPlaceCase{"PlaneBehindTheEye", 0, -50, {250 + kR * (kPiD - std::atan(2.0)), 250}, TPlanePointF{100, 0}, 1e-9},
        TPlaceCase{"TurnedElevationMirrorsThePlane", 180, 50, {250 - kR * std::atan(2.0), 250}, TPlanePointF{100, 0}, 1e-9},
        TPlaceCase{"AboveTheHorizonMissesThePlane", 0, 50, {250, 100}, std::nullopt, 0},
        TPlaceCase{"EyeOnThePlaneMissesIt", 30, 0, {260, 260}, std::nullopt, 0}),
    [](const testing::TestParamInfo<TPlaceCase>& row) { return std::string(row.param.name); });

TEST(DirectionAt, GivesAngleFromTheGazeAndAzimuthInsideTheOuterCircleOnly) {
  const std::optional<TRetinaDirection> up = DirectionAt({250, 250 - kR});
  ASSERT_TRUE(up.has_value());
  EXPECT_NEAR(up->polarAngle, 1.0, 1e-12);
  EXPECT_NEAR(up->azimuth, kHalfPi, 1e-12);
  const std::optional<TRetinaDirection> left = DirectionAt({250 - kR * 3, 250});
  ASSERT_TRUE(left.has_value());
  EXPECT_NEAR(std::fabs(left->azimuth), kPiD, 1e-12);
  EXPECT_FALSE(DirectionAt({250 - kR * 3.2, 250}).has_value());
  EXPECT_FALSE(DirectionAt({2, 2}).has_value());
}

// The forward place agrees with the dot the pass draws, up to its rounding.
TEST(PicturePlaceOf, LiesWithinHalfAPixelOfTheDrawnDotCentre) {
  for (int32_t elevation : {0, 30, 90, 120}) {
    TProjectionState state = StateAt(elevation);
    for (int32_t x = -300; x <= 300; x += 37) {
      for (int32_t y = -300; y <= 300; y += 41) {
        const std::optional<double> phi = ProjectToRetina(state, x, y);
        const std::optional<TPicturePoint> place = PicturePlaceOf(state, {double(x), double(y)});
        ASSERT_EQ(phi.has_value(), place.has_value());
        if (!phi) continue;
        const TDotCentre dot = RetinaDotCentre(*phi, state.AzimuthCos, state.AzimuthSin);
        EXPECT_LE(std::fabs(place->x - dot.px), 0.5 + 1e-9) << elevation << " " << x << " " << y;
        EXPECT_LE(std::fabs(place->y - dot.py), 0.5 + 1e-9) << elevation << " " << x << " " << y;
      }
    }
  }
}

// --- which sample drew a dot ----------------------------------------------

struct TPassCase {
  const char* name;
  TDrawParams params;
};

class FirstDotAt : public testing::TestWithParam<TPassCase> {};

// Every pixel a dot covers, and a grid of others, agree with the walk.
TEST_P(FirstDotAt, AgreesWithTheWalkInDrawingOrder) {
  const TDrawParams& p = GetParam().params;
  const auto first = FirstSamplesByWalking(p);
  const TRetinaReadout readout(p);
  int checked = 0;
  for (int row = 0; row < 500; ++row) {
    for (int column = 0; column < 500; ++column) {
      const auto expected = first.find({column, row});
      if (expected == first.end() && (row % 9 != 0 || column % 9 != 0)) continue;
      const TDotFinding found = readout.FirstDotAt(column, row);
      ++checked;
      if (expected == first.end()) {
        ASSERT_EQ(found.kind, TDotFinding::TKind::NoDot) << column << "," << row;
        continue;
      }
      ASSERT_EQ(found.kind, TDotFinding::TKind::Dot) << column << "," << row;
      ASSERT_EQ(found.sample, expected->second) << column << "," << row;
      const std::optional<TDotCentre> dot = readout.DotOf(found.sample);
      ASSERT_TRUE(dot.has_value());
      EXPECT_TRUE((dot->px == column || dot->px == column + 1) && (dot->py == row || dot->py == row + 1));
    }
  }
  EXPECT_GT(checked, 3000);
}

TDrawParams AllFour(int32_t elevation, int32_t distance) {
  return DefaultsWith({{&TDrawParams::ElevationDeg, elevation}, {&TDrawParams::PlaneDistance, distance},
                       {&TDrawParams::XNumber, 4}, {&TDrawParams::YNumber, 4}, {&TDrawParams::MoveX, 60},
                       {&TDrawParams::MoveY, 60}, {&TDrawParams::Slant1Number, 2}, {&TDrawParams::Slant1SlopeDen, 3},
                       {&TDrawParams::Slant1MoveX, 150}, {&TDrawParams::Slant2Number, 1}, {&TDrawParams::Slant2SlopeNum, -2},
                       {&TDrawParams::Slant2MoveX, 150}});
}

INSTANTIATE_TEST_SUITE_P(
    Passes, FirstDotAt,
    testing::Values(
        TPassCase{"Default", DefaultDrawParams()}, TPassCase{"AllFourAt30", AllFour(30, 50)},
        TPassCase{"AllFourAt90", AllFour(90, 50)},
        // The origin lies straight behind the eye and takes the pair before it.
        TPassCase{"PlaneBehindTheEye", AllFour(0, -20)}, TPassCase{"TurnedElevation", AllFour(135, 40)},
        TPassCase{"NearThePlane", AllFour(20, 2)},
        TPassCase{"CoincidingLines", DefaultsWith({{&TDrawParams::XInterval, 0}, {&TDrawParams::YInterval, -7},
                                                   {&TDrawParams::MoveX, 3000}, {&TDrawParams::ElevationDeg, 10}})},
        // Lines far out and long: their far samples crowd at the horizon.
        TPassCase{"FarAndLongLines", DefaultsWith({{&TDrawParams::ElevationDeg, 60}, {&TDrawParams::XInterval, 100000},
                                                   {&TDrawParams::XNumber, 3}, {&TDrawParams::MoveY, 30000},
                                                   {&TDrawParams::YInterval, -333}, {&TDrawParams::YNumber, 2},
                                                   {&TDrawParams::MoveX, 30000}, {&TDrawParams::Slant1Number, 1},
                                                   {&TDrawParams::Slant1SlopeNum, 7}, {&TDrawParams::Slant1SlopeDen, -5},
                                                   {&TDrawParams::Slant1Interval, 5000}, {&TDrawParams::Slant1MoveX, 20000}})},
        // Every whole point of a square: a dot's pixels are shared by many samples.
        TPassCase{"DenseGrid", DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XInterval, 1},
                                             {&TDrawParams::YInterval, 1}, {&TDrawParams::XNumber, 200},
                                             {&TDrawParams::YNumber, 200}, {&TDrawParams::MoveX, 200},
                                             {&TDrawParams::MoveY, 200}})},
        TPassCase{"SecondSlopeFails", DefaultsWith({{&TDrawParams::Slant1Number, 1}, {&TDrawParams::Slant2Number, 1},
                                                    {&TDrawParams::Slant2SlopeDen, 0}})}),
    [](const testing::TestParamInfo<TPassCase>& row) { return std::string(row.param.name); });

// One dot of each family, named by its line and sample; the plane point read
// at the dot's pixel projects back onto that pixel and lies near the sample.
TEST(FirstDotAt, NamesTheLineAndSampleOfADotOfEachFamily) {
  const TDrawParams p = AllFour(30, 50);
  const TRetinaReadout readout(p);
  const TSampleId samples[] = {
      {TFamilyId::YParallel, -4, 60, -40, 60},
      {TFamilyId::XParallel, 4, 60, 60, 40},
      {TFamilyId::Slant1, -2, -150, -150, -90},  // y = -150/3 - 40
      {TFamilyId::Slant2, 1, -150, -150, 320},   // y = 300 + 20
  };
  for (const TSampleId& s : samples) {
    SCOPED_TRACE(static_cast<int>(s.family));
    const std::optional<TDotCentre> dot = readout.DotOf(s);
    ASSERT_TRUE(dot.has_value());
    const TDotFinding found = readout.FirstDotAt(dot->px - 1, dot->py - 1);
    ASSERT_EQ(found.kind, TDotFinding::TKind::Dot);
    EXPECT_EQ(found.sample, s);
    const TPicturePoint pixel{dot->px - 0.5, dot->py - 0.5};
    const std::optional<TPlanePointF> plane = PlanePointAt(readout.State(), pixel);
    ASSERT_TRUE(plane.has_value());
    const std::optional<TPicturePoint> back = PicturePlaceOf(readout.State(), *plane);
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->x, pixel.x, 1e-6);
    EXPECT_NEAR(back->y, pixel.y, 1e-6);
    // The sample itself lies within a pixel of there.
    const std::optional<TPicturePoint> sampleAt = PicturePlaceOf(readout.State(), {double(s.x), double(s.y)});
    ASSERT_TRUE(sampleAt.has_value());
    EXPECT_LE(std::fabs(sampleAt->x - pixel.x), 1.0);
    EXPECT_LE(std::fabs(sampleAt->y - pixel.y), 1.0);
    EXPECT_LT(std::hypot(plane->x - s.x, plane->y - s.y), 0.1 * std::hypot(s.x, s.y, 50));
  }
}

TEST(FirstDotAt, FindsNothingAwayFromTheLinesAndOutsideThePicture) {
  const TRetinaReadout readout(DefaultDrawParams());
  EXPECT_EQ(readout.FirstDotAt(60, 60).kind, TDotFinding::TKind::NoDot);
  EXPECT_EQ(readout.FirstDotAt(-1, 250).kind, TDotFinding::TKind::NoDot);
  EXPECT_EQ(readout.FirstDotAt(250, 500).kind, TDotFinding::TKind::NoDot);
}

// Dense and giant families: found on demand, with the same answer as a
// brute-force walk would give at spots that are easy to reason about.
TEST(FirstDotAt, HandlesDenseAndGiantFamilies) {
  const TDrawParams dense =
      DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XInterval, 1}, {&TDrawParams::YInterval, 1},
                    {&TDrawParams::XNumber, 2000}, {&TDrawParams::YNumber, 2000}, {&TDrawParams::MoveX, 2000},
                    {&TDrawParams::MoveY, 2000}});
  const TRetinaReadout readout(dense);
  // The gaze meets the plane at (0, 50 tan 30) = (0, 28.87): the dot right of
  // the centre belongs to the y-parallel line through x = 0 or 1, drawn from
  // the top down, so its first sample is the one nearest y = 29 from above.
  const TDotFinding centre = readout.FirstDotAt(250, 249);
  ASSERT_EQ(centre.kind, TDotFinding::TKind::Dot);
  EXPECT_EQ(centre.sample.family, TFamilyId::YParallel);
  EXPECT_LE(std::abs(centre.sample.x), 1);
  EXPECT_NEAR(centre.sample.y, 29, 2);

  // 2^32 lines of one sample each: searched where the pixel's directions meet
  // the plane in a small patch, but not near the horizon, where they meet it
  // in an unbounded one.
  const TDrawParams giant = DefaultsWith({{&TDrawParams::XNumber, 2147483647}, {&TDrawParams::MoveY, 0},
                                          {&TDrawParams::XInterval, 1}, {&TDrawParams::YNumber, 0}});
  const TRetinaReadout giantReadout(giant);
  const TDotFinding near = giantReadout.FirstDotAt(300, 249);
  ASSERT_EQ(near.kind, TDotFinding::TKind::Dot);
  EXPECT_EQ(near.sample.family, TFamilyId::YParallel);
  EXPECT_EQ(near.sample.y, 0);
  const std::optional<TDotCentre> nearDot = giantReadout.DotOf(near.sample);
  ASSERT_TRUE(nearDot.has_value());
  EXPECT_TRUE(nearDot->px == 300 || nearDot->px == 301);
  EXPECT_EQ(giantReadout.FirstDotAt(369, 249).kind, TDotFinding::TKind::Untraced);
}

TEST(LineDots, FollowTheLineInDrawingOrderOneDotEach) {
  const TRetinaReadout readout(DefaultDrawParams());
  const std::vector<TDotCentre> dots = readout.LineDots(TFamilyId::YParallel, 0);
  ASSERT_FALSE(dots.empty());
  EXPECT_EQ(dots.front().px, 250);  // x = 0: straight up the middle
  EXPECT_LT(dots.front().py, dots.back().py);  // drawn from y = 100 down
  for (size_t i = 1; i < dots.size(); ++i) {
    EXPECT_FALSE(dots[i].px == dots[i - 1].px && dots[i].py == dots[i - 1].py);
    EXPECT_EQ(dots[i].px, 250);
  }
  // A line of four billion samples still comes as a connected trail.
  const TDrawParams longLine = DefaultsWith({{&TDrawParams::XNumber, 1}, {&TDrawParams::MoveY, 2147483647}});
  const std::vector<TDotCentre> trail = TRetinaReadout(longLine).LineDots(TFamilyId::YParallel, 1);
  ASSERT_GT(trail.size(), 100u);
  for (size_t i = 1; i < trail.size(); ++i) {
    EXPECT_LE(std::abs(trail[i].px - trail[i - 1].px), 2);
    EXPECT_LE(std::abs(trail[i].py - trail[i - 1].py), 2);
  }
  EXPECT_TRUE(readout.LineDots(TFamilyId::Slant1, 0).empty());  // switched off
}

}  // namespace
}  // namespace pexolar

namespace pexolar {
namespace {

TEST(NearestLine, PicksTheClosestDrawnLineWithinReachAlongItsLength) {
  const TRetinaReadout readout(AllFour(30, 50));
  const auto at = [&](double x, double y, double reach) { return readout.NearestLine({x, y}, reach); };
  EXPECT_EQ(at(-39.6, 55, 1), (TLineId{TFamilyId::YParallel, -4}));  // x = -40
  EXPECT_EQ(at(57, 30.5, 1), (TLineId{TFamilyId::XParallel, 3}));    // y = 30, between the y-parallel lines
  EXPECT_FALSE(at(45, 45, 1).has_value());                            // among the grid's holes
  EXPECT_FALSE(at(-40, 65, 1).has_value());                           // beyond move y = 60
  // Slanted: y = x/3 + 20 j, measured square to the line.
  EXPECT_EQ(at(120, 40 + 20 + 0.5, 1), (TLineId{TFamilyId::Slant1, 1}));
  EXPECT_EQ(at(-100, 200 + 20 + 0.3, 1), (TLineId{TFamilyId::Slant2, 1}));  // y = -2x + 20
  EXPECT_FALSE(at(160, 160.0 / 3, 1).has_value());                              // beyond move x = 150
  // A family whose slope cannot be formed drew nothing, nor did the one after it.
  const TRetinaReadout failed(DefaultsWith({{&TDrawParams::Slant1Number, 1}, {&TDrawParams::Slant1SlopeDen, 0},
                                            {&TDrawParams::Slant2Number, 1}}));
  EXPECT_EQ(failed.DrawnFamilies(), 2);
  EXPECT_FALSE(failed.NearestLine({500, 500}, 1).has_value());
  EXPECT_FALSE(failed.NearestLine({500, -500}, 1).has_value());
}

}  // namespace
}  // namespace pexolar
