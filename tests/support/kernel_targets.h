#pragma once
// Runs a check once on each build of the point kernel this machine can
// execute, not only on the one it would pick.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "render/kernel_target.h"

namespace pexolar::testing_support {

// Calls check() with every pass using one build of the point kernel, for
// each build the machine can execute; the fastest build is in use again
// afterwards.
template <class Check>
void ForEachKernelTarget(Check check) {
  struct TBackToFastest {
    ~TBackToFastest() { UseKernelTarget(std::nullopt); }
  } backToFastest;
  for (const TKernelTarget target : kKernelTargets) {
    if (!CanRunKernelTarget(target)) continue;
    SCOPED_TRACE(std::string("point kernel built for ") + KernelTargetName(target));
    UseKernelTarget(target);
    check();
  }
}

}  // namespace pexolar::testing_support
