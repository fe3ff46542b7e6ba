#include "render/fast_pass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "kernel_targets.h"
#include "param_changes.h"
#include "random_params.h"
#include "render/drawing_pass.h"

namespace pexolar {
namespace {

constexpr int32_t kMax = 2147483647;
constexpr int32_t kMin = -2147483647 - 1;
constexpr int32_t kScattering = 1640531527;  // about 2^32 / golden ratio: neighbouring lines land far apart

using testing_support::DefaultsWith;
using testing_support::ForEachKernelTarget;
using testing_support::kRandomValues;
using testing_support::RandomParams;

// Runs a pass and notes how it ended: "" for a complete pass, else the error.
template <class Pass>
std::string Run(Pass pass, TCanvas& canvas, const TDrawParams& p) {
  try {
    pass(canvas, [&] { return p; });
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The fast pass must leave exactly the picture, pen, brush and error of the
// plain pass, point for point, with every build of the point kernel.
void ExpectSameAsPlainPass(const TDrawParams& p, const TPictureLayout& layout = {}) {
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
    for (size_t i = 0; i < plain.Rgb().size(); ++i) differing += plain.Rgb()[i] != fast.Rgb()[i];
    EXPECT_EQ(differing, 0u);
  });
}

struct ExactCase {
  const char* name;
  TDrawParams params;
};

class FastPassExactness : public ::testing::TestWithParam<ExactCase> {};

TEST_P(FastPassExactness, SamePictureAsThePlainPass) { ExpectSameAsPlainPass(GetParam().params); }

// At other sizes the dots fall on another grid: one whose scale is a whole
// number, one whose scale double precision cannot hold, and a tiny one.
TEST_P(FastPassExactness, SamePictureAtOtherSizes) {
  for (const int size : {1000, 777, 9}) {
    SCOPED_TRACE(size);
    ExpectSameAsPlainPass(GetParam().params, TPictureLayout{.size = size});
  }
}

using P = TDrawParams;
const ExactCase kExactCases[] = {
    {"defaults", DefaultDrawParams()},
    {"elevation_1", DefaultsWith({{&P::ElevationDeg, 1}})},
    {"elevation_45", DefaultsWith({{&P::ElevationDeg, 45}})},
    {"elevation_89", DefaultsWith({{&P::ElevationDeg, 89}, {&P::MoveY, 3000}})},
    {"elevation_90", DefaultsWith({{&P::ElevationDeg, 90}, {&P::MoveX, 2000}})},
    {"elevation_120", DefaultsWith({{&P::ElevationDeg, 120}})},
    {"elevation_180", DefaultsWith({{&P::ElevationDeg, 180}})},
    {"elevation_minus_60", DefaultsWith({{&P::ElevationDeg, -60}})},
    {"elevation_huge", DefaultsWith({{&P::ElevationDeg, kMax}})},
    {"distance_1", DefaultsWith({{&P::PlaneDistance, 1}, {&P::ElevationDeg, 30}})},
    {"distance_0", DefaultsWith({{&P::PlaneDistance, 0}, {&P::ElevationDeg, 30}})},
    {"distance_0_elevation_0", DefaultsWith({{&P::PlaneDistance, 0}})},
    {"plane_behind", DefaultsWith({{&P::PlaneDistance, -50}})},
    {"plane_behind_tilted", DefaultsWith({{&P::PlaneDistance, -50}, {&P::ElevationDeg, 60}})},
    {"distance_large", DefaultsWith({{&P::PlaneDistance, 1000000}, {&P::XInterval, 100000}, {&P::MoveY, 100000}})},
    {"distance_extreme", DefaultsWith({{&P::PlaneDistance, kMin}, {&P::XInterval, 1 << 28}, {&P::ElevationDeg, 80}})},
    {"dense_grid",
     DefaultsWith({{&P::ElevationDeg, 30}, {&P::XInterval, 1}, {&P::YInterval, 1}, {&P::XNumber, 120},
                   {&P::YNumber, 120}, {&P::MoveX, 120}, {&P::MoveY, 120}})},
    {"negative_and_zero_spacings",
     DefaultsWith({{&P::XInterval, -7}, {&P::YInterval, 0}, {&P::YNumber, 3}, {&P::ElevationDeg, 20}})},
    {"wrapping_spacings", DefaultsWith({{&P::XInterval, 1 << 30}, {&P::YInterval, kMin}, {&P::XNumber, 5}})},
    {"slanted_families",
     DefaultsWith({{&P::Slant1Number, 4}, {&P::Slant1SlopeDen, 3}, {&P::Slant2Number, 3}, {&P::Slant2SlopeNum, -7},
                   {&P::Slant2SlopeDen, 2}, {&P::ElevationDeg, 25}})},
    {"slanted_steep_and_wrapping",
     DefaultsWith({{&P::Slant1Number, 2}, {&P::Slant1SlopeNum, kMax}, {&P::Slant1SlopeDen, 3},
                   {&P::Slant1MoveX, 5000}, {&P::Slant2Number, 1}, {&P::Slant2Interval, kMax}, {&P::ElevationDeg, 10}})},
    {"second_family_zero_denominator",
     DefaultsWith({{&P::Slant1Number, 1}, {&P::Slant2Number, 1}, {&P::Slant2SlopeDen, 0}})},
    {"first_family_zero_over_zero",
     DefaultsWith({{&P::Slant1Number, 1}, {&P::Slant1SlopeNum, 0}, {&P::Slant1SlopeDen, 0}})},
    // Points on the line of sight keep the azimuth of the point before them;
    // behind the eye that decides where on the outer circle they land.
    {"sight_point_first_in_pass",
     DefaultsWith({{&P::PlaneDistance, -50}, {&P::XInterval, 0}, {&P::XNumber, 2}, {&P::MoveY, 0}, {&P::YNumber, 0}})},
    {"sight_point_inside_lines", DefaultsWith({{&P::PlaneDistance, -50}, {&P::XNumber, 1}, {&P::YNumber, 1}})},
    {"sight_point_line_ends",
     DefaultsWith({{&P::PlaneDistance, -50}, {&P::YInterval, 0}, {&P::YNumber, 2}, {&P::MoveX, 0}, {&P::XNumber, 3},
                   {&P::MoveY, 4}})},
    {"sight_point_on_slanted_lines",
     DefaultsWith({{&P::PlaneDistance, -50}, {&P::XNumber, 0}, {&P::YNumber, 0}, {&P::Slant1Number, 2},
                   {&P::Slant1Interval, 0}, {&P::Slant1MoveX, 3}, {&P::Slant2Number, 1}, {&P::Slant2MoveX, 0}})},
    {"long_lines",
     DefaultsWith({{&P::ElevationDeg, 45}, {&P::XNumber, 1}, {&P::MoveY, 150000}, {&P::YNumber, 1}, {&P::MoveX, 150000},
                   {&P::Slant1Number, 1}, {&P::Slant1MoveX, 150000}})},
    // Walks that cut blocks of lines and samples: spacings that wrap at every
    // line, lines of one sample each, lines through the eye's foot, the
    // gaze's horizontal line drawn as a slanted family, and dense lattices
    // where countless blocks end right at a cell edge.
    {"scattering_spacings",
     DefaultsWith({{&P::XInterval, kScattering}, {&P::XNumber, 300}, {&P::MoveY, 60}, {&P::YInterval, -kScattering},
                   {&P::YNumber, 200}, {&P::Slant1Interval, kScattering}, {&P::Slant1Number, 100},
                   {&P::Slant1MoveX, 50}, {&P::ElevationDeg, 30}})},
    {"one_sample_lines",
     DefaultsWith({{&P::XInterval, 1}, {&P::XNumber, 20000}, {&P::MoveY, 0}, {&P::YInterval, 3}, {&P::YNumber, 9000},
                   {&P::MoveX, 0}, {&P::ElevationDeg, 30}})},
    {"one_sample_lines_level",
     DefaultsWith({{&P::XInterval, 1}, {&P::XNumber, 30000}, {&P::MoveY, 0}, {&P::YNumber, 0}})},
    {"lines_through_the_eyes_foot",
     DefaultsWith({{&P::ElevationDeg, 60}, {&P::XInterval, 1000}, {&P::XNumber, 1}, {&P::MoveY, 30000},
                   {&P::YInterval, 1000}, {&P::YNumber, 1}, {&P::MoveX, 30000}})},
    {"horizontal_line_as_slanted_family",
     DefaultsWith({{&P::XNumber, 0}, {&P::YNumber, 0}, {&P::Slant1Number, 1}, {&P::Slant1SlopeNum, 0},
                   {&P::Slant1MoveX, 200000}, {&P::Slant2Number, 2}, {&P::Slant2SlopeNum, 0}, {&P::Slant2SlopeDen, -3},
                   {&P::Slant2Interval, 1}, {&P::Slant2MoveX, 50000}})},
    {"elevation_90_distance_0",
     DefaultsWith({{&P::ElevationDeg, 90}, {&P::PlaneDistance, 0}, {&P::XInterval, 1}, {&P::XNumber, 200},
                   {&P::YInterval, 1}, {&P::YNumber, 200}, {&P::Slant1Number, 3}})},
    {"dense_level_grid",
     DefaultsWith({{&P::XInterval, 1}, {&P::YInterval, 2}, {&P::XNumber, 400}, {&P::YNumber, 150}, {&P::MoveX, 400},
                   {&P::MoveY, 300}})},
    {"dense_slanted_lattice",
     DefaultsWith({{&P::ElevationDeg, 20}, {&P::XNumber, 0}, {&P::YNumber, 0}, {&P::Slant1Interval, 1},
                   {&P::Slant1Number, 300}, {&P::Slant1SlopeDen, 3}, {&P::Slant1MoveX, 300}, {&P::Slant2Interval, 2},
                   {&P::Slant2Number, 200}, {&P::Slant2SlopeNum, -5}, {&P::Slant2MoveX, 300}})},
    // Blocks cut at the rows where the front and the sine's sign change:
    // along y-parallel lines, and between x-parallel lines.
    {"blocks_cut_at_branch_rows",
     DefaultsWith({{&P::ElevationDeg, 30}, {&P::XInterval, 1}, {&P::XNumber, 3000}, {&P::MoveY, 150},
                   {&P::YInterval, -1}, {&P::YNumber, 200}, {&P::MoveX, 3000}})},
    {"long_lines_behind",
     DefaultsWith({{&P::PlaneDistance, -3}, {&P::XNumber, 1}, {&P::MoveY, 100000}, {&P::Slant2Number, 1},
                   {&P::Slant2SlopeNum, 2}, {&P::Slant2SlopeDen, 7}, {&P::Slant2MoveX, 100000}})},
};

INSTANTIATE_TEST_SUITE_P(Cases, FastPassExactness, ::testing::ValuesIn(kExactCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Every parameter of the table is varied, in the table's order.
TEST(FastPassTest, RandomParametersGiveThePlainPicture) {
  for (const TDrawParamField& field : kDrawParamFields)
    ASSERT_TRUE(kRandomValues.contains(field.name)) << field.name << " needs its values in kRandomValues";
  ASSERT_EQ(kRandomValues.size(), kDrawParamCount);
  std::mt19937 random(20261215);
  for (int i = 0; i < 40; ++i) {
    const TDrawParams p = RandomParams(random);
    SCOPED_TRACE(i);
    ExpectSameAsPlainPass(p);
  }
}

// The same at sizes drawn at random, where rounding edges fall elsewhere.
TEST(FastPassTest, RandomParametersGiveThePlainPictureAtAnySize) {
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> size(1, 2000);
  for (int i = 0; i < 30; ++i) {
    const TDrawParams p = RandomParams(random);
    const TPictureLayout layout{.size = size(random)};
    SCOPED_TRACE(std::to_string(i) + " at " + std::to_string(layout.size));
    ExpectSameAsPlainPass(p, layout);
  }
}

// Large pictures, whose dots are wide squares, painted dot by dot rather
// than from the rows of marks as smaller ones are.
TEST(FastPassTest, LargePicturesGiveThePlainPicture) {
  for (const int size : {2250, 3000, 4100}) {
    SCOPED_TRACE(size);
    ExpectSameAsPlainPass(DefaultDrawParams(), {.size = size});
    ExpectSameAsPlainPass(DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XInterval, 3},
                                        {&TDrawParams::XNumber, 60}, {&TDrawParams::MoveY, 400}}),
                          {.size = size});
  }
}

// The other projections are walked point by point on all cores: the same
// picture and the same error as the plain pass's walk in drawing order.
TEST(FastPassTest, RandomParametersGiveThePlainPictureInEveryProjection) {
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> size(50, 800);
  for (int i = 0; i < 30; ++i) {
    const TDrawParams p = RandomParams(random);
    const TPictureLayout layout{.size = size(random), .projection = kProjections[1 + random() % 4]};
    SCOPED_TRACE(std::to_string(i) + " " + std::string(ProjectionName(layout.projection)) + " at " +
                 std::to_string(layout.size));
    ExpectSameAsPlainPass(p, layout);
  }
}

TEST(FastPassTest, ReportsProgressToTheEnd) {
  TPassControl control;
  TCanvas canvas;
  RunFastDrawingPass(canvas, [] { return DefaultDrawParams(); }, &control);
  EXPECT_EQ(control.fractionDone.load(), 1.0);
}

TEST(FastPassTest, CancelBeforeStartLeavesOnlyTheCircles) {
  TPassControl control;
  control.cancelRequested = true;
  TCanvas canvas, circles;
  DrawPassBackground(circles);
  EXPECT_THROW(RunFastDrawingPass(canvas, [] { return DefaultDrawParams(); }, &control), EPassCancelled);
  EXPECT_EQ(canvas.Rgb(), circles.Rgb());
  EXPECT_EQ(canvas.PenColor(), clBlack);
}

TEST(FastPassTest, CancelWhileRunningStopsWithoutTheMark) {
  // Lines too many to finish, scattered over the plane by a spacing that
  // wraps at every step: the pass only ends by being cancelled, skipping
  // or walked point by point.
  const TDrawParams endless = DefaultsWith({{&P::XNumber, kMax}, {&P::MoveY, 1000}, {&P::XInterval, kScattering}});
  for (const TPictureLayout& layout : {TPictureLayout{}, TPictureLayout{.projection = TProjection::Gnomonic}}) {
    SCOPED_TRACE(ProjectionName(layout.projection));
    TPassControl control;
    std::thread canceller([&] {
      while (control.fractionDone.load() == 0) std::this_thread::yield();
      control.cancelRequested = true;
    });
    TCanvas canvas;
    EXPECT_THROW(RunFastDrawingPass(canvas, [&] { return endless; }, &control, layout), EPassCancelled);
    canceller.join();
    EXPECT_NE(canvas.Pixel(250, 250), clRed);
    EXPECT_GT(control.fractionDone.load(), 0.0);
    EXPECT_LT(control.fractionDone.load(), 0.01);
  }
}

}  // namespace
}  // namespace pexolar
