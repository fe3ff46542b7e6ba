// The pointer readout: the time one pointer move over the picture takes
// (direction, plane point and the sample behind the dot), for the default
// and the dense picture. Compare with Pass/Default_plain and Pass/Dense_plain
// of the same run.
//
//   build/pexolar_bench --benchmark_filter='Readout|_plain'

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "param_changes.h"
#include "render/fast_pass.h"
#include "render/retina_readout.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;

enum class TPointerPath { Across, OnDots, On90DegreeCircle };

// Where the pointer goes: a grid over the whole picture, the pixels of
// drawn dots, or round the 90-degree circle, where lines crowd together.
std::vector<std::pair<int, int>> PointerPixels(const TDrawParams& params, TPointerPath path) {
  std::vector<std::pair<int, int>> pixels;
  switch (path) {
    case TPointerPath::Across:
      for (int row = 5; row < 500; row += 10)
        for (int column = 5; column < 500; column += 10) pixels.emplace_back(column, row);
      break;
    case TPointerPath::OnDots: {
      TCanvas canvas;
      RunFastDrawingPass(canvas, [&] { return params; });
      std::vector<std::pair<int, int>> black;
      for (int row = 0; row < 500; ++row)
        for (int column = 0; column < 500; ++column)
          if (canvas.Pixel(column, row) == clBlack) black.emplace_back(column, row);
      const size_t step = std::max<size_t>(1, black.size() / 2000);
      for (size_t i = 0; i < black.size(); i += step) pixels.push_back(black[i]);
      break;
    }
    case TPointerPath::On90DegreeCircle:
      for (int i = 0; i < 720; ++i) {
        const double a = i * kPiD / 360;
        pixels.emplace_back(static_cast<int>(250 + 119 * std::cos(a)), static_cast<int>(250 - 119 * std::sin(a)));
      }
      break;
  }
  return pixels;
}

// One iteration is one pointer move.
void Readout(benchmark::State& state, TDrawParams params, TPointerPath path) {
  const std::vector<std::pair<int, int>> pixels = PointerPixels(params, path);
  const TRetinaReadout readout(params);
  size_t i = 0;
  int64_t untraced = 0;
  for (auto _ : state) {
    const auto [column, row] = pixels[i];
    i = (i + 1) % pixels.size();
    const TPicturePoint centre{column + 0.5, row + 0.5};
    benchmark::DoNotOptimize(DirectionAt(centre));
    benchmark::DoNotOptimize(PlanePointAt(readout.State(), centre));
    const TDotFinding found = readout.FirstDotAt(column, row);
    untraced += found.kind == TDotFinding::TKind::Untraced;
    benchmark::DoNotOptimize(found);
  }
  state.counters["untraced"] = static_cast<double>(untraced) / static_cast<double>(state.iterations());
}

const TDrawParams kDefault = DefaultDrawParams();
// Elevation 30, intervals 1, numbers 2000, moves 2000: 2 x 4001 x 4001 samples.
const TDrawParams kDense = DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XInterval, 1},
                                         {&TDrawParams::YInterval, 1}, {&TDrawParams::XNumber, 2000},
                                         {&TDrawParams::YNumber, 2000}, {&TDrawParams::MoveX, 2000},
                                         {&TDrawParams::MoveY, 2000}});

BENCHMARK_CAPTURE(Readout, Default_across, kDefault, TPointerPath::Across)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Readout, Default_onDots, kDefault, TPointerPath::OnDots)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Readout, Default_on90Circle, kDefault, TPointerPath::On90DegreeCircle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Readout, Dense_across, kDense, TPointerPath::Across)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Readout, Dense_onDots, kDense, TPointerPath::OnDots)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Readout, Dense_on90Circle, kDense, TPointerPath::On90DegreeCircle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pexolar
