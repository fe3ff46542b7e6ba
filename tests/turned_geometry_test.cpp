// The geometry and the readout of a turned gaze, checked against the turned
// projection that places the dots: samples on their lines' traced curves,
// far samples at their family's vanishing points, the horizon through the
// vanishing points, the inverse projection back onto the plane point, and
// the readout naming the sample whose dot covers a pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "curve_places.h"
#include "first_dot_check.h"
#include "geometry_checks.h"
#include "param_changes.h"
#include "random_params.h"
#include "render/dot_count.h"
#include "render/plane_geometry.h"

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

// A parameter set with the turn it is seen in.
struct TTurnedSet {
  TDrawParams params;
  TPictureLayout layout;
};

std::string Describe(const TTurnedSet& s) {
  const TDrawParams& p = s.params;
  return "elevation " + std::to_string(p.ElevationDeg) + ", distance " + std::to_string(p.PlaneDistance) + ", yaw " +
         std::to_string(s.layout.turn.yawDeg) + ", roll " + std::to_string(s.layout.turn.rollDeg) + ", slopes " +
         std::to_string(p.Slant1SlopeNum) + "/" + std::to_string(p.Slant1SlopeDen) + " and " +
         std::to_string(p.Slant2SlopeNum) + "/" + std::to_string(p.Slant2SlopeDen);
}

