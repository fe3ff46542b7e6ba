#include "render/line_family.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/errors.h"
#include "param_changes.h"
#include "render/line_families.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;
constexpr int32_t kMax = 2147483647;
constexpr int32_t kMin = -2147483647 - 1;

// Every sample of a family as the walkers visit it.
std::vector<TPlanePoint> Walked(const TLineFamily& lines) {
  std::vector<TPlanePoint> out;
  for (int64_t l = lines.FirstLine(); lines.HasSamples() && l <= lines.LastLine(); ++l)
    for (int64_t t = 0; t < static_cast<int64_t>(lines.SampleCount()); ++t) out.push_back(lines.At(l, t));
  return out;
}

template <class ForEach>
std::vector<TPlanePoint> Visited(ForEach forEach) {
  std::vector<TPlanePoint> out;
  forEach([&](int32_t x, int32_t y) { out.push_back({x, y}); });
  return out;
}

TEST(LineFamilyTest, SamplesAreThoseOfTheFamiliesInTheirOrder) {
  for (const TDrawParams& p : {DefaultsWith({{&TDrawParams::XNumber, 2}, {&TDrawParams::MoveY, 3}, {&TDrawParams::XInterval, -7}}),
                               DefaultsWith({{&TDrawParams::YNumber, 3}, {&TDrawParams::MoveX, 0}, {&TDrawParams::YInterval, 1 << 30}}),
                               DefaultsWith({{&TDrawParams::XNumber, -2}, {&TDrawParams::YNumber, 1}, {&TDrawParams::MoveX, -1}})}) {
    EXPECT_EQ(Walked(TLineFamily::YParallel(p)), Visited([&](auto v) { ForEachYParallelPoint(p, v); }));
    EXPECT_EQ(Walked(TLineFamily::XParallel(p)), Visited([&](auto v) { ForEachXParallelPoint(p, v); }));
  }
  for (const TSlantedFamily& f : {TSlantedFamily{20, 2, 1, 3, 7}, TSlantedFamily{kMax, 1, kMax, 1, 2},
                                  TSlantedFamily{0, 1, -5, 2, 0}, TSlantedFamily{3, -1, 1, 1, 5}}) {
    EXPECT_EQ(Walked(TLineFamily::Slanted(TFamilyId::Slant1, f)),
              Visited([&](auto v) { ForEachSlantedPoint(f, v); }));
  }
}

TEST(LineFamilyTest, FillAndBoxHoldTheSamples) {
  const TSlantedFamily f{kMax, 1, 7, 3, 40};
  for (const TLineFamily& lines : {TLineFamily::YParallel(DefaultDrawParams()), TLineFamily::XParallel(DefaultDrawParams()),
                                TLineFamily::Slanted(TFamilyId::Slant1, f)}) {
    for (int64_t line = lines.FirstLine(); line <= lines.LastLine(); ++line) {
      double xs[20], ys[20];
      lines.Fill(line, 5, 20, xs, ys);
      for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(xs[i], lines.At(line, 5 + i).x);
        EXPECT_EQ(ys[i], lines.At(line, 5 + i).y);
      }
      if (const std::optional<TPlaneBox> box = lines.Box(line, 5, 24)) {
        for (int64_t t = 5; t <= 24; ++t) {
          const TPlanePoint p = lines.At(line, t);
          EXPECT_TRUE(p.x >= box->x0 && p.x <= box->x1 && p.y >= box->y0 && p.y <= box->y1) << line << " " << t;
        }
      }
    }
  }
}

