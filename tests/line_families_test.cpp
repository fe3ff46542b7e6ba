/*
 * Checks the walkers that hand each integer point of a line family to a visitor. Y-parallel lines
 * sit at x = k·XInterval for k from −XNumber to XNumber, and each is walked in y from MoveY down
 * to −MoveY. X-parallel lines sit at y = k·YInterval and are walked in x from MoveX down to
 * −MoveX. Axis fills both families' fields, and the two collectors record the visits in order, so
 * tests can compare them with whole lists, with counts or with the first few points.
 */
#include "render/line_families.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "int32_limits.h"

namespace pexolar {
namespace {

using testing_support::kMax;
using testing_support::kMin;

using Point = std::pair<int32_t, int32_t>;

TDrawParams Axis(int32_t xInterval, int32_t xNumber, int32_t moveY, int32_t yInterval, int32_t yNumber, int32_t moveX) {
  TDrawParams p;
  p.XInterval = xInterval, p.XNumber = xNumber, p.MoveY = moveY;
  p.YInterval = yInterval, p.YNumber = yNumber, p.MoveX = moveX;
  return p;
}

std::vector<Point> YParallel(const TDrawParams& p) {
  std::vector<Point> out;
  ForEachYParallelPoint(p, [&](int32_t x, int32_t y) { out.emplace_back(x, y); });
  return out;
}

std::vector<Point> XParallel(const TDrawParams& p) {
  std::vector<Point> out;
  ForEachXParallelPoint(p, [&](int32_t x, int32_t y) { out.emplace_back(x, y); });
  return out;
}

TEST(LineFamiliesTest, YParallelVisitsLinesAscendingAndPointsDescending) {
  const std::vector<Point> expected{{-10, 2}, {-10, 1}, {-10, 0}, {-10, -1}, {-10, -2}, {0, 2},  {0, 1}, {0, 0},
                                    {0, -1},  {0, -2},  {10, 2},  {10, 1},   {10, 0},   {10, -1}, {10, -2}};
  // Lines at x = −10, 0 and 10, each walked from y = 2 down to −2, give 3 × 5 = 15 points.
  EXPECT_EQ(YParallel(Axis(10, 1, 2, 0, 0, 0)), expected);
}

TEST(LineFamiliesTest, XParallelWalksAlongXFromThePositiveEnd) {
  const std::vector<Point> expected{{1, -7}, {0, -7}, {-1, -7}, {1, 0}, {0, 0}, {-1, 0}, {1, 7}, {0, 7}, {-1, 7}};
  EXPECT_EQ(XParallel(Axis(0, 0, 0, 7, 1, 1)), expected);
}

struct CountCase {
  const char* name;
  int32_t interval, number, halfLength;
  size_t points;
};

class FamilyCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(FamilyCountTest, BothFamiliesVisitTheSameNumberOfPoints) {
  const CountCase& c = GetParam();
  EXPECT_EQ(YParallel(Axis(c.interval, c.number, c.halfLength, 0, 0, 0)).size(), c.points);
  EXPECT_EQ(XParallel(Axis(0, 0, 0, c.interval, c.number, c.halfLength)).size(), c.points);
}

// With a positive number and a non-negative half length, the count is (2·number + 1)(2·halfLength
// + 1): 21 × 201 for the defaults, 7 × 1 for half length 0, and 5 × 3 for the zero interval. A
// number of 0 or less, or a negative half length, gives no points.
INSTANTIATE_TEST_SUITE_P(Counts, FamilyCountTest,
                         ::testing::Values(CountCase{"defaults", 10, 10, 100, 21 * 201},
                                           CountCase{"count_zero_draws_not_even_the_axis", 10, 0, 100, 0},
                                           CountCase{"negative_count", 10, -3, 100, 0},
                                           CountCase{"min_count", 10, kMin, 100, 0},
                                           CountCase{"half_length_zero_is_one_point", 10, 3, 0, 7},
                                           CountCase{"negative_half_length", 10, 3, -1, 0},
                                           CountCase{"min_half_length", 10, 3, kMin, 0},
                                           CountCase{"zero_interval_repeats_the_axis", 0, 2, 1, 15}),
                         [](const auto& row) { return std::string(row.param.name); });

// With spacing −10, k from −1 to 1 gives x = 10, 0, −10.
TEST(LineFamiliesTest, NegativeSpacingMirrorsTheOrderOfLines) {
  const std::vector<Point> pts = YParallel(Axis(-10, 1, 0, 0, 0, 0));
  EXPECT_EQ(pts, (std::vector<Point>{{10, 0}, {0, 0}, {-10, 0}}));
}

TEST(LineFamiliesTest, FirstAndLastPointsOfTheDefaultFamilies) {
  const TDrawParams d = DefaultDrawParams();
  const std::vector<Point> y = YParallel(d), x = XParallel(d);
  EXPECT_EQ(y.front(), Point(-100, 100));
  EXPECT_EQ(y.back(), Point(100, -100));
  EXPECT_EQ(x.front(), Point(100, -100));
  EXPECT_EQ(x.back(), Point(-100, 100));
}

TEST(LineFamiliesTest, LineCoordinatesWrapInThirtyTwoBits) {
  // 2^30 * 2 and 2^30 * -2 both wrap to -2^31; 65536 * 32768 wraps to -2^31.
  EXPECT_EQ(YParallel(Axis(1 << 30, 2, 0, 0, 0, 0)),
            (std::vector<Point>{{kMin, 0}, {-(1 << 30), 0}, {0, 0}, {1 << 30, 0}, {kMin, 0}}));
  // k·kMin wraps back to kMin for k = −1, so both end lines land on y = kMin.
  EXPECT_EQ(XParallel(Axis(0, 0, 0, kMin, 1, 0)), (std::vector<Point>{{0, kMin}, {0, 0}, {0, kMin}}));
  EXPECT_EQ(XParallel(Axis(0, 0, 0, kMax, 1, 0)), (std::vector<Point>{{0, -kMax}, {0, 0}, {0, kMax}}));
}

// Stops a walk after a few points, so that the extreme ends can be checked
// without visiting four billion of them.
struct Enough {};

// The visitor throws Enough at the n-th point, and catching it unwinds the walk, leaving those n
// points.
template <class Walk>
std::vector<Point> FirstPoints(Walk walk, size_t n) {
  std::vector<Point> out;
  try {
    walk([&](int32_t x, int32_t y) {
      out.emplace_back(x, y);
      if (out.size() == n) throw Enough{};
    });
  } catch (const Enough&) {
  }
  return out;
}

TEST(LineFamiliesTest, LargestCountsStartAtTheirExtremeEnds) {
  // Count and half length are kMax with spacing 1: the first y-parallel line is x = −kMax, walked
  // from y = kMax down, and the first x-parallel line is y = −kMax, walked from x = kMax down.
  const TDrawParams p = Axis(1, kMax, kMax, 1, kMax, kMax);
  EXPECT_EQ(FirstPoints([&](auto v) { ForEachYParallelPoint(p, v); }, 2),
            (std::vector<Point>{{-kMax, kMax}, {-kMax, kMax - 1}}));
  EXPECT_EQ(FirstPoints([&](auto v) { ForEachXParallelPoint(p, v); }, 2),
            (std::vector<Point>{{kMax, -kMax}, {kMax - 1, -kMax}}));
}

}  // namespace
}  // namespace pexolar
