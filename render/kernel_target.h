#pragma once
// The instruction sets the point kernel is built for, and which of its
// builds the passes run.

#include <optional>

namespace pexolar {

enum class TKernelTarget { Avx512, Avx2, Baseline };

// Every build of the kernel, fastest first.
inline constexpr TKernelTarget kKernelTargets[] = {TKernelTarget::Avx512, TKernelTarget::Avx2,
                                                   TKernelTarget::Baseline};

const char* KernelTargetName(TKernelTarget target);

// Whether this machine (and its operating system) can execute that build.
bool CanRunKernelTarget(TKernelTarget target);

// The build every pass uses: the fastest one this machine runs, unless
// UseKernelTarget chose another.
TKernelTarget ActiveKernelTarget();

// Makes every pass in this process use the given build, which the machine
// must be able to run, or with nullopt the fastest one again. Lets the tests
// hold each build to the extended evaluation, not only the one the machine
// would pick.
void UseKernelTarget(std::optional<TKernelTarget> target);

}  // namespace pexolar
