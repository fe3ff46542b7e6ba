#pragma once
// A pass or a sweep run on a worker thread while the calling thread watches
// it: the window with its progress dialog, the command line with its
// progress line.

#include <chrono>
#include <functional>
#include <future>
#include <type_traits>
#include <utility>

#include "render/pass_control.h"

namespace pexolar {

// Tells the watcher whether the job is over, waiting at most `wait` for it.
using TJobOver = std::function<bool(std::chrono::milliseconds wait)>;

// Starts job() on a worker thread and returns at once; control.Finish() runs
// on the worker when the job ends, however it ends. control must outlive the
// job; the future's destructor waits for it.
template <class Job>
std::future<std::invoke_result_t<Job&>> StartWatchedJob(TPassControl& control, Job job) {
  return std::async(std::launch::async, [&control, job = std::move(job)]() mutable {
    struct TFinishAtEnd {
      TPassControl& control;
      ~TFinishAtEnd() { control.Finish(); }
    } finishAtEnd{control};
    return job();
  });
}

// Runs job() on a worker thread (StartWatchedJob) and returns once it is
// over, as a future that is ready: get() gives its result or rethrows its
// error. A job that is over within `quiet` is never watched;
// otherwise watch(jobOver) runs once on this thread and may return as soon as
// the job is over or it has set control.cancelRequested. Should the watcher
// throw, the job is asked to stop and waited for before the error goes on.
template <class Job>
std::future<std::invoke_result_t<Job&>> RunWatchedJob(TPassControl& control, Job job, std::chrono::milliseconds quiet,
                                                      const std::function<void(const TJobOver& jobOver)>& watch) {
  std::future<std::invoke_result_t<Job&>> result = StartWatchedJob(control, std::move(job));
  if (result.wait_for(quiet) != std::future_status::ready) {
    try {
      watch([&result](std::chrono::milliseconds wait) { return result.wait_for(wait) == std::future_status::ready; });
    } catch (...) {
      control.cancelRequested = true;
      result.wait();
      throw;
    }
    result.wait();  // after a cancel, the job stops within a few samples
  }
  return result;
}

}  // namespace pexolar
