#include "render/fast_projection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "kernel_targets.h"

namespace pexolar {
namespace {

struct View {
  int32_t elevation, distance;
};

const View kViews[] = {{0, 50}, {1, 50}, {30, 50}, {45, 1}, {89, 50}, {90, 50}, {120, 50}, {180, 50},
                       {-60, 50}, {30, 0}, {0, -50}, {60, -7}, {75, 2000000}};

std::string Name(const View& v) { return std::to_string(v.elevation) + "deg at " + std::to_string(v.distance); }

TEST(FastProjectionTest, EdgesSplitTheBranchesExactlyWhereTheExtendedTestsDo) {
  for (const View& v : kViews) {
    const TProjectionState s = MakeProjectionState(v.elevation, v.distance);
    const TFastProjection fast(s);
    const TProjectionConstants& k = s.Constants;
    for (int64_t y : {-2147483648LL, -100000LL, -51LL, -50LL, -49LL, -1LL, 0LL, 1LL, 49LL, 50LL, 51LL, 86LL, 87LL,
                      2147483647LL}) {
      const long double Y = static_cast<long double>(y);
      EXPECT_EQ(fast.FrontAt(y), k.T * Y > -k.I) << Name(v) << " y " << y;
      EXPECT_EQ(fast.SineNonNegativeAt(y), Y >= k.TI) << Name(v) << " y " << y;
    }
  }
}

TEST(FastProjectionTest, LineOfSightOnlyWhereTanTimesDistanceIsWhole) {
  EXPECT_EQ(TFastProjection(MakeProjectionState(0, 50)).LineOfSightY(), 0);
  EXPECT_EQ(TFastProjection(MakeProjectionState(30, 0)).LineOfSightY(), 0);
  EXPECT_FALSE(TFastProjection(MakeProjectionState(30, 50)).LineOfSightY().has_value());
}

// The kernel's dot for a single point: a batch of one.
std::optional<TDotCentre> PointDot(const TFastProjection& fast, int32_t x, int32_t y) {
  TPointBatch batch;
  batch.count = 1;
  batch.x[0] = x;
  batch.y[0] = y;
  fast.PointDots(batch);
  if (!batch.decided[0]) return std::nullopt;
  return TDotCentre{batch.px[0], batch.py[0]};
}

bool IsLineOfSight(const TFastProjection& fast, int64_t x, int64_t y) {
  return x == 0 && fast.LineOfSightY() && y == *fast.LineOfSightY();
}

// Every decided dot, single or batched, is the extended evaluation's dot,
// with every build of the kernel the machine can execute.
TEST(FastProjectionTest, DecidedPointsAgreeWithTheExactDot) {
  testing_support::ForEachKernelTarget([] {
    for (const View& v : kViews) {
      const TProjectionState s = MakeProjectionState(v.elevation, v.distance);
      const TFastProjection fast(s);
      int undecided = 0, total = 0;
      for (int32_t x = -300; x <= 300; x += 7) {
        TPointBatch batch;
        batch.count = 0;
        for (int32_t y = -3000; y <= 3000; y += 97) {
          if (IsLineOfSight(fast, x, y)) continue;
          batch.x[batch.count] = x, batch.y[batch.count] = y;
          if (++batch.count == TPointBatch::kCapacity) break;
        }
        fast.PointDots(batch);
        for (int i = 0; i < batch.count; ++i) {
          const int32_t px = static_cast<int32_t>(batch.x[i]), py = static_cast<int32_t>(batch.y[i]);
          const std::optional<TDotCentre> exact = ExactDot(s, px, py);
          const std::optional<TDotCentre> single = PointDot(fast, px, py);
          ++total;
          if (single) {
            ASSERT_TRUE(exact) << Name(v) << " " << px << "," << py;
            EXPECT_EQ(single->px, exact->px);
            EXPECT_EQ(single->py, exact->py);
          }
          if (!batch.decided[i]) {
            ++undecided;
            continue;
          }
          ASSERT_TRUE(exact) << Name(v) << " " << px << "," << py;
          EXPECT_EQ(batch.px[i], exact->px) << Name(v) << " " << px << "," << py;
          EXPECT_EQ(batch.py[i], exact->py) << Name(v) << " " << px << "," << py;
        }
      }
      EXPECT_LT(undecided, total / 20) << Name(v) << ": the fast path should decide nearly every point";
    }
  });
}

// Every point of a box lands on a dot its bounds allow, for lines (boxes one
// coordinate wide) and for whole patches of the plane.
TEST(FastProjectionTest, BoxBoundsHoldTheDotOfEveryPoint) {
  struct Shape {
    int32_t width, height;
  };
  for (const View& v : kViews) {
    const TProjectionState s = MakeProjectionState(v.elevation, v.distance);
    const TFastProjection fast(s);
    int single = 0;
    for (const Shape shape : {Shape{0, 600}, Shape{600, 0}, Shape{40, 40}, Shape{3, 200}}) {
      for (int32_t x0 : {-900, -40, 3, 250, 5000}) {
        for (int32_t y0 = -20000; y0 < 20000; y0 += 1234) {
          const TPlaneBox box{x0, x0 + shape.width, y0, y0 + shape.height};
          const TBoxDots dots = fast.BoxDots(box);
          if (dots.kind == TBoxDots::kUnknown) continue;
          const TDotBounds& d = dots.bounds;
          const bool oneCell = std::ceil(d.fxLo - 0.5) == std::floor(d.fxHi + 0.5) &&
                               std::ceil(d.fyLo - 0.5) == std::floor(d.fyHi + 0.5);
          single += oneCell;
          for (int64_t x = box.x0; x <= box.x1; ++x)
            for (int64_t y = box.y0; y <= box.y1; ++y) {
              const std::optional<TDotCentre> exact = ExactDot(s, static_cast<int32_t>(x), static_cast<int32_t>(y));
              if (dots.kind == TBoxDots::kNoDot) {
                ASSERT_FALSE(exact) << Name(v) << " " << x << "," << y;
                continue;
              }
              ASSERT_TRUE(exact) << Name(v) << " " << x << "," << y;
              const double kx = exact->px - RetinaCentre, ky = RetinaCentre - exact->py;
              ASSERT_TRUE(kx >= std::ceil(d.fxLo - 0.5) && kx <= std::floor(d.fxHi + 0.5) &&
                          ky >= std::ceil(d.fyLo - 0.5) && ky <= std::floor(d.fyHi + 0.5))
                  << Name(v) << " " << x << "," << y;
            }
        }
      }
    }
    if (v.distance != 0) {
      EXPECT_GT(single, 0) << Name(v) << ": some boxes should land on one dot";
    }
  }
}

// Runs that end right at a cell edge: along a line, the samples up to the
// last one before the dot changes, and those up to the first one after it.
// A run may land on one dot only when every sample in it does.
TEST(FastProjectionTest, RunsEndingAtACellEdgeAreBoundedExactly) {
  for (const View& v : {View{0, 50}, View{30, 50}, View{89, 50}}) {
    const TProjectionState s = MakeProjectionState(v.elevation, v.distance);
    const TFastProjection fast(s);
    int edges = 0;
    for (int32_t y : {-300, 7, 400}) {
      std::optional<TDotCentre> before = ExactDot(s, 20, y);
      for (int32_t x = 21; x < 3000 && edges < 200; ++x) {
        const std::optional<TDotCentre> here = ExactDot(s, x, y);
        if (!before || !here || (here->px == before->px && here->py == before->py)) {
          before = here;
          continue;
        }
        ++edges;
        for (int32_t length : {1, 7, 40}) {
          for (const TPlaneBox box : {TPlaneBox{x - length, x - 1, y, y}, TPlaneBox{x - length, x, y, y}}) {
            const TBoxDots dots = fast.BoxDots(box);
            if (dots.kind != TBoxDots::kBounded) continue;
            const TDotBounds& d = dots.bounds;
            const bool oneCell = std::ceil(d.fxLo - 0.5) == std::floor(d.fxHi + 0.5) &&
                                 std::ceil(d.fyLo - 0.5) == std::floor(d.fyHi + 0.5);
            EXPECT_FALSE(oneCell && box.x1 == x) << Name(v) << " run " << box.x0 << ".." << box.x1 << " at y " << y
                                                 << " crosses a cell edge";
            for (int64_t px = box.x0; px <= box.x1; ++px) {
              const std::optional<TDotCentre> exact = ExactDot(s, static_cast<int32_t>(px), y);
              ASSERT_TRUE(exact);
              const double kx = exact->px - RetinaCentre, ky = RetinaCentre - exact->py;
              EXPECT_TRUE(kx >= std::ceil(d.fxLo - 0.5) && kx <= std::floor(d.fxHi + 0.5) &&
                          ky >= std::ceil(d.fyLo - 0.5) && ky <= std::floor(d.fyHi + 0.5))
                  << Name(v) << " " << px << "," << y;
            }
          }
        }
        before = here;
      }
    }
    EXPECT_GT(edges, 20) << Name(v);
  }
}

TEST(FastProjectionTest, NoDotWhereTheDepthIsExactlyZero) {
  const TFastProjection level(MakeProjectionState(0, 0));
  EXPECT_EQ(level.BoxDots({-5, 5, -100, 100}).kind, TBoxDots::kNoDot);
  const TFastProjection tilted(MakeProjectionState(30, 0));
  EXPECT_EQ(tilted.BoxDots({-5, 5, 0, 0}).kind, TBoxDots::kNoDot);
  EXPECT_EQ(tilted.BoxDots({-5, 5, 0, 1}).kind, TBoxDots::kUnknown);
}

// A turned gaze: views with yaws and rolls that meet the plane in front of
// the eye and behind it, straight down, level and beyond the vertical.
struct TurnedView {
  int32_t elevation, distance, yaw, roll;
};

const TurnedView kTurnedViews[] = {{0, 50, 30, 0},   {30, 50, 30, 10},   {45, 1, 90, 0},      {89, 50, -45, 20},
                                   {90, 50, 90, 90}, {120, 50, 180, 0},  {180, 50, 15, -30},  {-60, 50, 200, 5},
                                   {30, 0, 60, 0},   {0, -50, 30, 20},   {60, -7, -120, 45},  {75, 2000000, 10, 0},
                                   {30, 50, 0, 90},  {0, 0, 0, 40},      {90, 0, 45, 0},      {20, -3000, 359, 181}};

std::string Name(const TurnedView& v) {
  return std::to_string(v.elevation) + "deg at " + std::to_string(v.distance) + " yaw " + std::to_string(v.yaw) +
         " roll " + std::to_string(v.roll);
}

TProjectionState StateOf(const TurnedView& v) { return MakeProjectionState(v.elevation, v.distance, {v.yaw, v.roll}); }

// Whether the turned projection finds the point on the line of sight: its
// offset from the gaze, formed in extended precision, compares equal to 0.
bool OnTurnedLineOfSight(const TProjectionState& s, int64_t x, int64_t y) {
  const long double off = TurnedOffsetOf(s.Constants, *s.Turn, static_cast<long double>(x),
                                         static_cast<long double>(y), s.Constants.I).off;
  return !(off < 0 || off > 0);
}

// The one whole point where the offset is exactly 0, when there is one:
// the origin where the distance is 0 or the gaze level, (0, I tan A) with
// no yaw where that is whole, and none elsewhere; every other point near
// the crossing, and a coarse lattice around it, has an offset.
TEST(FastProjectionTest, TurnedLineOfSightMeetsAtMostTheOnePointItFinds) {
  struct Case {
    TurnedView view;
    std::optional<TPlanePoint> point;
  };
  const Case cases[] = {
      {{0, -50, 30, 20}, TPlanePoint{0, 0}}, {{30, 0, 45, 0}, TPlanePoint{0, 0}},  {{90, 0, 45, 0}, TPlanePoint{0, 0}},
      {{0, 50, 0, 30}, TPlanePoint{0, 0}},   {{0, 7, 90, 0}, TPlanePoint{0, 0}},   {{45, 50, 90, 0}, std::nullopt},
      {{45, 50, 0, 10}, std::nullopt},       {{30, 50, 30, 10}, std::nullopt},     {{90, 50, 20, 0}, std::nullopt},
      {{180, 0, 180, 0}, TPlanePoint{0, 0}}, {{60, 2000000000, 5, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    const TProjectionState s = StateOf(c.view);
    const TFastProjection fast(s);
    EXPECT_TRUE(fast.TurnedSightSettled()) << Name(c.view);
    EXPECT_EQ(fast.TurnedSightPoint(), c.point) << Name(c.view);
    const long double ahead = s.Constants.I * s.Constants.SinA / s.Constants.CosA;
    const long double cx = rintl(ahead * s.Turn->SinYaw), cy = rintl(ahead * s.Turn->CosYaw);
    if (fabsl(cx) > 1e9L || fabsl(cy) > 1e9L) continue;
    for (int64_t dy = -40; dy <= 40; ++dy)
      for (int64_t dx = -40; dx <= 40; ++dx) {
        const int64_t step = std::abs(dx) <= 3 && std::abs(dy) <= 3 ? 1 : 997;
        const int64_t x = static_cast<int64_t>(cx) + dx * step, y = static_cast<int64_t>(cy) + dy * step;
        if (step != 1 && (std::abs(dx) <= 3 && std::abs(dy) <= 3)) continue;
        const bool found = c.point && c.point->x == x && c.point->y == y;
        EXPECT_EQ(OnTurnedLineOfSight(s, x, y), found) << Name(c.view) << " at " << x << "," << y;
      }
  }
}

// Every decided dot of a turned gaze's kernel is the extended evaluation's
// dot, with every build of the kernel, over a patch around the eye and
// points far out along both axes.
TEST(FastProjectionTest, DecidedTurnedPointsAgreeWithTheExactDot) {
  testing_support::ForEachKernelTarget([] {
    for (const TurnedView& v : kTurnedViews) {
      const TProjectionState s = StateOf(v);
      const TFastProjection fast(s);
      int undecided = 0, total = 0;
      std::mt19937 random(static_cast<unsigned>(v.elevation * 7919 + v.yaw * 31 + v.roll));
      std::uniform_int_distribution<int32_t> near(-3000, 3000), far(-2147483647 - 1, 2147483647);
      for (int round = 0; round < 60; ++round) {
        TPointBatch batch;
        batch.count = TPointBatch::kCapacity;
        for (int i = 0; i < batch.count; ++i) {
          const bool farOut = round % 3 == 2;
          batch.x[i] = farOut ? far(random) : near(random);
          batch.y[i] = round % 3 == 1 ? far(random) : near(random);
        }
        fast.PointDots(batch);
        for (int i = 0; i < batch.count; ++i) {
          const int32_t px = static_cast<int32_t>(batch.x[i]), py = static_cast<int32_t>(batch.y[i]);
          ++total;
          if (!batch.decided[i]) {
            ++undecided;
            continue;
          }
          EXPECT_FALSE(OnTurnedLineOfSight(s, px, py)) << Name(v) << " " << px << "," << py;
          const std::optional<TDotCentre> exact = ExactDot(s, px, py);
          ASSERT_TRUE(exact) << Name(v) << " " << px << "," << py;
          EXPECT_EQ(batch.px[i], exact->px) << Name(v) << " " << px << "," << py;
          EXPECT_EQ(batch.py[i], exact->py) << Name(v) << " " << px << "," << py;
        }
      }
      if (!(v.distance == 0 && v.elevation == 0)) {
        EXPECT_LT(undecided, total / 20) << Name(v) << ": the fast path should decide nearly every point";
      }
    }
  });
}

// Every point of a box lands on a dot its bounds allow, in a turned gaze:
// boxes of every shape placed at random, near the eye and far from it.
TEST(FastProjectionTest, TurnedBoxBoundsHoldTheDotOfEveryPoint) {
  struct Shape {
    int32_t width, height;
  };
  for (const TurnedView& v : kTurnedViews) {
    const TProjectionState s = StateOf(v);
    const TFastProjection fast(s);
    std::mt19937 random(static_cast<unsigned>(v.distance + v.yaw * 101 + v.roll));
    std::uniform_int_distribution<int32_t> corner(-20000, 20000), farCorner(-2000000000, 2000000000);
    int bounded = 0, single = 0;
    for (int round = 0; round < 120; ++round) {
      const Shape shape = std::array{Shape{0, 600}, Shape{600, 0}, Shape{40, 40}, Shape{3, 200}}[round % 4];
      const bool farOut = round % 5 == 4;
      const int32_t x0 = farOut ? farCorner(random) : corner(random), y0 = farOut ? farCorner(random) : corner(random);
      const TPlaneBox box{x0, int64_t{x0} + shape.width, y0, int64_t{y0} + shape.height};
      const TBoxDots dots = fast.BoxDots(box);
      if (dots.kind == TBoxDots::kUnknown) continue;
      const TDotBounds& d = dots.bounds;
      bounded += dots.kind == TBoxDots::kBounded;
      single += dots.kind == TBoxDots::kBounded && std::ceil(d.fxLo - 0.5) == std::floor(d.fxHi + 0.5) &&
                std::ceil(d.fyLo - 0.5) == std::floor(d.fyHi + 0.5);
      for (int64_t x = box.x0; x <= box.x1; ++x)
        for (int64_t y = box.y0; y <= box.y1; ++y) {
          const std::optional<TDotCentre> exact = ExactDot(s, static_cast<int32_t>(x), static_cast<int32_t>(y));
          if (dots.kind == TBoxDots::kNoDot) {
            ASSERT_FALSE(exact) << Name(v) << " " << x << "," << y;
            continue;
          }
          ASSERT_FALSE(OnTurnedLineOfSight(s, x, y)) << Name(v) << " " << x << "," << y;
          ASSERT_TRUE(exact) << Name(v) << " " << x << "," << y;
          const double kx = exact->px - RetinaCentre, ky = RetinaCentre - exact->py;
          ASSERT_TRUE(kx >= std::ceil(d.fxLo - 0.5) && kx <= std::floor(d.fxHi + 0.5) &&
                      ky >= std::ceil(d.fyLo - 0.5) && ky <= std::floor(d.fyHi + 0.5))
              << Name(v) << " box " << box.x0 << ".." << box.x1 << " x " << box.y0 << ".." << box.y1 << " at " << x
              << "," << y;
        }
    }
    if (v.distance != 0) {
      EXPECT_GT(bounded, 30) << Name(v) << ": most boxes away from the eye should be bounded";
      EXPECT_GT(single, 0) << Name(v) << ": some boxes should land on one dot";
    }
  }
}

TEST(FastProjectionTest, TurnedNoDotWhereTheDepthIsExactlyZero) {
  // Distance 0 at elevation 0: every depth is 0. With no yaw the row y = 0
  // has depth 0 at any elevation; a yaw turns that row away.
  const TFastProjection level(MakeProjectionState(0, 0, {30, 10}));
  EXPECT_EQ(level.BoxDots({-5, 5, -100, 100}).kind, TBoxDots::kNoDot);
  const TFastProjection rolled(MakeProjectionState(30, 0, {0, 20}));
  EXPECT_EQ(rolled.BoxDots({-5, 5, 0, 0}).kind, TBoxDots::kNoDot);
  EXPECT_EQ(rolled.BoxDots({-5, 5, 0, 1}).kind, TBoxDots::kUnknown);
  const TFastProjection yawed(MakeProjectionState(30, 0, {20, 0}));
  EXPECT_NE(yawed.BoxDots({-5, 5, 0, 0}).kind, TBoxDots::kNoDot);
  // A turned gaze has no branch rows to cut at.
  EXPECT_FALSE(TFastProjection(MakeProjectionState(30, 50, {20, 0})).BranchEdgeIn(-1000000, 1000000));
}

}  // namespace
}  // namespace pexolar
