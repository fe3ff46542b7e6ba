#include "render/fast_projection.h"

#include <gtest/gtest.h>

#include <string>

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

// Every decided dot, single or batched, is the extended evaluation's dot.
TEST(FastProjectionTest, DecidedPointsAgreeWithTheExactDot) {
  for (const View& v : kViews) {
    const TProjectionState s = MakeProjectionState(v.elevation, v.distance);
    const TFastProjection fast(s);
    int undecided = 0, total = 0;
    for (int32_t x = -300; x <= 300; x += 7) {
      TPointBatch batch;
      batch.count = 0;
      for (int32_t y = -3000; y <= 3000; y += 97) {
        if (fast.IsLineOfSight(x, y)) continue;
        batch.x[batch.count] = x, batch.y[batch.count] = y;
        if (++batch.count == TPointBatch::kCapacity) break;
      }
      fast.PointDots(batch);
      for (int i = 0; i < batch.count; ++i) {
        const int32_t px = static_cast<int32_t>(batch.x[i]), py = static_cast<int32_t>(batch.y[i]);
        const std::optional<TDotCentre> exact = ExactDot(s, px, py);
        const std::optional<TDotCentre> single = fast.PointDot(px, py);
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
}

TEST(FastProjectionTest, AcceptedRunsLandEveryPointOnTheirDot) {
  for (const View& v : kViews) {
    const TProjectionState s = MakeProjectionState(v.elevation, v.distance);
    const TFastProjection fast(s);
    int accepted = 0;
    for (int32_t x : {-900, -40, 3, 250, 5000}) {
      for (int32_t y0 = -20000; y0 < 20000; y0 += 1234) {
        const int32_t y1 = y0 + 600;
        const TRun run{{x, x, y0, y1}, x, (y0 + y1) / 2, 0, -1, 300, false};
        const std::optional<TDotCentre> dot = fast.SharedDot(run);
        if (!dot) continue;
        ++accepted;
        for (int32_t y = y0; y <= y1; ++y) {
          const std::optional<TDotCentre> exact = ExactDot(s, x, y);
          ASSERT_TRUE(exact && exact->px == dot->px && exact->py == dot->py) << Name(v) << " " << x << "," << y;
        }
      }
    }
    if (v.distance != 0) {
      EXPECT_GT(accepted, 0) << Name(v);
    }
  }
}

}  // namespace
}  // namespace pexolar