// A slanted run's box spans exactly its samples' y, however large a x + b
// grows and however near a half it lands (halves, thirds, slopes beyond
// 2^31 with x near 2^31, where double precision alone cannot round it).
TEST(LineFamilyTest, SlantedBoxesSpanExactlyTheSamplesY) {
  struct Case {
    int32_t slopeNum, slopeDen, halfLength, interval;
  };
  for (const Case c : {Case{1, 2, 1000, 1}, Case{1, 6, 1000, 3}, Case{-7, 2, 1000, 5}, Case{1, 3, 1000, 1},
                       Case{3, 10, 5000, 7}, Case{kMax, 2, kMax, 1}, Case{kMax, 3, kMax, kMax / 5},
                       Case{-kMax, 7, kMax, 1 << 20}, Case{kMax, 1, 1 << 16, 1}, Case{1, 1 << 30, kMax, 1}}) {
    const TLineFamily lines = TLineFamily::Slanted(TFamilyId::Slant1, {c.interval, 2, c.slopeNum, c.slopeDen, c.halfLength});
    const int64_t last = static_cast<int64_t>(lines.SampleCount()) - 1;
    for (int64_t line = lines.FirstLine(); line <= lines.LastLine(); ++line)
      for (const int64_t t0 : {int64_t{0}, last / 2 - 1, last / 2 + 1, last - 40, last - 3}) {
        for (const int64_t length : {1, 2, 7, 40}) {
          const int64_t t1 = std::min(last, t0 + length - 1);
          const std::optional<TPlaneBox> box = lines.Box(line, line, t0, t1);
          if (!box) continue;
          int64_t lo = INT64_MAX, hi = INT64_MIN;
          for (int64_t t = t0; t <= t1; ++t) lo = std::min<int64_t>(lo, lines.At(line, t).y), hi = std::max<int64_t>(hi, lines.At(line, t).y);
          EXPECT_EQ(box->y0, lo) << c.slopeNum << "/" << c.slopeDen << " line " << line << " samples " << t0 << ".." << t1;
          EXPECT_EQ(box->y1, hi) << c.slopeNum << "/" << c.slopeDen << " line " << line << " samples " << t0 << ".." << t1;
        }
      }
  }
}

TEST(LineFamilyTest, SlantedRunsThatWrapAroundHaveNoBox) {
  // b = 2147483647 on the line j = 1: y passes 2^31 within these samples.
  const TLineFamily lines = TLineFamily::Slanted(TFamilyId::Slant1, {kMax, 1, 1, 1, 10});
  EXPECT_FALSE(lines.Box(1, 0, 20).has_value());
  EXPECT_TRUE(lines.Box(1, 0, 10).has_value());
  EXPECT_TRUE(lines.Box(1, 11, 20).has_value());
}