// Random small families of every kind, elevations across -180..180 (the
// right angles among them), distances including 0 and negative ones, and
// random turns: some of yaw or roll alone, some by a right angle.
std::vector<TTurnedSet> RandomTurnedSets(int count, int32_t halfLength, uint32_t seed) {
  std::mt19937 random(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<TTurnedSet> sets;
  const int fixedElevations[] = {0, 30, 90, -90, 180, 120, 45, -30};
  const TGazeTurn fixedTurns[] = {{90, 0}, {0, 90}, {180, 0}, {-90, 45}, {30, 0}, {0, -30}, {135, 180}, {45, 20}};
  for (int i = 0; i < count; ++i) {
    TTurnedSet s{DefaultsWith({}), {}};
    TDrawParams& p = s.params;
    p.ElevationDeg = i < 8 ? fixedElevations[i] : pick(-180, 180);
    const int distances[] = {50, 0, -50, 1, -1, pick(-1000, 1000)};
    p.PlaneDistance = distances[i % 6];
    SetSmallRandomFamilies(p, pick, halfLength);
    s.layout.turn = i < 8 ? fixedTurns[i] : TGazeTurn{i % 4 == 1 ? 0 : pick(-180, 180), i % 4 == 2 ? 0 : pick(-180, 180)};
    if (s.layout.turn.IsStraight()) s.layout.turn.yawDeg = 11;
    sets.push_back(s);
  }
  return sets;
}


TEST(TurnedGeometry, EverySampleOfEveryLineLiesOnItsTracedCurve) {
  for (const TTurnedSet& set : RandomTurnedSets(40, 120, 20261218)) {
    SCOPED_TRACE(Describe(set));
    const TPlaneGeometry geometry(set.params, set.layout);
    ASSERT_TRUE(geometry.Readout().State().Turn.has_value());
    ASSERT_NO_FATAL_FAILURE(ExpectEverySampleOnItsCurves(geometry, set.params));
  }
}

TEST(TurnedGeometry, SamplesFarAlongAFamilyRunIntoItsVanishingPoints) {
  for (const TTurnedSet& set : RandomTurnedSets(80, 10, 7)) {
    SCOPED_TRACE(Describe(set));
    ASSERT_NO_FATAL_FAILURE(ExpectFarSamplesAtTheVanishingPoints(TPlaneGeometry(set.params, set.layout)));
  }
}

TEST(TurnedGeometry, TheHorizonHoldsEveryVanishingPoint) {
  for (const TTurnedSet& set : RandomTurnedSets(80, 10, 99)) {
    SCOPED_TRACE(Describe(set));
    const TPlaneGeometry geometry(set.params, set.layout);
    const TPictureCurve& horizon = geometry.Horizon();
    for (const TFamilyGeometry& g : geometry.Families())
      for (const std::optional<TVanishingPoint>& vp : {g.toward, g.away})
        if (vp) {
          EXPECT_TRUE(OnCurve(horizon, vp->place)) << DistanceToCurve(horizon, vp->place);
        }
  }
}

// Turning the head right by a right angle at elevation 30: the lines along
// the plane's y axis run off to the left on the 90-degree circle, and those
// along its x axis meet 60 degrees above the centre, where the y axis's did
// with the head straight. A roll turns the picture about the centre.
TEST(TurnedGeometry, VanishingPointsTurnWithTheGaze) {
  const TDrawParams p = DefaultsWith({{&TDrawParams::ElevationDeg, 30}});
  TPictureLayout yawed;
  yawed.turn = {90, 0};
  const TPlaneGeometry right(p, yawed);
  const TFamilyGeometry& y = right.Families()[0];
  const TFamilyGeometry& x = right.Families()[1];
  ASSERT_TRUE(y.toward && x.toward && x.away);
  EXPECT_NEAR(y.toward->place.x, 250 - RetinaScale * M_PI / 2, 1e-9);
  EXPECT_NEAR(y.toward->place.y, 250, 1e-9);
  EXPECT_NEAR(x.toward->place.x, 250, 1e-9);
  EXPECT_NEAR(x.toward->place.y, 250 - RetinaScale * M_PI / 3, 1e-9);
  EXPECT_NEAR(x.away->angleDeg, 120, 1e-9);

  TPictureLayout rolled;
  rolled.turn = {0, 90};
  const TPlaneGeometry straight(p), tilted(p, rolled);
  for (int fi = 0; fi < 2; ++fi) {
    const TVanishingPoint& a = *straight.Families()[static_cast<size_t>(fi)].toward;
    const TVanishingPoint& b = *tilted.Families()[static_cast<size_t>(fi)].toward;
    // Anticlockwise by a right angle: right becomes up, up becomes left.
    EXPECT_NEAR(b.place.x - 250, a.place.y - 250, 1e-9) << fi;
    EXPECT_NEAR(b.place.y - 250, 250 - a.place.x, 1e-9) << fi;
    EXPECT_NEAR(b.angleDeg, a.angleDeg, 1e-9) << fi;
  }
}

// The inverse projection: a plane point's place in the picture reads back
// as that plane point, in every layout, and lies where the dot is drawn.
TEST(TurnedReadout, PlanePointAtUndoesPicturePlaceOf) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> coordinate(-300, 300), angle(-180, 180);
  for (const TTurnedSet& set : RandomTurnedSets(60, 10, 31)) {
    if (set.params.PlaneDistance == 0) continue;  // the plane holds the eye: no point is seen on it
    SCOPED_TRACE(Describe(set));
    for (const TProjection projection : {TProjection::Equidistant, TProjection::Stereographic}) {
      TPictureLayout layout = set.layout;
      layout.projection = projection;
      const TRetinaReadout readout(set.params, layout);
      for (int i = 0; i < 20; ++i) {
        const TPlanePointF point{static_cast<double>(coordinate(random)), static_cast<double>(coordinate(random))};
        const std::optional<TPicturePoint> place = PicturePlaceOf(readout.State(), point, layout);
        if (!place) continue;
        if (projection == TProjection::Equidistant) {
          if (const std::optional<TPicturePoint> dot = DotPlace(readout.State(), static_cast<int32_t>(point.x),
                                                                static_cast<int32_t>(point.y))) {
            EXPECT_LE(Gap(*dot, *place), 1e-6);
          }
        }
        // Far behind the eye a place stands for a cone of directions too narrow to tell.
        if (Gap(*place, {layout.Centre() * 1.0, layout.Centre() * 1.0}) > RetinaScale * (M_PI - 0.01)) continue;
        const std::optional<TPlanePointF> back = PlanePointAt(readout.State(), *place, layout);
        ASSERT_TRUE(back.has_value()) << point.x << ", " << point.y;
        const double scale = std::hypot(point.x, point.y) + std::abs(set.params.PlaneDistance);
        EXPECT_NEAR(back->x, point.x, 1e-6 * scale) << point.y;
        EXPECT_NEAR(back->y, point.y, 1e-6 * scale) << point.x;
      }
    }
  }
}

