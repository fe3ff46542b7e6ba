/*
 * Runs jobs through RunWatchedJob with a TPassControl: a job done within the quiet time returns
 * its result without the watcher being called, a job still running is handed to the watcher, whose
 * TJobOver waits up to a given time for it to end, the job's exception comes out of the future's
 * get, and a watcher that throws leads to cancellation being requested and the job being waited
 * for before the exception passes on.
 */
#include "render/watched_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

namespace pexolar {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

// Whether control.Finish() has run: OnFinish runs its wake-up at once then.
bool Finished(TPassControl& control) {
  bool finished = false;
  // The wake-up sets a local, so the second call clears it before the local goes out of scope.
  control.OnFinish([&finished] { finished = true; });
  control.OnFinish({});
  return finished;
}

TEST(WatchedJob, AJobOverWithinTheQuietTimeIsNeverWatched) {
  TPassControl control;
  bool watched = false;
  std::future<int> result =
      RunWatchedJob(control, [] { return 42; }, hours(1), [&watched](const TJobOver&) { watched = true; });
  EXPECT_FALSE(watched);
  ASSERT_EQ(result.wait_for(milliseconds(0)), std::future_status::ready);
  EXPECT_EQ(result.get(), 42);
  EXPECT_TRUE(Finished(control));
}

TEST(WatchedJob, AJobStillRunningIsWatchedUntilItsFinishWakesTheWatcher) {
  TPassControl control;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool watched = false;
  std::future<int> result = RunWatchedJob(
      control,
      [released] {
        released.wait();
        return 7;
      },
      milliseconds(0),
      [&](const TJobOver& jobOver) {
        watched = true;
        // The job is blocked on released, so it cannot be over yet; the watcher then releases it,
        // waits for the finish wake-up, clears that wake-up before woken is destroyed, and only
        // then expects the job to be over.
        EXPECT_FALSE(jobOver(milliseconds(0)));
        std::promise<void> woken;
        control.OnFinish([&woken] { woken.set_value(); });
        release.set_value();
        woken.get_future().wait();
        control.OnFinish({});
        EXPECT_TRUE(jobOver(hours(1)));
      });
  EXPECT_TRUE(watched);
  ASSERT_EQ(result.wait_for(milliseconds(0)), std::future_status::ready);
  EXPECT_EQ(result.get(), 7);
}

TEST(WatchedJob, TheJobsErrorComesFromGetWatchedOrNot) {
  for (const milliseconds quiet : {milliseconds(0), milliseconds(hours(1))}) {
    SCOPED_TRACE(quiet.count());
    TPassControl control;
    std::future<void> result = RunWatchedJob(
        control, [] { throw std::runtime_error("bad field"); }, quiet,
        [](const TJobOver& jobOver) { jobOver(hours(1)); });
    EXPECT_THROW(result.get(), std::runtime_error);
    EXPECT_TRUE(Finished(control));
  }
}

TEST(WatchedJob, AWatcherThatFailsStopsTheJobAndWaitsForIt) {
  TPassControl control;
  std::atomic<bool> jobOver{false};
  // The job spins until cancellation is requested, so it ends only because the failing watcher
  // leads to a cancel; jobOver being true right after the throw shows RunWatchedJob waited for it.
  auto job = [&control, &jobOver] {
    while (!control.cancelRequested) std::this_thread::yield();
    jobOver = true;
  };
  EXPECT_THROW(RunWatchedJob(control, job, milliseconds(0),
                             [](const TJobOver&) { throw std::runtime_error("no dialog"); }),
               std::runtime_error);
  EXPECT_TRUE(control.cancelRequested);
  EXPECT_TRUE(jobOver);
}

}  // namespace
}  // namespace pexolar
