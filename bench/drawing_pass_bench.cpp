// Drawing passes, each measured with the fast pass the program uses and,
// where it can finish, with the plain sequential evaluation in the same run.
// At the end a table gives, for each case, how many times faster the fast
// pass was than the plain one.
//
//   make bench          all cases
//   build/pexolar_bench --benchmark_filter=Dense

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "param_changes.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"

namespace pexolar {
namespace {

constexpr int32_t kLongest = 2147483647;

using testing_support::DefaultsWith;
using P = TDrawParams;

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
const TDrawParams kDense = DefaultsWith({{&P::ElevationDeg, 30}, {&P::XInterval, 1}, {&P::YInterval, 1},
                                         {&P::XNumber, 2000}, {&P::YNumber, 2000}, {&P::MoveX, 2000},
                                         {&P::MoveY, 2000}});
const TDrawParams kSlantedDense = DefaultsWith(
    {{&P::ElevationDeg, 30}, {&P::XNumber, 0}, {&P::YNumber, 0}, {&P::Slant1Interval, 1}, {&P::Slant1Number, 2000},
     {&P::Slant1SlopeNum, 1}, {&P::Slant1SlopeDen, 3}, {&P::Slant1MoveX, 2000}, {&P::Slant2Interval, 1},
     {&P::Slant2Number, 2000}, {&P::Slant2SlopeNum, -2}, {&P::Slant2SlopeDen, 1}, {&P::Slant2MoveX, 2000}});
// All four families at once with unequal spacings: 4 x 2001 x 3751, about
// 30 million samples.
const TDrawParams kMixedDense = DefaultsWith(
    {{&P::ElevationDeg, 30}, {&P::XInterval, 1}, {&P::XNumber, 1000}, {&P::MoveY, 1875}, {&P::YInterval, 2},
     {&P::YNumber, 1000}, {&P::MoveX, 1875}, {&P::Slant1Interval, 3}, {&P::Slant1Number, 1000},
     {&P::Slant1SlopeNum, 1}, {&P::Slant1SlopeDen, 3}, {&P::Slant1MoveX, 1875}, {&P::Slant2Interval, 2},
     {&P::Slant2Number, 1000}, {&P::Slant2SlopeNum, -2}, {&P::Slant2SlopeDen, 1}, {&P::Slant2MoveX, 1875}});

// One family of three lines of half-length m, the others off.
TDrawParams LongLines(int family, int32_t m) {
  TDrawParams p = DefaultsWith({{&P::XNumber, 0}, {&P::YNumber, 0}, {&P::ElevationDeg, 30}});
  switch (family) {
    case 0: p.XNumber = 1, p.MoveY = m; break;
    case 1: p.YNumber = 1, p.MoveX = m; break;
    case 2: p.Slant1Number = 1, p.Slant1MoveX = m; break;
    default: p.Slant2Number = 1, p.Slant2MoveX = m; break;
  }
  return p;
}

// Heavy inputs a user can type in seconds. Each comes at full size (fast
// pass only: the plain one would take minutes to hours) and cut down to a
// few million samples, where both passes run.
// --x-interval 1 --x-number n --move-y n: a solid disc in the end.
TDrawParams SolidDisc(int32_t n) { return DefaultsWith({{&P::XInterval, 1}, {&P::XNumber, n}, {&P::MoveY, n}}); }
// The same with the x-parallel family off, at elevation 30.
TDrawParams DenseTilted(int32_t n) {
  return DefaultsWith({{&P::XInterval, 1}, {&P::XNumber, n}, {&P::MoveY, n}, {&P::YNumber, 0}, {&P::ElevationDeg, 30}});
}
// --x-interval 1 --x-number n --move-y 0 --y-number 0, elevation 30: lines
// of one sample each.
TDrawParams OneSampleLines(int32_t n) {
  return DefaultsWith({{&P::XInterval, 1}, {&P::XNumber, n}, {&P::MoveY, 0}, {&P::YNumber, 0}, {&P::ElevationDeg, 30}});
}
// A slanted family of slope 0 whose middle line is the gaze's horizontal
// line, at elevation 0.
TDrawParams LevelSlanted(int32_t m) {
  return DefaultsWith({{&P::Slant1Number, 1}, {&P::Slant1SlopeNum, 0}, {&P::Slant1MoveX, m}});
}

BENCHMARK_CAPTURE(Pass, Default_fast, true, kDefault)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pass, Default_plain, false, kDefault)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pass, Dense_fast, true, kDense)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, Dense_plain, false, kDense)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Pass, SlantedDense_fast, true, kSlantedDense)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, SlantedDense_plain, false, kSlantedDense)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Pass, MixedDense_fast, true, kMixedDense)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, MixedDense_plain, false, kMixedDense)->Unit(benchmark::kMillisecond)->Iterations(1);
// The plain evaluation would take minutes on the full lines; its rate is
// measured on the same lines cut to half-length 2^20 (the cost per sample
// does not depend on the length).
BENCHMARK_CAPTURE(Pass, LongYParallel_fast, true, LongLines(0, kLongest))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, LongXParallel_fast, true, LongLines(1, kLongest))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, LongSlanted1_fast, true, LongLines(2, kLongest))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, LongSlanted2_fast, true, LongLines(3, kLongest))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, LongLines_plain_cut, false, LongLines(0, 1 << 20))->Unit(benchmark::kMillisecond)->Iterations(1);

