#include "export/params/shortest_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace pexolar {
namespace {

// The printf route must give std::to_chars's text, byte for byte, wherever
// the SVG writer uses it: picture coordinates, half pixels, radii, curve
// points with long fractions, tiny and large magnitudes, ties between the
// fixed and the scientific form.
TEST(ShortestNumberTest, PrintfRouteWritesWhatToCharsWrites) {
  std::vector<double> values = {0,     -0.0,    1,      -1,     0.5,   249.5,  250,   500,  1e-4, 1e-5,
                                0.001, 1234567, 1e15,   4e15,   9e15,  1.5e-7, 0.1,   0.3,  -0.2, 100,
                                1e3,   12e4,    123e10, 1e-300, 5e-324, 0.30000000000000004};
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> place(-1000, 1000);
  std::uniform_int_distribution<int> scale(-20, 12);  // below 2^53
  for (int i = 0; i < 20000; ++i) values.push_back(place(random));
  for (int i = 0; i < 20000; ++i) values.push_back(place(random) * std::pow(10.0, scale(random)));
  for (int i = 0; i < 2000; ++i) values.push_back(std::round(place(random) * 8) / 8);
  for (const double v : values) {
    ASSERT_EQ(ShortestNumberByPrintf(v), ShortestNumber(v)) << std::hexfloat << v;
  }
}

}  // namespace
}  // namespace pexolar
