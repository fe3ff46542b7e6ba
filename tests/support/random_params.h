#pragma once
// Parameter sets drawn at random for the tests that compare whole pictures:
// every parameter of the table takes small and edge values.

#include <cstdint>
#include <map>
#include <random>
#include <string_view>
#include <vector>

#include "core/draw_params.h"
#include "int32_limits.h"

namespace pexolar::testing_support {

// The values each parameter takes in the random passes, by its name in the
// parameter table: small and edge values, kept where a pass stays quick.
inline const std::map<std::string_view, std::vector<int32_t>> kRandomValues = {
    {"ElevationDeg", {0, 1, 30, 45, 89, 90, 120, 180, -30, 359}},
    {"PlaneDistance", {50, 1, 0, -1, -50, 5000, kMax, kMin}},
    {"XInterval", {1, 10, -10, 0, 7, 1 << 30, kMin}},
    {"XNumber", {0, 1, 3, -1}},
    {"MoveY", {0, 1, 40, 400, -1}},
    {"YInterval", {1, 10, -10, 0, 7, kMax}},
    {"YNumber", {0, 1, 3, -1}},
    {"MoveX", {0, 1, 40, 400, -1}},
    {"Slant1Interval", {1, 20, 0, -3, kMax}},
    {"Slant1Number", {0, 1, 2}},
    {"Slant1SlopeNum", {1, -1, 0, 3, 1000}},
    {"Slant1SlopeDen", {1, 2, 3, -2, 0}},
    {"Slant1MoveX", {0, 40, 400}},
    {"Slant2Interval", {1, 20, 0}},
    {"Slant2Number", {0, 1, 2}},
    {"Slant2SlopeNum", {1, -1, 0, 7}},
    {"Slant2SlopeDen", {1, 2, -3, 0}},
    {"Slant2MoveX", {0, 40, 400}},
};

// Parameters drawn from kRandomValues, in the table's order.
inline TDrawParams RandomParams(std::mt19937& random) {
  TDrawParams p;
  for (const TDrawParamField& field : kDrawParamFields) {
    const std::vector<int32_t>& values = kRandomValues.at(field.name);
    p.*field.member = values[random() % values.size()];
  }
  return p;
}

// Small families of every kind for the geometry's tests: spacings up to 60
// either way, up to two lines each side, half-lengths up to halfLength, and
// slanted slopes of either sign. pick(lo, hi) gives a whole number from lo
// to hi; it is called in the same order every time, so a seed keeps its sets.
template <typename TPick>
void SetSmallRandomFamilies(TDrawParams& p, TPick& pick, int32_t halfLength) {
  p.XInterval = pick(-60, 60), p.XNumber = pick(0, 2), p.MoveY = pick(0, halfLength);
  p.YInterval = pick(-60, 60), p.YNumber = pick(0, 2), p.MoveX = pick(0, halfLength);
  p.Slant1Interval = pick(-60, 60), p.Slant1Number = pick(0, 2), p.Slant1MoveX = pick(0, halfLength);
  p.Slant1SlopeNum = pick(-5, 5), p.Slant1SlopeDen = pick(1, 4) * (pick(0, 1) ? 1 : -1);
  p.Slant2Interval = pick(-60, 60), p.Slant2Number = pick(0, 2), p.Slant2MoveX = pick(0, halfLength);
  p.Slant2SlopeNum = pick(-7, 7), p.Slant2SlopeDen = pick(1, 3);
}

}  // namespace pexolar::testing_support
