// The fast pass with a turned gaze: the same pixels, pen, brush and error
// as the plain pass's walk in drawing order, with every build of the point
// kernel, for a table of edge cases and for random parameters and turns.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>

#include "core/errors.h"
#include "kernel_targets.h"
#include "param_changes.h"
#include "random_params.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"

namespace pexolar {
namespace {

// These are local copies of the 32-bit ends, used for the huge and wrapping values in the table.
constexpr int32_t kMax = 2147483647;
constexpr int32_t kMin = -2147483647 - 1;
constexpr int32_t kScattering = 1640531527;  // about 2^32 / golden ratio: neighbouring lines land far apart

using testing_support::DefaultsWith;
using testing_support::ForEachKernelTarget;
using testing_support::RandomParams;
using P = TDrawParams;

// How a pass ended: "" when complete, else its error.
template <class Pass>
std::string Run(Pass pass, TCanvas& canvas, const TDrawParams& p) {
  // The reader handed to the pass always returns p. Only std::exception is caught; its what()
  // becomes the ending, and anything else propagates out of the test.
  try {
    pass(canvas, [&] { return p; });
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The plain pass runs once. Then each executable kernel build draws on a fresh canvas of the same
// size and must match in ending text, pen, brush and every RGB byte.
void ExpectSameAsPlainPass(const TDrawParams& p, const TPictureLayout& layout) {
  TCanvas plain(layout.size, layout.size);
  const std::string plainEnd =
      Run([&](TCanvas& c, const TReadDrawParams& r) { RunDrawingPass(c, r, layout); }, plain, p);
  ForEachKernelTarget([&] {
    TCanvas fast(layout.size, layout.size);
    const std::string fastEnd =
        Run([&](TCanvas& c, const TReadDrawParams& r) { RunFastDrawingPass(c, r, nullptr, layout); }, fast, p);
    EXPECT_EQ(fastEnd, plainEnd);
    EXPECT_EQ(fast.PenColor(), plain.PenColor());
    EXPECT_EQ(fast.BrushColor(), plain.BrushColor());
    size_t differing = 0;
    // Counting the differing bytes, instead of asserting on the first one, gives a single failure
    // per build with the total.
    for (size_t i = 0; i < plain.Rgb().size(); ++i) differing += plain.Rgb()[i] != fast.Rgb()[i];
    EXPECT_EQ(differing, 0u);
  });
}

struct TurnedCase {
  const char* name;
  TDrawParams params;
  TGazeTurn turn;
};

class TurnedFastPass : public ::testing::TestWithParam<TurnedCase> {};

// Each row's turn is applied to an otherwise default layout.
TEST_P(TurnedFastPass, SamePictureAsThePlainPass) {
  TPictureLayout layout;
  layout.turn = GetParam().turn;
  ExpectSameAsPlainPass(GetParam().params, layout);
}

// Larger pictures put the rounding edges elsewhere and their dots are
// squares of another side.
TEST_P(TurnedFastPass, SamePictureAtOtherSizes) {
  // The size is traced so that a failure names the size that broke.
  for (const int size : {2000, 777, 9}) {
    SCOPED_TRACE(size);
    TPictureLayout layout{.size = size};
    layout.turn = GetParam().turn;
    ExpectSameAsPlainPass(GetParam().params, layout);
  }
}

// Each row pairs parameters with a turn of {yaw, roll} in degrees; yaw_90 {90, 0} and roll_90 {0,
// 90} show the order. The rows push angles past ±90, use 32-bit ends that wrap, put the plane
// behind the eye or at distance 0, put samples on the line of sight, and use dense, long,
// scattered and one-sample lines.
const TurnedCase kTurnedCases[] = {
    {"defaults", DefaultDrawParams(), {30, 10}},
    {"yaw_90", DefaultsWith({{&P::ElevationDeg, 30}}), {90, 0}},
    {"yaw_minus_90", DefaultsWith({{&P::ElevationDeg, 45}}), {-90, 0}},
    {"yaw_180", DefaultsWith({{&P::ElevationDeg, 30}}), {180, 0}},
    {"roll_90", DefaultsWith({{&P::ElevationDeg, 30}}), {0, 90}},
    {"roll_180_level", DefaultDrawParams(), {0, 180}},
    {"elevation_90", DefaultsWith({{&P::ElevationDeg, 90}, {&P::MoveX, 2000}}), {20, 0}},
    {"elevation_120", DefaultsWith({{&P::ElevationDeg, 120}}), {30, 0}},
    {"elevation_180", DefaultsWith({{&P::ElevationDeg, 180}}), {45, 10}},
    {"elevation_huge", DefaultsWith({{&P::ElevationDeg, kMax}}), {kMin, kMax}},
    {"plane_behind", DefaultsWith({{&P::PlaneDistance, -50}, {&P::ElevationDeg, 60}}), {-30, 15}},
    {"distance_large", DefaultsWith({{&P::PlaneDistance, 1000000}, {&P::XInterval, 100000}, {&P::MoveY, 100000}}),
     {10, 5}},
    {"distance_extreme", DefaultsWith({{&P::PlaneDistance, kMin}, {&P::XInterval, 1 << 28}, {&P::ElevationDeg, 80}}),
     {45, 0}},
    // Depth exactly 0: everywhere at distance 0 on a level gaze, on the row
    // y = 0 at distance 0 with no yaw.
    {"distance_0_level", DefaultsWith({{&P::PlaneDistance, 0}}), {30, 20}},
    {"distance_0_row_without_depth", DefaultsWith({{&P::PlaneDistance, 0}, {&P::ElevationDeg, 30}}), {0, 25}},
    {"elevation_90_distance_0",
     DefaultsWith({{&P::ElevationDeg, 90}, {&P::PlaneDistance, 0}, {&P::XInterval, 1}, {&P::XNumber, 200},
                   {&P::YInterval, 1}, {&P::YNumber, 200}, {&P::Slant1Number, 3}}),
     {45, 0}},
    // A sample on the line of sight keeps the pair of the sample before it:
    // the origin on a level gaze, behind the eye, wherever it falls in the
    // walk.
    {"sight_point_inside_lines", DefaultsWith({{&P::PlaneDistance, -50}, {&P::XNumber, 1}, {&P::YNumber, 1}}),
     {30, 20}},
    {"sight_point_first_in_pass",
     DefaultsWith({{&P::PlaneDistance, -50}, {&P::XInterval, 0}, {&P::XNumber, 2}, {&P::MoveY, 0}, {&P::YNumber, 0}}),
     {60, 0}},
    {"sight_point_line_ends",
     DefaultsWith({{&P::PlaneDistance, -50}, {&P::YInterval, 0}, {&P::YNumber, 2}, {&P::MoveX, 0}, {&P::XNumber, 3},
                   {&P::MoveY, 4}}),
     {-45, 30}},
    {"sight_point_on_slanted_lines",
     DefaultsWith({{&P::PlaneDistance, -50}, {&P::XNumber, 0}, {&P::YNumber, 0}, {&P::Slant1Number, 2},
                   {&P::Slant1Interval, 0}, {&P::Slant1MoveX, 3}, {&P::Slant2Number, 1}, {&P::Slant2MoveX, 0}}),
     {15, 0}},
    {"sight_point_at_distance_0", DefaultsWith({{&P::PlaneDistance, 0}, {&P::ElevationDeg, 30}, {&P::Slant1Number, 2}}),
     {40, 0}},
    {"sight_point_on_wrapping_lines",
     DefaultsWith({{&P::PlaneDistance, -9}, {&P::XInterval, 1 << 30}, {&P::XNumber, 9}, {&P::YInterval, kMin},
                   {&P::YNumber, 5}}),
     {100, 7}},
    {"dense_grid",
     DefaultsWith({{&P::ElevationDeg, 30}, {&P::XInterval, 1}, {&P::YInterval, 1}, {&P::XNumber, 120},
                   {&P::YNumber, 120}, {&P::MoveX, 120}, {&P::MoveY, 120}}),
     {30, 10}},
    {"dense_grid_behind",
     DefaultsWith({{&P::ElevationDeg, 10}, {&P::PlaneDistance, -20}, {&P::XInterval, 1}, {&P::YInterval, 2},
                   {&P::XNumber, 150}, {&P::YNumber, 80}, {&P::MoveX, 150}, {&P::MoveY, 160}}),
     {-70, 100}},
    {"wrapping_spacings", DefaultsWith({{&P::XInterval, 1 << 30}, {&P::YInterval, kMin}, {&P::XNumber, 5}}), {25, 0}},
    {"slanted_steep_and_wrapping",
     DefaultsWith({{&P::Slant1Number, 2}, {&P::Slant1SlopeNum, kMax}, {&P::Slant1SlopeDen, 3},
                   {&P::Slant1MoveX, 5000}, {&P::Slant2Number, 1}, {&P::Slant2Interval, kMax}, {&P::ElevationDeg, 10}}),
     {-20, 3}},
    {"second_family_zero_denominator",
     DefaultsWith({{&P::Slant1Number, 1}, {&P::Slant2Number, 1}, {&P::Slant2SlopeDen, 0}}), {30, 10}},
    {"long_lines",
     DefaultsWith({{&P::ElevationDeg, 45}, {&P::XNumber, 1}, {&P::MoveY, 150000}, {&P::YNumber, 1}, {&P::MoveX, 150000},
                   {&P::Slant1Number, 1}, {&P::Slant1MoveX, 150000}}),
     {35, -10}},
    {"long_lines_behind",
     DefaultsWith({{&P::PlaneDistance, -3}, {&P::XNumber, 1}, {&P::MoveY, 100000}, {&P::Slant2Number, 1},
                   {&P::Slant2SlopeNum, 2}, {&P::Slant2SlopeDen, 7}, {&P::Slant2MoveX, 100000}}),
     {80, 0}},
    {"scattering_spacings",
     DefaultsWith({{&P::XInterval, kScattering}, {&P::XNumber, 300}, {&P::MoveY, 60}, {&P::YInterval, -kScattering},
                   {&P::YNumber, 200}, {&P::Slant1Interval, kScattering}, {&P::Slant1Number, 100},
                   {&P::Slant1MoveX, 50}, {&P::ElevationDeg, 30}}),
     {50, 0}},
    {"one_sample_lines",
     DefaultsWith({{&P::XInterval, 1}, {&P::XNumber, 20000}, {&P::MoveY, 0}, {&P::YInterval, 3}, {&P::YNumber, 9000},
                   {&P::MoveX, 0}, {&P::ElevationDeg, 30}}),
     {-10, 40}},
    // The 90-degree plane crosses the plane along a slanted line here.
    {"depth_zero_line_across_a_dense_lattice",
     DefaultsWith({{&P::ElevationDeg, 45}, {&P::XInterval, 1}, {&P::YInterval, 1}, {&P::XNumber, 200},
                   {&P::YNumber, 200}, {&P::MoveX, 200}, {&P::MoveY, 200}}),
     {33, 0}},
};

// The row's name becomes the instance's name, so the names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TurnedFastPass, ::testing::ValuesIn(kTurnedCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Random parameters with random turns, also the whole-number edges of the
// angles.
TGazeTurn RandomTurn(std::mt19937& random) {
  // These edges are whole-number angles at and around quarter and full turns.
  static constexpr int32_t kEdges[] = {0, 90, -90, 180, 270, 360, 1, -1};
  std::uniform_int_distribution<int32_t> angle(-400, 400);
  // A quarter of the draws take an edge angle; the rest come from −400 to 400, past a full turn
  // either way. A braced list evaluates left to right, so yaw is always drawn before roll and a
  // seed keeps its turns.
  auto one = [&] { return random() % 4 == 0 ? kEdges[random() % std::size(kEdges)] : angle(random); };
  TGazeTurn turn{one(), one()};
  // A turn counted as straight gets a roll of 11 instead.
  if (turn.IsStraight()) turn.rollDeg = 11;
  return turn;
}

TEST(TurnedFastPassTest, RandomParametersAndTurnsGiveThePlainPicture) {
  // The fixed seed repeats the same 40 sets on every run. Parameters are drawn before the turn in
  // each set, so reordering those calls changes every set after it.
  std::mt19937 random(20261218);
  for (int i = 0; i < 40; ++i) {
    const TDrawParams p = RandomParams(random);
    TPictureLayout layout;
    layout.turn = RandomTurn(random);
    SCOPED_TRACE(::testing::Message() << "set " << i << ": yaw " << layout.turn.yawDeg << ", roll "
                                      << layout.turn.rollDeg);
    ExpectSameAsPlainPass(p, layout);
  }
}

TEST(TurnedFastPassTest, RandomParametersAndTurnsGiveThePlainPictureAtAnySize) {
  std::mt19937 random(20261219);
  // Sizes from 1 to 2000 include one-pixel and odd sizes.
  std::uniform_int_distribution<int> size(1, 2000);
  for (int i = 0; i < 25; ++i) {
    const TDrawParams p = RandomParams(random);
    TPictureLayout layout{.size = size(random)};
    layout.turn = RandomTurn(random);
    SCOPED_TRACE(::testing::Message() << "set " << i << " at " << layout.size << ": yaw " << layout.turn.yawDeg
                                      << ", roll " << layout.turn.rollDeg);
    ExpectSameAsPlainPass(p, layout);
  }
}

TEST(TurnedFastPassTest, ReportsProgressToTheEnd) {
  TPassControl control;
  TCanvas canvas;
  TPictureLayout layout;
  layout.turn = {30, 10};
  RunFastDrawingPass(canvas, [] { return DefaultDrawParams(); }, &control, layout);
  // After a complete pass the progress is exactly 1.0, not just close to it.
  EXPECT_EQ(control.fractionDone.load(), 1.0);
}

TEST(TurnedFastPassTest, CancelWhileRunningStopsWithoutTheMark) {
  // Lines too many to finish, scattered over the plane: the pass only ends
  // by being cancelled.
  const TDrawParams endless = DefaultsWith({{&P::XNumber, kMax}, {&P::MoveY, 1000}, {&P::XInterval, kScattering}});
  TPictureLayout layout;
  layout.turn = {30, 10};
  TPassControl control;
  // The canceller waits until the pass first reports progress, so the request arrives while the
  // pass is running and not before it starts.
  std::thread canceller([&] {
    while (control.fractionDone.load() == 0) std::this_thread::yield();
    control.cancelRequested = true;
  });
  TCanvas canvas;
  EXPECT_THROW(RunFastDrawingPass(canvas, [&] { return endless; }, &control, layout), EPassCancelled);
  canceller.join();
  // The test expects the pixel at (250, 250) not to be clRed after a cancel.
  EXPECT_NE(canvas.Pixel(250, 250), clRed);
  // Progress above 0 but below 0.01 shows the pass stopped early in its kMax lines rather than
  // running to the end.
  EXPECT_GT(control.fractionDone.load(), 0.0);
  EXPECT_LT(control.fractionDone.load(), 0.01);
}

}  // namespace
}  // namespace pexolar
