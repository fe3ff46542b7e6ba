// A turned gaze's picture against an evaluation of its own: the formulas of
// docs/turned-gaze.md written out again here, walked over every sample in
// drawing order with the azimuth pair carried from sample to sample, each
// dot the 2 x 2 block left of and above its centre. The program's plain pass
// and its pass on every core must both give that picture, dot for dot; a
// straight gaze keeps the program's own picture.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "param_changes.h"
#include "picture_support.h"
#include "random_params.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"
#include "render/line_family.h"
#include "render/retinal_projection.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;
using testing_support::PictureHash;
using testing_support::RandomParams;

// Degrees to radians: exactly to extended precision, times pi, over 180,
// rounded to double.
long double Radians(int32_t degrees) {
  return static_cast<double>(static_cast<long double>(degrees) * kPi / 180.0L);
}

// The picture the documented formulas give, sample by sample. Nothing for
// parameters whose pass fails (a slope that cannot be formed).
std::optional<TCanvas> OwnPicture(const TDrawParams& p, TGazeTurn turn) {
  const TPassFamilies pass = PassFamiliesOf(p);
  if (pass.failure) return std::nullopt;
  const long double a = Radians(p.ElevationDeg), yaw = Radians(turn.yawDeg), roll = Radians(turn.rollDeg);
  const long double sinA = sinl(a), cosA = cosl(a), sinYaw = sinl(yaw), cosYaw = cosl(yaw);
  const long double sinRoll = sinl(roll), cosRoll = cosl(roll);
  const long double i = p.PlaneDistance;

  TCanvas canvas;
  DrawPassBackground(canvas);
  double c = 1, s = 0;  // the pass's start value of the pair
  for (int f = 0; f < pass.drawn; ++f) {
    const TLineFamily& lines = pass.families[static_cast<size_t>(f)];
    if (!lines.HasSamples()) continue;
    for (int64_t line = lines.FirstLine(); line <= lines.LastLine(); ++line)
      for (uint64_t t = 0; t < lines.SampleCount(); ++t) {
        const TPlanePoint point = lines.At(line, static_cast<int64_t>(t));
        const long double x = point.x, y = point.y;
        const long double h = x * cosYaw - y * sinYaw;
        const long double ahead = x * sinYaw + y * cosYaw;
        const long double depth = ahead * sinA + i * cosA;
        const long double above = ahead * cosA - i * sinA;
        const long double length = sqrtl(above * above + h * h);
        if (length != 0) {
          c = static_cast<double>((h * cosRoll - above * sinRoll) / length);
          s = static_cast<double>((h * sinRoll + above * cosRoll) / length);
        }
        if (depth == 0) continue;
        const double phi = static_cast<double>(atan2l(length, depth));
        const int px = RetinaCentre + static_cast<int>(llrintl(static_cast<long double>(phi) * c * RetinaScale));
        const int py = RetinaCentre - static_cast<int>(llrintl(static_cast<long double>(phi) * s * RetinaScale));
        for (int row = py - 1; row <= py; ++row)
          for (int col = px - 1; col <= px; ++col)
            if (col >= 0 && row >= 0 && col < PictureSize && row < PictureSize) canvas.SetPixel(col, row, clBlack);
      }
  }
  DrawFixationMark(canvas);
  return canvas;
}

void ExpectSamePictures(const TCanvas& expected, const TCanvas& drawn, const char* what) {
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < PictureSize; ++y)
    for (int x = 0; x < PictureSize; ++x)
      if (!(expected.Pixel(x, y) == drawn.Pixel(x, y)) && differing++ == 0) firstX = x, firstY = y;
  EXPECT_EQ(differing, 0) << what << ": first at (" << firstX << ", " << firstY << ")";
}

