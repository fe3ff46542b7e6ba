/*
 * Measures FastAtanNonNegative's relative error against long double atanl over random magnitudes
 * and chosen edge points, and requires the worst case to stay below a tenth of
 * kFastAtanRelativeError.
 */
#include "render/fast_atan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace pexolar {
namespace {

TEST(FastAtanTest, StaysWithinItsStatedErrorOfTheExtendedArctangent) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(1, 2);
  double worst = 0;
  auto check = [&](double q) {
    const long double exact = atanl(static_cast<long double>(q));
    worst = std::max(worst, static_cast<double>(fabsl((FastAtanNonNegative(q) - exact) / exact)));
  };
  // random() % 120 - 60 gives exponents -60 to 59, so a mantissa of 1.5 with exponent 3 gives q =
  // 12.
  for (int i = 0; i < 200000; ++i) check(std::ldexp(mantissa(random), static_cast<int>(random() % 120) - 60));
  // The edges between the argument reductions, and far ends.
  for (double q : {0.19891236737965798, 0.19891236737965801, 0.41421356237309503, 0.66817863791929886,
                   0.66817863791929897, 1.0, 1.4966057626654888, 1.4966057626654892, 2.4142135623730949,
                   5.0273394921258472, 5.0273394921258490, 1e-200, 1e-20, 1e20, 1e300})
    check(q);
  EXPECT_LT(worst, kFastAtanRelativeError / 10);
  // Zero is checked on its own because the relative error divides by the exact value, which is 0
  // there.
  EXPECT_EQ(FastAtanNonNegative(0.0), 0.0);
}

}  // namespace
}  // namespace pexolar