TEST(LineFamilyTest, SightLinesAreExactlyTheLinesThroughTheSightPoint) {
  // Lines whose coordinate wraps to the sight point's, for spacings with
  // every power of two as a factor, found by search and by brute force.
  for (int32_t interval : {0, 1, 3, -5, 6, 1 << 20, 1 << 31, kMax, 12582912}) {
    for (int32_t sightY : {0, 4, -12, 1 << 30}) {
      const TLineFamily lines = TLineFamily::XParallel(DefaultsWith(
          {{&TDrawParams::YNumber, 3000}, {&TDrawParams::YInterval, interval}, {&TDrawParams::MoveX, 2}}));
      std::vector<int64_t> expected, found;
      for (int64_t l = lines.FirstLine(); l <= lines.LastLine(); ++l)
        if (lines.IsSightLine(l, sightY)) expected.push_back(l);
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

// A turned gaze's line of sight meets the plane at a whole point anywhere:
// the lines holding a sample there are those of the coordinates found, as
// brute force over the lines says, for axis-parallel and slanted families
// (where a slope of 1/2 rounds two intercepts to one y, and a steep one
// wraps y around the 32-bit range).
TEST(LineFamilyTest, SightLinesAtAPointAreThoseOfItsCoordinates) {
  using P = TDrawParams;
  const TLineFamily families[] = {
      TLineFamily::YParallel(DefaultsWith({{&P::XNumber, 3000}, {&P::XInterval, 3}, {&P::MoveY, 40}})),
      TLineFamily::XParallel(DefaultsWith({{&P::YNumber, 3000}, {&P::YInterval, -1 << 20}, {&P::MoveX, 40}})),
      TLineFamily::Slanted(TFamilyId::Slant1, {1, 3000, 1, 2, 40}),
      TLineFamily::Slanted(TFamilyId::Slant1, {-1, 3000, -7, 3, 40}),
      TLineFamily::Slanted(TFamilyId::Slant2, {1, 3000, kMax, 1, 40}),
      TLineFamily::Slanted(TFamilyId::Slant2, {0, 3000, 5, 2, 40}),
  };
  int held = 0;
  for (const TLineFamily& lines : families)
    for (const TPlanePoint point : {TPlanePoint{1, 2}, TPlanePoint{1, 1}, TPlanePoint{-3, 7}, TPlanePoint{0, 0},
                                    TPlanePoint{3, 30}, TPlanePoint{2, -2}, TPlanePoint{41, 0}}) {
      SCOPED_TRACE(::testing::Message() << "point " << point.x << "," << point.y);
      std::vector<int64_t> expected;
      for (int64_t l = lines.FirstLine(); l <= lines.LastLine(); ++l)
        if (lines.IsSightLineAt(l, point)) expected.push_back(l);
      if (lines.SightSampleIndexAt(point) < 0) {
        EXPECT_TRUE(expected.empty());
        continue;
      }
      std::vector<int32_t> coordinates;
      ASSERT_TRUE(lines.SightCoordinatesAt(point, 16, coordinates));
      std::vector<int64_t> found;
      for (const int32_t c : coordinates) {
        uint64_t period = 0;
        for (std::optional<int64_t> l = lines.NextLineAt(lines.FirstLine(), c, period); l;
             l = lines.NextLineAt(*l + 1, c, period))
          found.push_back(*l);
      }
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, expected);
      held += !expected.empty();
    }
  EXPECT_GT(held, 6);
  // y = round(x / 2 + b) at x = 1 rounds half to even: b = 1 and b = 2 both
  // give 2, no b gives 1.
  std::vector<int32_t> coordinates;
  const TLineFamily half = TLineFamily::Slanted(TFamilyId::Slant1, {1, 3, 1, 2, 5});
  ASSERT_TRUE(half.SightCoordinatesAt({1, 2}, 16, coordinates));
  EXPECT_EQ(coordinates, (std::vector<int32_t>{1, 2}));
  ASSERT_TRUE(half.SightCoordinatesAt({1, 1}, 16, coordinates));
  EXPECT_TRUE(coordinates.empty());
  // A steep slope at x = 1 reaches every y: y = b + a wraps for the b above 0.
  const TLineFamily steep = TLineFamily::Slanted(TFamilyId::Slant1, {1, 3, kMax, 1, 5});
  ASSERT_TRUE(steep.SightCoordinatesAt({1, kMin}, 16, coordinates));
  EXPECT_EQ(coordinates, (std::vector<int32_t>{1}));
}

// The sample whose azimuth pair a line-of-sight sample keeps: the last one
// the walkers visit before it off the line of sight, found by brute force.
TEST(LineFamilyTest, SampleVisitedBeforeIsTheLastOffSightSampleTheWalkersVisit) {
  struct Case {
    const char* name;
    TLineFamily lines;
    int32_t sightY;
  };
  const Case cases[] = {
      {"sight in the middle of a line", TLineFamily::YParallel(DefaultsWith({{&TDrawParams::XNumber, 2}, {&TDrawParams::MoveY, 3}})), 1},
      {"sight at a line's first sample", TLineFamily::YParallel(DefaultsWith({{&TDrawParams::XNumber, 2}, {&TDrawParams::MoveY, 3}})), 3},
      {"sight at a line's last sample", TLineFamily::XParallel(DefaultsWith({{&TDrawParams::YNumber, 1}, {&TDrawParams::MoveX, 0}})), 0},
      {"one-sample lines, every other one on the sight line",
       TLineFamily::XParallel(DefaultsWith({{&TDrawParams::YNumber, 3}, {&TDrawParams::MoveX, 0}, {&TDrawParams::YInterval, 1 << 31}})), 0},
      {"all lines the same sight sample",
       TLineFamily::YParallel(DefaultsWith({{&TDrawParams::XNumber, 2}, {&TDrawParams::MoveY, 0}, {&TDrawParams::XInterval, 0}})), 0},
      {"slanted lines through the sight point", TLineFamily::Slanted(TFamilyId::Slant2, {0, 2, 1, 2, 2}), 0},
  };
  for (const Case& c : cases) {
    std::optional<TPlanePoint> last;  // last off-sight sample visited so far
    for (int64_t l = c.lines.FirstLine(); l <= c.lines.LastLine(); ++l) {
      for (int64_t t = 0; t < static_cast<int64_t>(c.lines.SampleCount()); ++t) {
        EXPECT_EQ(c.lines.SampleVisitedBefore(l, t, c.sightY), last) << c.name << " line " << l << " sample " << t;
        const TPlanePoint p = c.lines.At(l, t);
        if (!(p.x == 0 && p.y == c.sightY)) last = p;
      }
      EXPECT_EQ(c.lines.SampleVisitedBefore(l, static_cast<int64_t>(c.lines.SampleCount()), c.sightY), last)
          << c.name << " after line " << l;
    }
  }
}

TEST(LineFamilyTest, SightSampleIndexIsThePointOnTheLineOfSight) {
  const TDrawParams p = DefaultsWith({{&TDrawParams::XNumber, 1}, {&TDrawParams::MoveY, 5}});
  const TLineFamily y = TLineFamily::YParallel(p);
  const int64_t t = y.SightSampleIndex(3);
  EXPECT_EQ(y.At(0, t), (TPlanePoint{0, 3}));
  EXPECT_EQ(y.SightSampleIndex(6), -1) << "beyond the line's end";
  EXPECT_EQ(y.SightSampleIndex(std::nullopt), -1);
  const TLineFamily x = TLineFamily::XParallel(DefaultsWith({{&TDrawParams::YNumber, 1}, {&TDrawParams::MoveX, 4}}));
  EXPECT_EQ(x.At(0, x.SightSampleIndex(0)), (TPlanePoint{0, 0}));
  EXPECT_EQ(TLineFamily::XParallel(DefaultsWith({{&TDrawParams::MoveX, kMin}})).SightSampleIndex(0), -1);
}

// The lines a search or a view takes for a range of coordinates: every line
// whose coordinate lies in the range, found by brute force; exactly those
// where the coordinates do not wrap.
TEST(LineFamilyTest, LinesWithinHoldEveryLineWhoseCoordinateLiesInTheRange) {
  struct Case {
    int32_t spacing;
    int32_t number;
    long double lo, hi;
  };
  const Case cases[] = {
      {7, 20, -30, 45},     {-7, 20, -30, 45},        {7, 20, 1000, 2000},  {7, 20, -1000, -500},
      {0, 5, -1, 1},        {0, 5, 1, 2},             {3, 9, 4.5L, 4.9L},   {1 << 30, 6, -1, 1},
      {kMax, 3, -100, 100}, {5, 4, -1e30L, 1e30L},    {-1, 50, -2.5L, 7},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.spacing) + " x " + std::to_string(c.number);
    const TLineFamily lines = TLineFamily::XParallel(
        DefaultsWith({{&TDrawParams::YNumber, c.number}, {&TDrawParams::YInterval, c.spacing}}));
    const TLineRange range = lines.LinesWithin(c.lo, c.hi);
    for (int64_t l = lines.FirstLine(); l <= lines.LastLine(); ++l) {
      const long double coordinate = lines.LineCoordinate(l);
      const bool inside = coordinate >= c.lo && coordinate <= c.hi;
      const bool taken = l >= range.first && l <= range.last;
      if (c.spacing == 0) {
        EXPECT_EQ(taken, inside && l == lines.FirstLine()) << name << " line " << l << ": only the first draws";
      } else if (range.wraps) {
        EXPECT_TRUE(taken || !inside) << name << " line " << l;
      } else {
        EXPECT_EQ(taken, inside) << name << " line " << l;
      }
    }
  }
}

// The plan view's lines in a box: every line with a sample inside the box.
TEST(LineFamilyTest, LinesCrossingABoxHoldEveryLineWithASampleInIt) {
  const TDrawParams p = DefaultsWith({{&TDrawParams::XNumber, 30}, {&TDrawParams::XInterval, 3},
                                      {&TDrawParams::MoveY, 20}, {&TDrawParams::YNumber, 30},
                                      {&TDrawParams::YInterval, -4}, {&TDrawParams::MoveX, 20}});
  const std::array<TSlantedFamily, 2> slanted = {TSlantedFamily{5, 30, -7, 3, 20}, TSlantedFamily{2, 40, 1, 9, 30}};
  for (const TLineFamily& lines : {TLineFamily::YParallel(p), TLineFamily::XParallel(p),
                                   TLineFamily::Slanted(TFamilyId::Slant1, slanted[0]),
                                   TLineFamily::Slanted(TFamilyId::Slant2, slanted[1])}) {
    struct Box {
      double x0, x1, y0, y1;
    };
    for (const Box box : {Box{-10, 4, -3, 12}, Box{15, 40, -50, -12}, Box{-3, -3, 0, 0}, Box{-2.5, 7.25, 1.5, 30}}) {
      const TLineRange range = lines.LinesCrossing(box.x0, box.x1, box.y0, box.y1);
      for (int64_t l = lines.FirstLine(); l <= lines.LastLine(); ++l)
        for (int64_t t = 0; t < static_cast<int64_t>(lines.SampleCount()); ++t) {
          const TPlanePointF q = lines.Straight(l, static_cast<long double>(lines.AlongAt(t)));
          if (q.x >= box.x0 && q.x <= box.x1 && q.y >= box.y0 && q.y <= box.y1) {
            EXPECT_TRUE(l >= range.first && l <= range.last)
                << static_cast<int>(lines.Id()) << " line " << l << " sample " << t;
          }
        }
    }
  }
}

// The families of a pass and how far it gets: it stops at a slanted family
// with samples whose slope cannot be formed, with that slope's error; a
// family without samples forms no slope and stops nothing.
TEST(LineFamilyTest, PassFamiliesStopAtTheFirstSlopeThatCannotBeFormed) {
  enum class Error { None, ZeroDivide, InvalidOp };
  struct Case {
    const char* name;
    TDrawParams params;
    int drawn;
    Error error;
  };
  const Case cases[] = {
      {"defaults", DefaultDrawParams(), 4, Error::None},
      {"first slope over 0", DefaultsWith({{&TDrawParams::Slant1Number, 1}, {&TDrawParams::Slant1SlopeDen, 0}}), 2,
       Error::ZeroDivide},
      {"first slope 0 over 0",
       DefaultsWith({{&TDrawParams::Slant1Number, 1}, {&TDrawParams::Slant1SlopeNum, 0}, {&TDrawParams::Slant1SlopeDen, 0}}),
       2, Error::InvalidOp},
      {"second slope over 0", DefaultsWith({{&TDrawParams::Slant2Number, 2}, {&TDrawParams::Slant2SlopeDen, 0}}), 3,
       Error::ZeroDivide},
      {"slope over 0 without lines", DefaultsWith({{&TDrawParams::Slant1Number, 0}, {&TDrawParams::Slant1SlopeDen, 0}}),
       4, Error::None},
      {"slope over 0 without samples",
       DefaultsWith({{&TDrawParams::Slant1MoveX, -1}, {&TDrawParams::Slant1SlopeDen, 0}}), 4, Error::None},
  };
  for (const Case& c : cases) {
    const TPassFamilies pass = PassFamiliesOf(c.params);
    EXPECT_EQ(pass.drawn, c.drawn) << c.name;
    Error raised = Error::None;
    try {
      if (pass.failure) std::rethrow_exception(pass.failure);
    } catch (const EZeroDivide&) {
      raised = Error::ZeroDivide;
    } catch (const EInvalidOp&) {
      raised = Error::InvalidOp;
    }
    EXPECT_EQ(raised, c.error) << c.name;
    for (int i = 0; i < kFamilyCount; ++i)
      EXPECT_EQ(pass.families[static_cast<size_t>(i)].Id(), static_cast<TFamilyId>(i)) << c.name;
  }
}

// Across families the sample visited before is the last one off the line of
// sight in the pass's drawing order, also over families without samples.
TEST(LineFamilyTest, PassSampleVisitedBeforeIsTheLastOffSightSampleOfThePass) {
  const TDrawParams p = DefaultsWith({{&TDrawParams::XNumber, 1}, {&TDrawParams::XInterval, 0}, {&TDrawParams::MoveY, 0},
                                      {&TDrawParams::YNumber, 0}, {&TDrawParams::Slant1Number, 2},
                                      {&TDrawParams::Slant1Interval, 0}, {&TDrawParams::Slant1MoveX, 1},
                                      {&TDrawParams::Slant2Number, 1}, {&TDrawParams::Slant2MoveX, 0}});
  const TPassFamilies pass = PassFamiliesOf(p);
  ASSERT_EQ(pass.drawn, 4);
  for (const int32_t sightY : {0, 3}) {
    std::optional<TPlanePoint> last;
    for (int fi = 0; fi < pass.drawn; ++fi) {
      const TLineFamily& lines = pass.families[static_cast<size_t>(fi)];
      if (!lines.HasSamples()) continue;
      for (int64_t l = lines.FirstLine(); l <= lines.LastLine(); ++l)
        for (int64_t t = 0; t < static_cast<int64_t>(lines.SampleCount()); ++t) {
          EXPECT_EQ(pass.SampleVisitedBefore(fi, l, t, sightY), last) << "family " << fi << " line " << l << " sample " << t;
          const TPlanePoint q = lines.At(l, t);
          if (!(q.x == 0 && q.y == sightY)) last = q;
        }
    }
  }
}

}  // namespace
}  // namespace pexolar