// Random parameters with random turns, the plane in front of the eye and
// behind it, and elevations whose cosine is negative.
TEST(TurnedGaze, EveryPassGivesThePictureOfTheFormulas) {
  std::mt19937 random(20261218);
  std::uniform_int_distribution<int32_t> angle(-400, 400);
  int compared = 0;
  for (int n = 0; n < 40; ++n) {
    const TDrawParams p = RandomParams(random);
    TPictureLayout layout;
    layout.turn = {angle(random), n % 5 == 0 ? 0 : angle(random)};
    if (layout.turn.IsStraight()) layout.turn.yawDeg = 7;
    SCOPED_TRACE(::testing::Message() << "set " << n << ": elevation " << p.ElevationDeg << ", distance "
                                      << p.PlaneDistance << ", yaw " << layout.turn.yawDeg << ", roll "
                                      << layout.turn.rollDeg);
    const std::optional<TCanvas> expected = OwnPicture(p, layout.turn);
    TCanvas plain, fast;
    if (!expected) {
      EXPECT_ANY_THROW(RunDrawingPass(plain, [&] { return p; }, layout));
      EXPECT_ANY_THROW(RunFastDrawingPass(fast, [&] { return p; }, nullptr, layout));
      continue;
    }
    RunDrawingPass(plain, [&] { return p; }, layout);
    RunFastDrawingPass(fast, [&] { return p; }, nullptr, layout);
    ExpectSamePictures(*expected, plain, "the plain pass");
    ExpectSamePictures(*expected, fast, "the pass on every core");
    ++compared;
  }
  EXPECT_GE(compared, 20) << "too many sets failed to tell";
}

TEST(TurnedGaze, AStraightTurnIsTheProgramsOwnPicture) {
  // A turn of whole turns is a turned gaze, drawn by the formulas; none at
  // all is the program's own path (the fast pass with its skipping).
  const TDrawParams p = DefaultsWith({{&TDrawParams::ElevationDeg, 30}});
  TCanvas straight, own, turnedRound;
  RunFastDrawingPass(straight, [&] { return p; });
  RunDrawingPass(own, [&] { return p; });
  EXPECT_EQ(PictureHash(straight), PictureHash(own));
  TPictureLayout round;
  round.turn = {360, 0};
  EXPECT_FALSE(round.IsDefault());
  RunFastDrawingPass(turnedRound, [&] { return p; }, nullptr, round);
  const std::optional<TCanvas> expected = OwnPicture(p, round.turn);
  ASSERT_TRUE(expected);
  ExpectSamePictures(*expected, turnedRound, "a whole turn");
}

// Turning the head: the gaze's point on the plane, (0, I tan A) at yaw 0,
// turns with the yaw about the plane's origin, and stays at the centre.
TEST(TurnedGaze, YawTurnsTheGazeRightAboutTheNormal) {
  struct Case {
    int32_t yaw;
    int32_t x, y;  // the plane point the gaze meets, elevation 45, distance 50
  };
  for (const Case c : {Case{0, 0, 50}, Case{90, 50, 0}, Case{-90, -50, 0}, Case{180, 0, -50}}) {
    TProjectionState state = MakeProjectionState(45, 50, {c.yaw, 0});
    const std::optional<double> phi = ProjectToRetina(state, c.x, c.y);
    ASSERT_TRUE(phi) << c.yaw;
    EXPECT_LT(*phi, 1e-12) << "yaw " << c.yaw << ": the gaze meets the plane there";
  }
  // With the head turned right, +x lies ahead and the plane's origin below
  // the gaze, as it is at yaw 0.
  TProjectionState state = MakeProjectionState(45, 50, {90, 0});
  ProjectToRetina(state, 0, 0);
  EXPECT_NEAR(state.AzimuthCos, 0, 1e-12);
  EXPECT_NEAR(state.AzimuthSin, -1, 1e-12);
  // +y now lies to the left of the gaze.
  ProjectToRetina(state, 0, 1000);
  EXPECT_LT(state.AzimuthCos, -0.5);
}

TEST(TurnedGaze, RollTurnsThePictureAnticlockwise) {
  // The point straight to the right of the gaze at elevation 0 lands above
  // the centre with the picture turned a quarter anticlockwise.
  TProjectionState state = MakeProjectionState(0, 50, {0, 90});
  const std::optional<double> phi = ProjectToRetina(state, 50, 0);
  ASSERT_TRUE(phi);
  EXPECT_NEAR(*phi, kPiD / 4, 1e-15);
  const TDotCentre centre = RetinaDotCentre(*phi, state.AzimuthCos, state.AzimuthSin);
  EXPECT_EQ(centre.px, RetinaCentre);
  EXPECT_EQ(centre.py, RetinaCentre - static_cast<int>(std::lround(kPiD / 4 * RetinaScale)));
}

}  // namespace
}  // namespace pexolar
