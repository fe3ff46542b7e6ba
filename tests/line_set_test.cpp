/*
 * Checks TLineSet, the indexed view of one line family, against the ForEach walkers that visit the
 * same family point by point. Each test builds a set with YParallel, XParallel or Slanted and
 * compares its answers with a brute-force walk over lines FirstLine..LastLine and samples
 * 0..SampleCount-1. Those answers are the samples themselves, Fill and Box over runs of samples,
 * the search for lines through a sight point, and the off-sight sample visited before a given one.
 * kMax and kMin are the int32 extremes, used to put coordinates at the edge of wrapping.
 */
#include "render/line_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "param_changes.h"
#include "render/line_families.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;
constexpr int32_t kMax = 2147483647;
// Written as -2147483647 - 1 so the expression stays an int: 2147483648 alone is no int literal.
constexpr int32_t kMin = -2147483647 - 1;

// Every sample of a family as the walkers visit it.
std::vector<TPlanePoint> Walked(const TLineSet& lines) {
  std::vector<TPlanePoint> out;
  // The HasSamples test stops the walk at once for a set with no samples, so such a set yields an
  // empty vector even when FirstLine..LastLine spans lines.
  for (int64_t l = lines.FirstLine(); lines.HasSamples() && l <= lines.LastLine(); ++l)
    for (int64_t t = 0; t < static_cast<int64_t>(lines.SampleCount()); ++t) out.push_back(lines.At(l, t));
  return out;
}

// Hands forEach a recorder that stores each (x, y) it is given as a TPlanePoint, so a walker's
// output compares directly with Walked.
template <class ForEach>
std::vector<TPlanePoint> Visited(ForEach forEach) {
  std::vector<TPlanePoint> out;
  forEach([&](int32_t x, int32_t y) { out.push_back({x, y}); });
  return out;
}

TEST(LineSetTest, SamplesAreThoseOfTheFamiliesInTheirOrder) {
  // A negative spacing, a spacing of 2^30 and a negative count; each set of parameters is checked
  // for both parallel families.
  for (const TDrawParams& p : {DefaultsWith({{&TDrawParams::XNumber, 2}, {&TDrawParams::MoveY, 3}, {&TDrawParams::XInterval, -7}}),
                               DefaultsWith({{&TDrawParams::YNumber, 3}, {&TDrawParams::MoveX, 0}, {&TDrawParams::YInterval, 1 << 30}}),
                               DefaultsWith({{&TDrawParams::XNumber, -2}, {&TDrawParams::YNumber, 1}, {&TDrawParams::MoveX, -1}})}) {
    EXPECT_EQ(Walked(TLineSet::YParallel(p)), Visited([&](auto v) { ForEachYParallelPoint(p, v); }));
    EXPECT_EQ(Walked(TLineSet::XParallel(p)), Visited([&](auto v) { ForEachXParallelPoint(p, v); }));
  }
  for (const TSlantedFamily& f : {TSlantedFamily{20, 2, 1, 3, 7}, TSlantedFamily{kMax, 1, kMax, 1, 2},
                                  TSlantedFamily{0, 1, -5, 2, 0}, TSlantedFamily{3, -1, 1, 1, 5}}) {
    // Slanted takes the family and its slope, formed by SlopeOf from the family's own numerator
    // and denominator.
    EXPECT_EQ(Walked(TLineSet::Slanted(f, SlopeOf(f.slopeNum, f.slopeDen))),
              Visited([&](auto v) { ForEachSlantedPoint(f, v); }));
  }
}

TEST(LineSetTest, FillAndBoxHoldTheSamples) {
  const TSlantedFamily f{kMax, 1, 7, 3, 40};
  for (const TLineSet& lines : {TLineSet::YParallel(DefaultDrawParams()), TLineSet::XParallel(DefaultDrawParams()),
                                TLineSet::Slanted(f, SlopeOf(7, 3))}) {
    for (int64_t line = lines.FirstLine(); line <= lines.LastLine(); ++line) {
      double xs[20], ys[20];
      // Fill writes the 20 samples from index 5 on, that is 5..24, and each must equal what At
      // gives for it.
      lines.Fill(line, 5, 20, xs, ys);
      for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(xs[i], lines.At(line, 5 + i).x);
        EXPECT_EQ(ys[i], lines.At(line, 5 + i).y);
      }
      // Box takes an inclusive range, here the same 20 samples; when it gives no box (see the next
      // test) nothing is checked.
      if (const std::optional<TPlaneBox> box = lines.Box(line, 5, 24)) {
        for (int64_t t = 5; t <= 24; ++t) {
          const TPlanePoint p = lines.At(line, t);
          EXPECT_TRUE(p.x >= box->x0 && p.x <= box->x1 && p.y >= box->y0 && p.y <= box->y1) << line << " " << t;
        }
      }
    }
  }
}

TEST(LineSetTest, SlantedRunsThatWrapAroundHaveNoBox) {
  // b = 2147483647 on the line j = 1: y passes 2^31 within these samples.
  const TLineSet lines = TLineSet::Slanted({kMax, 1, 1, 1, 10}, 1.0L);
  // The whole run 0..20 crosses the wrap and gets no box, while 0..10 and 11..20 each stay on one
  // side and get one.
  EXPECT_FALSE(lines.Box(1, 0, 20).has_value());
  EXPECT_TRUE(lines.Box(1, 0, 10).has_value());
  EXPECT_TRUE(lines.Box(1, 11, 20).has_value());
}

