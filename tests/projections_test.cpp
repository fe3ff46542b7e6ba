// The projections a picture can be drawn in other than the equidistant one:
// the readout reads each backwards, the first dot under a pixel is found in
// each, and the gnomonic picture shows straight lines straight.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "first_dot_check.h"
#include "param_changes.h"
#include "render/picture_layout.h"
#include "render/plane_geometry.h"
#include "render/retina_readout.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;
using testing_support::ExpectFirstDotsAsWalked;

constexpr TProjection kOthers[] = {TProjection::Gnomonic, TProjection::Stereographic, TProjection::EqualArea,
                                   TProjection::Orthographic};

std::string NameOf(const TPictureLayout& layout) {
  return std::string(ProjectionName(layout.projection)) + " " + std::to_string(layout.size);
}

TDrawParams AllFour(int32_t elevation, int32_t distance) {
  return DefaultsWith({{&TDrawParams::ElevationDeg, elevation}, {&TDrawParams::PlaneDistance, distance},
                       {&TDrawParams::XNumber, 4}, {&TDrawParams::YNumber, 4}, {&TDrawParams::MoveX, 60},
                       {&TDrawParams::MoveY, 60}, {&TDrawParams::Slant1Number, 2}, {&TDrawParams::Slant1SlopeDen, 3},
                       {&TDrawParams::Slant1MoveX, 150}, {&TDrawParams::Slant2Number, 1}, {&TDrawParams::Slant2SlopeNum, -2},
                       {&TDrawParams::Slant2MoveX, 150}});
}

// --- the readout, backwards and forwards ------------------------------------

// A plane point's place, read back, is the point again; the direction shown
// there is the point's angle from the gaze; and the dot drawn for the point
// lies within half a pixel of the place in x and in y.
TEST(ProjectionReadout, PlacesReadBackToTheirPlanePointsAndDirections) {
  for (const TProjection projection : kOthers)
    for (const int size : {500, 800}) {
      const TPictureLayout layout{size, projection};
      SCOPED_TRACE(NameOf(layout));
      int checked = 0;
      for (const int32_t elevation : {0, 30, 60, 90})
        for (const int32_t distance : {50, 7, -30}) {
          const TProjectionState state = MakeProjectionState(elevation, distance);
          for (const int32_t x : {-200, -35, 0, 12, 90})
            for (const int32_t y : {-400, -40, -3, 0, 18, 150, 900}) {
              // Straight behind the eye the place depends on the point before.
              if (x == 0 && y == 0 && distance < 0) continue;
              const TPlanePointF point{static_cast<double>(x), static_cast<double>(y)};
              TProjectionState s = state;
              const std::optional<double> phi = ProjectToRetina(s, x, y);
              const std::optional<TPicturePoint> place = PicturePlaceOf(state, point, layout);
              const std::optional<long double> shown = phi ? ProjectedRadius(projection, *phi) : std::nullopt;
              // Far off the picture a flat projection stretches a rounding of
              // the angle over whole pixels, and past its edge over all of them.
              if (shown && *shown * layout.PixelsPerRadian() > 4 * size) continue;
              // A rounding from the edge of what the projection shows, a
              // direction may fall either side of it.
              const double edge = projection == TProjection::Orthographic ? kPiD / 2 : kPiD;
              if (phi && std::fabs(*phi - edge) < 1e-9) continue;
              if (place && std::hypot(place->x - layout.Centre(), place->y - layout.Centre()) > 4 * size) continue;
              ASSERT_EQ(place.has_value(), shown.has_value()) << x << ", " << y;
              if (!place) continue;
              SCOPED_TRACE(::testing::Message() << "elevation " << elevation << ", distance " << distance << ", point ("
                                                << x << ", " << y << ")");
              const std::optional<TRetinaDirection> direction = DirectionAt(*place, layout);
              ASSERT_TRUE(direction);
              EXPECT_NEAR(direction->polarAngle, *phi, 1e-7);  // the inverse of sin loses digits at a rim
              const std::optional<TDotCentre> dot = RetinaDotCentreIn(layout, *phi, s.AzimuthCos, s.AzimuthSin);
              ASSERT_TRUE(dot);
              EXPECT_LE(std::fabs(dot->px - place->x), 0.5 + 1e-6);
              EXPECT_LE(std::fabs(dot->py - place->y), 0.5 + 1e-6);
              const std::optional<TPlanePointF> back = PlanePointAt(state, *place, layout);
              ASSERT_TRUE(back);
              const double tolerance = 1e-6 * (std::hypot(x, y) + std::abs(distance));
              EXPECT_NEAR(back->x, x, tolerance);
              EXPECT_NEAR(back->y, y, tolerance);
              ++checked;
            }
        }
      EXPECT_GT(checked, 100);
    }
}

// Beyond the rim of the equal-area and orthographic pictures no direction
// is shown; the flat projections show one at every place.
TEST(ProjectionReadout, OnlyTheDiscProjectionsHaveARim) {
  const TPicturePoint corner{1, 1};
  EXPECT_FALSE(DirectionAt(corner, {500, TProjection::EqualArea}));
  EXPECT_FALSE(DirectionAt({250, 250 - 77}, {500, TProjection::Orthographic}));
  const std::optional<TRetinaDirection> rim = DirectionAt({250, 250 - 76}, {500, TProjection::Orthographic});
  ASSERT_TRUE(rim);
  EXPECT_NEAR(rim->polarAngle, kPiD / 2, 1e-12);
  for (const TProjection p : {TProjection::Gnomonic, TProjection::Stereographic}) {
    const std::optional<TRetinaDirection> far = DirectionAt(corner, {500, p});
    ASSERT_TRUE(far);
    EXPECT_LT(far->polarAngle, p == TProjection::Gnomonic ? kPiD / 2 : kPiD);
  }
}

