#pragma once
// The readout's search held to the walk in drawing order over one layout.

#include <gtest/gtest.h>

#include "first_samples.h"
#include "render/retina_readout.h"

namespace pexolar::testing_support {

// Every pixel a dot covers, and a grid of other pixels (every 13th), names
// the sample whose dot the walk drew there first, or none; fails at the
// first pixel that does not. Gives how many dotted pixels it checked.
inline int ExpectFirstDotsAsWalked(const TDrawParams& p, const TPictureLayout& layout) {
  const auto first = FirstSamplesByWalking(p, layout);
  const TRetinaReadout readout(p, layout);
  int dots = 0;
  for (int row = 0; row < layout.size; ++row)
    for (int column = 0; column < layout.size; ++column) {
      const auto expected = first.find({column, row});
      if (expected == first.end() && (row % 13 != 0 || column % 13 != 0)) continue;
      const TDotFinding found = readout.FirstDotAt(column, row);
      if (expected == first.end()) {
        EXPECT_EQ(found.kind, TDotFinding::TKind::NoDot) << column << "," << row;
        if (found.kind != TDotFinding::TKind::NoDot) return dots;
        continue;
      }
      EXPECT_EQ(found.kind, TDotFinding::TKind::Dot) << column << "," << row;
      EXPECT_EQ(found.sample, expected->second) << column << "," << row;
      if (found.kind != TDotFinding::TKind::Dot || !(found.sample == expected->second)) return dots;
      ++dots;
    }
  return dots;
}

}  // namespace pexolar::testing_support
