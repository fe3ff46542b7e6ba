// Peak memory, each run a child process of its own whose peak resident size
// (getrusage of the child) is the measure:
// - a sweep of large frames beside one frame. The counter "frames_held" is
//   that peak over one frame's picture (four bytes a pixel while cairo draws
//   it); the sweep should hold about two, however many cores there are.
// - the lines style with more and more lines: the lines are traced while
//   they are drawn, so the peak should not grow with them.
//
//   build/pexolar_bench --benchmark_filter='SweepMemory|LinesMemory'

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "export/figures/figure_file.h"
#include "export/sweeps/sweep_writer.h"
#include "param_changes.h"
#include "temp_folder.h"

namespace pexolar {
namespace {

// The peak resident bytes of a child that runs job.
template <typename TJob>
double ChildPeakBytes(TJob job) {
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      job();
    } catch (...) {
      std::_Exit(1);
    }
    std::_Exit(0);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void SweepMemory(benchmark::State& state, int frames) {
  const int side = static_cast<int>(state.range(0));
  testing_support::TTempFolder folder;
  TSweepJob job;
  std::string why;
  job.sweep = *ParseSweep("elevation-deg=0:" + std::to_string(10 * (frames - 1)) + ":10", why);
  job.output = (folder / "frame-%d.png").string();
  job.format = TImageFormat::Png;
  ApplyFigureArg(job.figure, {"--size", std::to_string(side)}, why);
  double peak = 0;
  for (auto _ : state) peak = ChildPeakBytes([&] { RunSweep(job); });
  if (peak < 0) state.SkipWithError("the sweep failed");
  const double frameBytes = 4.0 * side * side;
  state.counters["peak_MiB"] = peak / (1 << 20);
  state.counters["frames_held"] = peak / frameBytes;
}

// A PNG of lines parallel to the y axis, 1 apart, nothing else.
void LinesMemory(benchmark::State& state) {
  const TDrawParams params =
      testing_support::DefaultsWith({{&TDrawParams::XNumber, static_cast<int32_t>(state.range(0) / 2)},
                                     {&TDrawParams::XInterval, 1},
                                     {&TDrawParams::YNumber, 0}});
  TFigureOptions options;
  std::string why;
  ApplyFigureArg(options, {"--style", "lines"}, why);
  double peak = 0;
  for (auto _ : state)
    peak = ChildPeakBytes([&] { benchmark::DoNotOptimize(EncodeFigure(TImageFormat::Png, params, options, {}).data()); });
  if (peak < 0) state.SkipWithError("the figure failed");
  state.counters["lines"] = static_cast<double>(state.range(0) + 1);
  state.counters["peak_MiB"] = peak / (1 << 20);
}

BENCHMARK(LinesMemory)->Name("LinesMemory_png_500")->Arg(25000)->Arg(100000)->Arg(400000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_CAPTURE(SweepMemory, SweepMemory_png_4_frames, 4)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(SweepMemory, SweepMemory_png_1_frame, 1)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace pexolar
