/*
 * Checks how the point kernel's build is chosen. By default the first entry of kKernelTargets that
 * the machine can run is active. UseKernelTarget can force a target, and nullopt restores the
 * default. Forcing a target the machine cannot run throws invalid_argument. ForEachKernelTarget
 * must visit each runnable target once, in list order, and leave the default active afterwards.
 */
#include "render/kernel_target.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "kernel_targets.h"

namespace pexolar {
namespace {

TEST(KernelTargetTest, PassesUseTheFastestBuildUnlessOneIsChosen) {
  std::optional<TKernelTarget> fastest;
  // The first runnable entry is the one expected by default, and Baseline must always be runnable.
  for (const TKernelTarget target : kKernelTargets)
    if (!fastest && CanRunKernelTarget(target)) fastest = target;
  ASSERT_TRUE(fastest);
  EXPECT_TRUE(CanRunKernelTarget(TKernelTarget::Baseline));
  EXPECT_EQ(ActiveKernelTarget(), *fastest);
  UseKernelTarget(TKernelTarget::Baseline);
  EXPECT_EQ(ActiveKernelTarget(), TKernelTarget::Baseline);
  UseKernelTarget(std::nullopt);
  EXPECT_EQ(ActiveKernelTarget(), *fastest);
}

TEST(KernelTargetTest, EveryBuildTheMachineRunsIsVisitedOnceAndTheFastestComesBack) {
  std::vector<TKernelTarget> visited;
  const TKernelTarget fastest = ActiveKernelTarget();
  testing_support::ForEachKernelTarget([&] { visited.push_back(ActiveKernelTarget()); });
  std::vector<TKernelTarget> runnable;
  for (const TKernelTarget target : kKernelTargets)
    if (CanRunKernelTarget(target)) runnable.push_back(target);
  EXPECT_EQ(visited, runnable);
  EXPECT_EQ(ActiveKernelTarget(), fastest);
}

TEST(KernelTargetTest, ABuildTheMachineCannotRunIsRefused) {
  for (const TKernelTarget target : kKernelTargets) {
    if (CanRunKernelTarget(target)) continue;
    EXPECT_THROW(UseKernelTarget(target), std::invalid_argument) << KernelTargetName(target);
    // One refused target is enough; the skip below is reached only when this machine runs every
    // target.
    return;
  }
  GTEST_SKIP() << "this machine runs every build of the point kernel";
}

}  // namespace
}  // namespace pexolar