// Every pixel a dot covers, and a grid of others, name the sample the walk
// found first, in every projection and at other sizes: the search around a
// pixel holds every direction whose dot can reach it however the layout
// stretches the picture.
TEST(ProjectionReadout, FirstDotAtAgreesWithTheWalkInEveryLayout) {
  int dots = 0;  // the plane behind the eye at elevation 0 shows nothing in front: counted over all cases
  std::vector<TPictureLayout> layouts{{1000, TProjection::Equidistant}, {311, TProjection::Equidistant},
                                      {700, TProjection::Gnomonic}};
  for (const TProjection projection : kOthers) layouts.push_back({500, projection});
  for (const TPictureLayout& layout : layouts)
    for (const TDrawParams& p : {AllFour(30, 50), AllFour(0, -20), AllFour(135, 40), AllFour(75, 3)}) {
      SCOPED_TRACE(NameOf(layout) + ", elevation " + std::to_string(p.ElevationDeg) + ", distance " +
                   std::to_string(p.PlaneDistance));
      dots += ExpectFirstDotsAsWalked(p, layout);
      if (HasFailure()) return;
    }
  EXPECT_GT(dots, 10000);
}

// --- straight lines stay straight in the gnomonic picture -------------------

// The distance of p from the straight line through a and b.
double OffLine(TPicturePoint p, TPicturePoint a, TPicturePoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
}

// The samples of an axis-parallel line in front of the eye land on one
// straight line, exactly placed to within a thousandth of a pixel, and
// their dots within the half-pixel diagonal of rounding.
TEST(GnomonicPicture, TheSamplesOfALineAreCollinear) {
  const TPictureLayout layout{500, TProjection::Gnomonic};
  int lines = 0;
  for (const int32_t elevation : {15, 30, 60})
    for (const int32_t distance : {50, 8}) {
      const TProjectionState state = MakeProjectionState(elevation, distance);
      for (const bool alongY : {true, false})
        for (const int32_t c : {-120, -30, 0, 45}) {
          std::vector<TPicturePoint> places;
          std::vector<TDotCentre> dots;
          for (int32_t t = -400; t <= 400; t += 5) {
            const int32_t x = alongY ? c : t, y = alongY ? t : c;
            TProjectionState s = state;
            const std::optional<double> phi = ProjectToRetina(s, x, y);
            const std::optional<TPicturePoint> place =
                PicturePlaceOf(state, {static_cast<double>(x), static_cast<double>(y)}, layout);
            if (!phi || !place || std::hypot(place->x - 250, place->y - 250) > 1000) continue;
            places.push_back(*place);
            dots.push_back(*RetinaDotCentreIn(layout, *phi, s.AzimuthCos, s.AzimuthSin));
          }
          if (places.size() < 10) continue;
          SCOPED_TRACE(::testing::Message() << "elevation " << elevation << ", distance " << distance
                                            << (alongY ? ", x = " : ", y = ") << c);
          const TPicturePoint a = places.front(), b = places.back();
          for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_LT(OffLine(places[i], a, b), 1e-3);
            EXPECT_LE(OffLine({static_cast<double>(dots[i].px), static_cast<double>(dots[i].py)}, a, b),
                      std::sqrt(0.5) + 1e-3);
          }
          ++lines;
        }
    }
  EXPECT_GT(lines, 30);
}

// The overlay's whole lines and horizon are straight in the gnomonic
// picture, in every family; in the equidistant one they bend.
TEST(GnomonicPicture, WholeLinesAndTheHorizonAreStraight) {
  const TDrawParams p = AllFour(30, 50);
  const TPlaneGeometry flat(p, {500, TProjection::Gnomonic}), sphere(p);
  // How far a curve strays from the line through its first point and its
  // point farthest from that one (a closed curve too has two such points).
  auto bend = [](const TPictureCurve& curve) {
    double most = 0;
    for (const TPolyline& piece : curve) {
      const TPicturePoint a = piece.front();
      TPicturePoint b = a;
      for (const TPicturePoint& q : piece)
        if (std::hypot(q.x - a.x, q.y - a.y) > std::hypot(b.x - a.x, b.y - a.y)) b = q;
      for (const TPicturePoint& q : piece) most = std::max(most, OffLine(q, a, b));
    }
    return most;
  };
  EXPECT_EQ(flat.Horizon().size(), 1u);
  EXPECT_LT(bend(flat.Horizon()), 1e-3);
  EXPECT_GT(bend(sphere.Horizon()), 10);
  for (const TFamilyGeometry& g : flat.Families()) {
    SCOPED_TRACE(static_cast<int>(g.id));
    for (const int64_t line : {int64_t{-1}, int64_t{0}, int64_t{1}}) {
      const TPictureCurve image = flat.LineImage(g.id, line, TLineStretch::Whole);
      ASSERT_FALSE(image.empty());
      EXPECT_LT(bend(image), 1e-3);
      // (The line x = 0 runs through the gaze: straight in both.)
      if (line != 0) {
        EXPECT_GT(bend(sphere.LineImage(g.id, line, TLineStretch::Whole)), 1);
      }
    }
  }
  // The lines parallel to the y axis meet where the gaze turned 60 degrees
  // up from the centre lands: 76 tan 60 pixels above it.
  const std::optional<TVanishingPoint>& toward = flat.Families()[0].toward;
  ASSERT_TRUE(toward);
  EXPECT_NEAR(toward->place.x, 250, 1e-9);
  EXPECT_NEAR(toward->place.y, 250 - 76 * std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(toward->angleDeg, 60, 1e-9);
  EXPECT_FALSE(flat.Families()[0].away);  // 120 degrees from the gaze: not in a flat picture
}

}  // namespace
}  // namespace pexolar
