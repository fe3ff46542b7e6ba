#pragma once
// How far a walk that several workers share has come: the fraction of its
// samples they have visited.

#include <algorithm>
#include <atomic>

namespace pexolar {

// Adds up the samples the workers report and keeps a fraction up to date.
class TWalkProgress {
 public:
  // fraction, when given, follows a walk of total samples.
  TWalkProgress(std::atomic<double>* fraction, double total) : fraction_(fraction), total_(total) {}

  // The samples the walk visits in all.
  double Total() const { return total_; }

  // Counts samples visited by one worker; any thread may call it.
  void Add(double samples) {
    if (!fraction_ || total_ <= 0) return;
    // A compare-and-swap loop: not every standard library has fetch_add for
    // floating-point atomics yet.
    double before = done_.load();
    while (!done_.compare_exchange_weak(before, before + samples)) {
    }
    *fraction_ = std::min(1.0, (before + samples) / total_);
  }

 private:
  std::atomic<double>* const fraction_;
  const double total_;  // in double: a fraction needs no more, and WebAssembly computes it in hardware
  std::atomic<double> done_{0};
};

}  // namespace pexolar