// Heavy inputs, cut down: both passes.
BENCHMARK_CAPTURE(Pass, HeavySolidDiscCut_fast, true, SolidDisc(1000))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, HeavySolidDiscCut_plain, false, SolidDisc(1000))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Pass, HeavyDenseTiltedCut_fast, true, DenseTilted(1000))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, HeavyDenseTiltedCut_plain, false, DenseTilted(1000))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Pass, HeavyOneSampleLinesCut_fast, true, OneSampleLines(2000000))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, HeavyOneSampleLinesCut_plain, false, OneSampleLines(2000000))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Pass, HeavyLevelSlantedCut_fast, true, LevelSlanted(1000000))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, HeavyLevelSlantedCut_plain, false, LevelSlanted(1000000))->Unit(benchmark::kMillisecond)->Iterations(1);

// Heavy inputs at full size: the fast pass alone.
BENCHMARK_CAPTURE(Pass, HeavyFullSolidDisc_fast, true, SolidDisc(100000))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, HeavyFullDenseTilted_fast, true, DenseTilted(20000))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, HeavyFullOneSampleLines_fast, true, OneSampleLines(100000000))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, HeavyFullOneSampleLinesLongest_fast, true, OneSampleLines(kLongest))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, HeavyFullLevelSlanted_fast, true, LevelSlanted(100000000))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pass, HeavyFullLevelSlantedLongest_fast, true, LevelSlanted(kLongest))->Unit(benchmark::kMillisecond)->UseRealTime();

// Another projection: the program's pass in it (the "fast" column), which
// walks every sample since the fast pass's proofs are for the equidistant
// picture, against the plain pass of the same parameters in the equidistant
// picture, in the same run.
void ProjectionPass(benchmark::State& state, bool inProjection, TProjection projection, TDrawParams params) {
  TCanvas canvas;
  for (auto _ : state) {
    if (inProjection) RunFastDrawingPass(canvas, [&] { return params; }, nullptr, {PictureSize, projection});
    else RunDrawingPass(canvas, [&] { return params; });
    benchmark::DoNotOptimize(canvas.Rgb().data());
  }
  state.counters["samples/s"] =
      benchmark::Counter(SamplesOf(params) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(ProjectionPass, GnomonicTiltedCut_fast, true, TProjection::Gnomonic, DenseTilted(1000))
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ProjectionPass, GnomonicTiltedCut_plain, false, TProjection::Gnomonic, DenseTilted(1000))
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ProjectionPass, StereographicTiltedCut_fast, true, TProjection::Stereographic, DenseTilted(1000))
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ProjectionPass, StereographicTiltedCut_plain, false, TProjection::Stereographic, DenseTilted(1000))
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// A turned gaze (yaw 30, roll 10) beside the straight gaze, both through
// the program's fast pass, of the same parameters in the same run: in the
// ratio table the "fast" column is the turned pass and "plain" the straight
// one, so that plain/fast is straight/turned (1 when a turn costs nothing).
void TurnedPass(benchmark::State& state, bool turned, TDrawParams params) {
  TCanvas canvas;
  TPictureLayout layout;
  if (turned) layout.turn = {30, 10};
  for (auto _ : state) {
    RunFastDrawingPass(canvas, [&] { return params; }, nullptr, layout);
    benchmark::DoNotOptimize(canvas.Rgb().data());
  }
  state.counters["samples/s"] =
      benchmark::Counter(SamplesOf(params) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(TurnedPass, TurnedDefault_fast, true, kDefault)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TurnedPass, TurnedDefault_plain, false, kDefault)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TurnedPass, TurnedDense_fast, true, kDense)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TurnedPass, TurnedDense_plain, false, kDense)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console table, then for each case measured both ways how many times
// faster the fast pass was, in wall-clock time per pass.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  TRatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      for (const char* kind : {"_fast", "_plain"}) {
        const size_t at = name.find(kind);
        if (at == std::string::npos) continue;
        const std::string key = name.substr(name.find('/') + 1, at - name.find('/') - 1);
        (kind[1] == 'f' ? fast_ : plain_)[key] = run.real_accumulated_time / static_cast<double>(run.iterations);
        break;
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-24s %14s %14s %10s\n", "case", "fast (ms)", "plain (ms)", "plain/fast");
    for (const auto& [key, plain] : plain_) {
      const auto fast = fast_.find(key);
      if (fast == fast_.end()) continue;
      std::printf("%-24s %14.3f %14.3f %10.1f\n", key.c_str(), fast->second * 1e3, plain * 1e3, plain / fast->second);
    }
  }

 private:
  std::map<std::string, double> fast_, plain_;
};

}  // namespace
}  // namespace pexolar

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  pexolar::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
