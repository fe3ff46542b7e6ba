/*
 * Tests ForEachSlantedPoint, which visits integer points of a family of parallel lines given as
 * interval, number, slope numerator, slope denominator and half length. The family has 2*number+1
 * lines with intercepts from -interval*number upward by interval. The lines are visited one after
 * another, each sampled at x from -halfLength to halfLength. Each y is the slope times x, rounded
 * half to even, plus the intercept, kept to its low 32 bits; SlantedSampleY and SlopeOf expose
 * that arithmetic. The tests also pin which families visit nothing and which throw on a zero
 * denominator before any visit.
 */
#include "render/slanted_lines.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/errors.h"
#include "int32_limits.h"

namespace pexolar {
namespace {

using testing_support::kMax;
using testing_support::kMin;

using Point = std::pair<int32_t, int32_t>;

// Records points in the order they are visited, so tests can index them by line and sample.
std::vector<Point> Samples(const TSlantedFamily& f) {
  std::vector<Point> out;
  ForEachSlantedPoint(f, [&](int32_t x, int32_t y) { out.emplace_back(x, y); });
  return out;
}

// The y of each sample on the centre line (b = 0) of a three-line family.
std::vector<int32_t> CentreLineYs(int32_t num, int32_t den, int32_t halfLength) {
  // Number 1 gives three lines with intercepts -20, 0 and 20, visited in that order, each with
  // 2*halfLength+1 samples; the centre line is the second block, indexes perLine to 2*perLine-1.
  const std::vector<Point> all = Samples({20, 1, num, den, halfLength});
  const size_t perLine = static_cast<size_t>(2 * halfLength + 1);
  std::vector<int32_t> ys;
  for (size_t i = perLine; i < 2 * perLine; ++i) ys.push_back(all[i].second);
  return ys;
}

TEST(SlantedLinesTest, HalfSlopeRoundsHalvesToEven) {
  // Interval 20, one line each side, slope 1/2, half length 3: the centre line's 7 samples sit at
  // indexes 7 to 13.
  const std::vector<Point> all = Samples({20, 1, 1, 2, 3});
  const std::vector<Point> centre(all.begin() + 7, all.begin() + 14);
  // At x = -3, -1.5 rounds to the even -2; at x = -1 and x = 1, -0.5 and 0.5 both go to 0, so ties
  // do not round away from zero.
  EXPECT_EQ(centre, (std::vector<Point>{{-3, -2}, {-2, -1}, {-1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}}));
}

struct SlopeCase {
  const char* name;
  int32_t num, den;
  std::vector<int32_t> ysFromMinus3;  // centre line, x = -3..3
};

class SlopeRoundingTest : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SlopeRoundingTest, CentreLine) {
  EXPECT_EQ(CentreLineYs(GetParam().num, GetParam().den, 3), GetParam().ysFromMinus3);
}

// For minus_half, -x/2 at x = -3 is 1.5, which rounds to 2, so a negative denominator turns the
// slope around. For third, -2/3 at x = -2 rounds to -1, and -1/3 at x = -1 rounds to 0.
INSTANTIATE_TEST_SUITE_P(Slopes, SlopeRoundingTest,
                         ::testing::Values(SlopeCase{"minus_half", 1, -2, {2, 1, 0, 0, 0, -1, -2}},
                                           SlopeCase{"third", 1, 3, {-1, -1, 0, 0, 0, 1, 1}},
                                           SlopeCase{"zero_is_horizontal", 0, 5, {0, 0, 0, 0, 0, 0, 0}},
                                           SlopeCase{"steep", 7, 1, {-21, -14, -7, 0, 7, 14, 21}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SlantedLinesTest, DefaultsWithNumberOneVisitInterceptsAscendingFromLeft) {
  const std::vector<Point> pts = Samples({20, 1, 1, 1, 1000});
  ASSERT_EQ(pts.size(), 3u * 2001u);
  // The first line has intercept -20, so at x = -1000 its y is -1000 - 20.
  EXPECT_EQ(pts[0], Point(-1000, -1020));
  EXPECT_EQ(pts[2000], Point(1000, 980));
  // Index 2001 starts the centre line, intercept 0.
  EXPECT_EQ(pts[2001], Point(-1000, -1000));
  EXPECT_EQ(pts.back(), Point(1000, 1020));
  const std::vector<Point> second = Samples({20, 1, -1, 1, 1000});
  // Slope -1: the first sample, x = -1000 on intercept -20, gives 1000 - 20 = 980; the last, x =
  // 1000 on intercept 20, gives -1000 + 20 = -980.
  EXPECT_EQ(second[0], Point(-1000, 980));
  EXPECT_EQ(second.back(), Point(1000, -980));
}

struct EmptyCase {
  const char* name;
  TSlantedFamily family;
};

class EmptyFamilyTest : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyFamilyTest, VisitsNothingAndDividesNothing) {
  EXPECT_TRUE(Samples(GetParam().family).empty());
}

// A family with no lines, or with no samples per line, visits nothing and throws nothing, even
// with a zero denominator; kMin as half length also gives no points.
INSTANTIATE_TEST_SUITE_P(Families, EmptyFamilyTest,
                         ::testing::Values(EmptyCase{"number_zero_even_with_zero_denominator", {20, 0, 5, 0, 10}},
                                           EmptyCase{"number_zero_zero_over_zero", {20, 0, 0, 0, 10}},
                                           EmptyCase{"negative_number", {20, -3, 5, 0, 10}},
                                           EmptyCase{"negative_half_length_with_zero_denominator", {20, 2, 5, 0, -1}},
                                           EmptyCase{"min_half_length", {20, 2, 1, 1, kMin}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SlantedLinesTest, HalfLengthZeroGivesTheIntercepts) {
  // Number 2 gives five intercepts, -40 to 40 by 20, and half length 0 leaves only x = 0, where y
  // is the intercept.
  EXPECT_EQ(Samples({20, 2, 3, 1, 0}), (std::vector<Point>{{0, -40}, {0, -20}, {0, 0}, {0, 20}, {0, 40}}));
}

TEST(SlantedLinesTest, ZeroIntervalRepeatsTheCentreLine) {
  // Interval 0 puts all five lines on intercept 0, so 5 lines of 9 samples repeat the first 9
  // points.
  const std::vector<Point> pts = Samples({0, 2, 1, 1, 4});
  ASSERT_EQ(pts.size(), 45u);
  for (size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(pts[i], pts[i % 9]);
}

TEST(SlantedLinesTest, ZeroDenominatorFailsBeforeTheFirstSample) {
  int visited = 0;
  // 5/0 throws EZeroDivide and 0/0 throws EInvalidOp. The visit count stays zero, so the slope is
  // computed before the first point, even when half length 0 leaves a single sample.
  EXPECT_THROW(ForEachSlantedPoint({20, 1, 5, 0, 3}, [&](int32_t, int32_t) { ++visited; }), EZeroDivide);
  EXPECT_THROW(ForEachSlantedPoint({20, 1, 0, 0, 3}, [&](int32_t, int32_t) { ++visited; }), EInvalidOp);
  EXPECT_THROW(ForEachSlantedPoint({20, 1, -5, 0, 0}, [&](int32_t, int32_t) { ++visited; }), EZeroDivide);
  EXPECT_EQ(visited, 0);
}

TEST(SlantedLinesTest, ExtremeValuesWrapToThirtyTwoBits) {
  // b = kMax * -1 and kMax * 1; y = a*x + b kept to its low 32 bits.
  EXPECT_EQ(SlantedSampleY(1.0L, kMax, kMax), -2);                // 2^32 - 2 wraps to -2
  EXPECT_EQ(SlantedSampleY(static_cast<long double>(kMin), kMin, 0), 0);  // 2^62: low bits zero
  EXPECT_EQ(SlantedSampleY(-1.0L, kMin, 0), kMin);                // 2^31 wraps to -2^31
  // Intercepts are the interval times -1, 0 and 1, giving -kMax, 0 and kMax, which all fit in 32
  // bits.
  const std::vector<Point> pts = Samples({kMax, 1, 1, 1, 0});
  EXPECT_EQ(pts, (std::vector<Point>{{0, -kMax}, {0, 0}, {0, kMax}}));
  // kMin times -1 is 2^31, which wraps to kMin, so both outer lines land on kMin.
  const std::vector<Point> big = Samples({kMin, 1, 0, 1, 0});
  EXPECT_EQ(big, (std::vector<Point>{{0, kMin}, {0, 0}, {0, kMin}}));
}

TEST(SlantedLinesTest, ProductIsRoundedBeforeTheInterceptIsAdded) {
  // a = 1/3 rounded to extended; a*x for x = 3 is 0.99999...(64 bits) which
  // rounds to exactly 1.0 in extended, so y = 1 + b.
  EXPECT_EQ(SlantedSampleY(SlopeOf(1, 3), 3, 0), 1);
  // Ties follow the same rule as the lines: a half goes to its even neighbour, for either sign.
  EXPECT_EQ(SlantedSampleY(SlopeOf(1, 2), 1, 0), 0);   // 0.5 goes to 0
  EXPECT_EQ(SlantedSampleY(SlopeOf(3, 2), 1, 0), 2);   // 1.5 goes to 2
  EXPECT_EQ(SlantedSampleY(SlopeOf(5, 2), 1, 0), 2);   // 2.5 goes to 2
  EXPECT_EQ(SlantedSampleY(SlopeOf(-1, 2), 1, 0), 0);  // -0.5 goes to 0
  // -1.5 goes to the even -2.
  EXPECT_EQ(SlantedSampleY(SlopeOf(-3, 2), 1, 0), -2);
}

}  // namespace
}  // namespace pexolar
