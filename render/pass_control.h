#pragma once
// Progress and cancellation of a drawing pass that runs on another thread.

#include <atomic>
#include <exception>

namespace pexolar {

// Shared between a running pass and whoever watches it.
struct TPassControl {
  std::atomic<bool> cancelRequested{false};  // set by the watcher; the pass stops soon after
  std::atomic<double> fractionDone{0.0};     // samples visited / samples in the pass, 0..1
};

// Thrown when a pass stops because cancelRequested was set. The picture keeps
// what was drawn, without the fixation mark, as after an error; it is not an
// error to report.
class EPassCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "drawing cancelled"; }
};

}  // namespace pexolar
