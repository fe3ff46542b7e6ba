#pragma once
// Progress and cancellation of a drawing pass that runs on another thread.

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>

namespace pexolar {

// What a job that cannot tell how far it is puts in fractionDone.
inline constexpr double kFractionUnknown = -1.0;

// Shared between a running pass and whoever watches it.
struct TPassControl {
  std::atomic<bool> cancelRequested{false};  // set by the watcher; the pass stops soon after
  // samples visited / samples in the pass, 0..1; kFractionUnknown from a job
  // that cannot tell how far it is
  std::atomic<double> fractionDone{0.0};

  // Called once by whoever runs the pass, on its thread, when it is over
  // (complete, failed or cancelled): runs the watcher's wake-up, if any.
  void Finish() {
    const std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    if (wake_) wake_();
  }
  // The watcher's wake-up for Finish, run on the finishing thread, or at once
  // when the pass is already over; an empty function removes it.
  void OnFinish(std::function<void()> wake) {
    const std::lock_guard<std::mutex> lock(mutex_);
    wake_ = std::move(wake);
    if (finished_ && wake_) wake_();
  }

 private:
  std::mutex mutex_;
  bool finished_ = false;
  std::function<void()> wake_;
};

// Thrown when a pass stops because cancelRequested was set. The picture keeps
// what was drawn, without the fixation mark, as after an error; it is not an
// error to report.
class EPassCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "drawing cancelled"; }
};

}  // namespace pexolar
