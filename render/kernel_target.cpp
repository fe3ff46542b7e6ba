#include "render/kernel_target.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace pexolar {

namespace {

// -1: the fastest build; else the chosen TKernelTarget.
std::atomic<int> chosenTarget{-1};

TKernelTarget FastestTarget() {
  static const TKernelTarget fastest = [] {
    for (const TKernelTarget target : kKernelTargets)
      if (CanRunKernelTarget(target)) return target;
    return TKernelTarget::Baseline;
  }();
  return fastest;
}

}  // namespace

const char* KernelTargetName(TKernelTarget target) {
  switch (target) {
    case TKernelTarget::Avx512: return "avx512f";
    case TKernelTarget::Avx2: return "avx2";
    case TKernelTarget::Baseline: return "baseline";
  }
  return "";
}

bool CanRunKernelTarget(TKernelTarget target) {
  // The same test the loader's choice among function clones makes, the
  // operating system's support for the wider registers included.
#if defined(__x86_64__)
  switch (target) {
    case TKernelTarget::Avx512: return __builtin_cpu_supports("avx512f");
    case TKernelTarget::Avx2: return __builtin_cpu_supports("avx2");
    case TKernelTarget::Baseline: return true;
  }
  return false;
#else
  return target == TKernelTarget::Baseline;  // the only build elsewhere (WebAssembly)
#endif
}

TKernelTarget ActiveKernelTarget() {
  const int chosen = chosenTarget.load(std::memory_order_relaxed);
  return chosen < 0 ? FastestTarget() : static_cast<TKernelTarget>(chosen);
}

void UseKernelTarget(std::optional<TKernelTarget> target) {
  if (target && !CanRunKernelTarget(*target))
    throw std::invalid_argument(std::string("this machine cannot run the ") + KernelTargetName(*target) + " kernel");
  chosenTarget.store(target ? static_cast<int>(*target) : -1, std::memory_order_relaxed);
}

}  // namespace pexolar
