// Drawing passes, each measured with the fast pass the program uses and with
// the plain sequential evaluation, reported as samples drawn per second.
//
//   make bench          all cases
//   build/pexolar_bench --benchmark_filter=Dense

#include <benchmark/benchmark.h>


#include "param_changes.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"

namespace pexolar {
namespace {

constexpr int32_t kLongest = 2147483647;

using testing_support::DefaultsWith;

// Samples of a pass: (2n + 1)(2m + 1) per family with samples.
double SamplesOf(const TDrawParams& p) {
  auto family = [](int32_t number, int32_t half) {
    return number > 0 && half >= 0 ? (2.0 * number + 1) * (2.0 * half + 1) : 0.0;
  };
  return family(p.XNumber, p.MoveY) + family(p.YNumber, p.MoveX) + family(p.Slant1Number, p.Slant1MoveX) +
         family(p.Slant2Number, p.Slant2MoveX);
}

void Pass(benchmark::State& state, bool fast, TDrawParams params) {
  TCanvas canvas;
  for (auto _ : state) {
    if (fast) RunFastDrawingPass(canvas, [&] { return params; });
    else RunDrawingPass(canvas, [&] { return params; });
    benchmark::DoNotOptimize(canvas.Rgb().data());
  }
  state.counters["samples/s"] =
      benchmark::Counter(SamplesOf(params) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

const TDrawParams kDefault = DefaultDrawParams();
// 2 x 4001 x 4001 = 32 million samples.
const TDrawParams kDense = DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XInterval, 1},
                                         {&TDrawParams::YInterval, 1}, {&TDrawParams::XNumber, 2000},
                                         {&TDrawParams::YNumber, 2000}, {&TDrawParams::MoveX, 2000},
                                         {&TDrawParams::MoveY, 2000}});
const TDrawParams kSlantedDense = DefaultsWith(
    {{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XNumber, 0}, {&TDrawParams::YNumber, 0},
     {&TDrawParams::Slant1Interval, 1}, {&TDrawParams::Slant1Number, 2000}, {&TDrawParams::Slant1SlopeNum, 1},
     {&TDrawParams::Slant1SlopeDen, 3}, {&TDrawParams::Slant1MoveX, 2000}, {&TDrawParams::Slant2Interval, 1},
     {&TDrawParams::Slant2Number, 2000}, {&TDrawParams::Slant2SlopeNum, -2}, {&TDrawParams::Slant2SlopeDen, 1},
     {&TDrawParams::Slant2MoveX, 2000}});

// One family of three lines of half-length m, the others off.
TDrawParams LongLines(int family, int32_t m) {
  TDrawParams p = DefaultsWith({{&TDrawParams::XNumber, 0}, {&TDrawParams::YNumber, 0}, {&TDrawParams::ElevationDeg, 30}});
  switch (family) {
    case 0: p.XNumber = 1, p.MoveY = m; break;
    case 1: p.YNumber = 1, p.MoveX = m; break;
    case 2: p.Slant1Number = 1, p.Slant1MoveX = m; break;
    default: p.Slant2Number = 1, p.Slant2MoveX = m; break;
  }
  return p;
}

BENCHMARK_CAPTURE(Pass, Default_fast, true, kDefault)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pass, Default_plain, false, kDefault)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pass, Dense_fast, true, kDense)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, Dense_plain, false, kDense)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Pass, SlantedDense_fast, true, kSlantedDense)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, SlantedDense_plain, false, kSlantedDense)->Unit(benchmark::kMillisecond)->Iterations(1);
// The plain evaluation would take minutes on the full lines; its rate is
// measured on the same lines cut to half-length 2^20 (the cost per sample
// does not depend on the length).
BENCHMARK_CAPTURE(Pass, LongYParallel_fast, true, LongLines(0, kLongest))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, LongXParallel_fast, true, LongLines(1, kLongest))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, LongSlanted1_fast, true, LongLines(2, kLongest))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, LongSlanted2_fast, true, LongLines(3, kLongest))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, LongLines_plain_cut, false, LongLines(0, 1 << 20))->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace pexolar

BENCHMARK_MAIN();