// Every pixel a dot covers names the first sample in drawing order whose
// dot covers it, and a grid of other pixels none.
TEST(TurnedReadout, FirstDotAtNamesTheSampleTheWalkDrewThere) {
  for (const TTurnedSet& set : RandomTurnedSets(24, 60, 2026)) {
    SCOPED_TRACE(Describe(set));
    testing_support::ExpectFirstDotsAsWalked(set.params, set.layout);
    if (HasFailure()) return;
  }
}

// At elevation 0 the origin lies on the line of sight whatever the turn,
// and keeps the azimuth pair of the last sample drawn before it off the
// line of sight: with lines of the one sample (0, 0), that is a sample of
// the family before. The readout gives every sample the pass's dot.
TEST(TurnedReadout, ASampleOnTheLineOfSightKeepsThePairBeforeIt) {
  for (const TGazeTurn turn : {TGazeTurn{0, 30}, TGazeTurn{40, -70}})
    for (const int32_t moveX : {0, 2}) {
      TPictureLayout layout;
      layout.turn = turn;
      const TDrawParams p = DefaultsWith({{&TDrawParams::ElevationDeg, 0}, {&TDrawParams::PlaneDistance, -20},
                                          {&TDrawParams::XNumber, 1}, {&TDrawParams::MoveY, 3}, {&TDrawParams::YNumber, 1},
                                          {&TDrawParams::YInterval, 0}, {&TDrawParams::MoveX, moveX}});
      SCOPED_TRACE("yaw " + std::to_string(turn.yawDeg) + ", roll " + std::to_string(turn.rollDeg) + ", move-x " +
                   std::to_string(moveX));
      const TRetinaReadout readout(p, layout);
      TProjectionState walk = readout.State();
      int onSight = 0;
      for (int fi = 0; fi < 2; ++fi) {
        const TLineFamily& f = readout.Families()[static_cast<size_t>(fi)];
        for (int64_t line = f.FirstLine(); line <= f.LastLine(); ++line)
          for (int64_t t = 0; t < static_cast<int64_t>(f.SampleCount()); ++t) {
            const TPlanePoint s = f.At(line, t);
            onSight += s.x == 0 && s.y == 0;
            const std::optional<double> phi = ProjectToRetina(walk, s.x, s.y);
            ASSERT_TRUE(phi.has_value());
            const std::optional<TDotCentre> expected = RetinaDotCentreIn(layout, *phi, walk.AzimuthCos, walk.AzimuthSin);
            const std::optional<TDotCentre> dot = readout.DotOf(f.Sample(line, f.AlongAt(t)));
            ASSERT_TRUE(dot && expected);
            EXPECT_EQ(dot->px, expected->px) << fi << " " << s.x << "," << s.y;
            EXPECT_EQ(dot->py, expected->py) << fi << " " << s.x << "," << s.y;
          }
      }
      EXPECT_EQ(onSight, 4);
    }
}

// A roll alone turns the picture, not the depths: the same samples get no
// dot as with the head straight. A yaw changes which ones.
TEST(TurnedReadout, DotCountsFollowTheTurn) {
  const TDrawParams eyeOnPlane = DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::PlaneDistance, 0}});
  TPictureLayout rolled;
  rolled.turn = {0, 25};
  const TDotCount straight = CountDots(TRetinaReadout(eyeOnPlane));
  const TDotCount turned = CountDots(TRetinaReadout(eyeOnPlane, rolled));
  ASSERT_TRUE(straight.dots && turned.dots);
  EXPECT_EQ(CountDigits(turned.samples), CountDigits(straight.samples));
  EXPECT_EQ(CountDigits(*turned.dots), CountDigits(*straight.dots));
  // Yawed by a right angle the depth of (x, y) is (x sin Y + y cos Y) sin A,
  // and cos Y, taken from the double nearest to pi/2, is 6e-17, not 0: only
  // the origin, a sample of line 0 of each axis family, lies at 90 degrees
  // (with the head straight, the whole line y = 0 and a sample of every
  // line x = c do).
  TPictureLayout yawed;
  yawed.turn = {90, 0};
  const TDotCount side = CountDots(TRetinaReadout(eyeOnPlane, yawed));
  ASSERT_TRUE(side.dots);
  EXPECT_EQ(CountDigits(*side.dots), CountDigits(side.samples - 2));
  EXPECT_EQ(CountDigits(*straight.dots), CountDigits(straight.samples - 201 - 21));
}

}  // namespace
}  // namespace pexolar