TEST(LineSetTest, SightLinesAreExactlyTheLinesThroughTheSightPoint) {
  // Lines whose coordinate wraps to the sight point's, for spacings with
  // every power of two as a factor, found by search and by brute force.
  for (int32_t interval : {0, 1, 3, -5, 6, 1 << 20, 1 << 31, kMax, 12582912}) {
    for (int32_t sightY : {0, 4, -12, 1 << 30}) {
      const TLineSet lines = TLineSet::XParallel(DefaultsWith(
          {{&TDrawParams::YNumber, 3000}, {&TDrawParams::YInterval, interval}, {&TDrawParams::MoveX, 2}}));
      std::vector<int64_t> expected, found;
      for (int64_t l = lines.FirstLine(); l <= lines.LastLine(); ++l)
        if (lines.IsSightLine(l, sightY)) expected.push_back(l);
      // NextSightLine sets period; between consecutive lines it finds, the gap must equal it.
      uint64_t period = 0;
      for (std::optional<int64_t> l = lines.NextSightLine(lines.FirstLine(), sightY, period); l;
           l = lines.NextSightLine(*l + 1, sightY, period)) {
        found.push_back(*l);
        if (found.size() > 1) {
          EXPECT_EQ(static_cast<uint64_t>(found.back() - found[found.size() - 2]), period);
        }
      }
      EXPECT_EQ(found, expected) << interval << " " << sightY;
    }
  }
}

// The sample whose azimuth pair a line-of-sight sample keeps: the last one
// the walkers visit before it off the line of sight, found by brute force.
TEST(LineSetTest, SampleVisitedBeforeIsTheLastOffSightSampleTheWalkersVisit) {
  struct Case {
    const char* name;
    TLineSet lines;
    int32_t sightY;
  };
  const Case cases[] = {
      {"sight in the middle of a line", TLineSet::YParallel(DefaultsWith({{&TDrawParams::XNumber, 2}, {&TDrawParams::MoveY, 3}})), 1},
      {"sight at a line's first sample", TLineSet::YParallel(DefaultsWith({{&TDrawParams::XNumber, 2}, {&TDrawParams::MoveY, 3}})), 3},
      {"sight at a line's last sample", TLineSet::XParallel(DefaultsWith({{&TDrawParams::YNumber, 1}, {&TDrawParams::MoveX, 0}})), 0},
      {"one-sample lines, every other one on the sight line",
       TLineSet::XParallel(DefaultsWith({{&TDrawParams::YNumber, 3}, {&TDrawParams::MoveX, 0}, {&TDrawParams::YInterval, 1 << 31}})), 0},
      {"all lines the same sight sample",
       TLineSet::YParallel(DefaultsWith({{&TDrawParams::XNumber, 2}, {&TDrawParams::MoveY, 0}, {&TDrawParams::XInterval, 0}})), 0},
      {"slanted lines through the sight point", TLineSet::Slanted({0, 2, 1, 2, 2}, SlopeOf(1, 2)), 0},
  };
  for (const Case& c : cases) {
    std::optional<TPlanePoint> last;  // last off-sight sample visited so far
    for (int64_t l = c.lines.FirstLine(); l <= c.lines.LastLine(); ++l) {
      for (int64_t t = 0; t < static_cast<int64_t>(c.lines.SampleCount()); ++t) {
        // Asked before sample t is recorded, so the expected answer is the last off-sight sample
        // strictly before it, and nullopt until one has been seen.
        EXPECT_EQ(c.lines.SampleVisitedBefore(l, t, c.sightY), last) << c.name << " line " << l << " sample " << t;
        const TPlanePoint p = c.lines.At(l, t);
        // The sight point is (0, sightY); samples there are skipped.
        if (!(p.x == 0 && p.y == c.sightY)) last = p;
      }
      // Index SampleCount, one past a line's end, asks for the sample visited before the next line
      // begins.
      EXPECT_EQ(c.lines.SampleVisitedBefore(l, static_cast<int64_t>(c.lines.SampleCount()), c.sightY), last)
          << c.name << " after line " << l;
    }
  }
}

TEST(LineSetTest, SightSampleIndexIsThePointOnTheLineOfSight) {
  const TDrawParams p = DefaultsWith({{&TDrawParams::XNumber, 1}, {&TDrawParams::MoveY, 5}});
  const TLineSet y = TLineSet::YParallel(p);
  // With MoveY 5 the single line's sample at index t is the point (0, 3) on the line of sight.
  const int64_t t = y.SightSampleIndex(3);
  EXPECT_EQ(y.At(0, t), (TPlanePoint{0, 3}));
  EXPECT_EQ(y.SightSampleIndex(6), -1) << "beyond the line's end";
  EXPECT_EQ(y.SightSampleIndex(std::nullopt), -1);
  const TLineSet x = TLineSet::XParallel(DefaultsWith({{&TDrawParams::YNumber, 1}, {&TDrawParams::MoveX, 4}}));
  EXPECT_EQ(x.At(0, x.SightSampleIndex(0)), (TPlanePoint{0, 0}));
  // With MoveX at the int32 minimum no sample lies on the line of sight and the index is -1.
  EXPECT_EQ(TLineSet::XParallel(DefaultsWith({{&TDrawParams::MoveX, kMin}})).SightSampleIndex(0), -1);
}

}  // namespace
}  // namespace pexolar
