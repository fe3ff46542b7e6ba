// Figures from the parameters to the file's bytes: an A4 page of the
// default picture in the lines style, and a 4000-pixel PNG of the dense
// grid, beside the plain pass and BMP of the 500-pixel picture measured in
// the same run (the ratio to it is the figure to compare between machines).
// The counter "bytes" is the file's size.
//
//   build/pexolar_bench --benchmark_filter='Figure'

#include <benchmark/benchmark.h>

#include "export/formats/bmp_file.h"
#include "export/figures/figure_file.h"
#include "param_changes.h"
#include "render/fast_pass.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;

// Elevation 30, intervals 1, numbers 2000, moves 2000.
TDrawParams DenseGrid() {
  return DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XInterval, 1}, {&TDrawParams::YInterval, 1},
                       {&TDrawParams::XNumber, 2000}, {&TDrawParams::YNumber, 2000}, {&TDrawParams::MoveX, 2000},
                       {&TDrawParams::MoveY, 2000}});
}

// The plain picture: the pass and its BMP, the measure the others are compared with.
void PlainBmp(benchmark::State& state, const TDrawParams& params) {
  size_t size = 0;
  for (auto _ : state) {
    TCanvas canvas;
    RunFastDrawingPass(canvas, [&] { return params; });
    const std::vector<uint8_t> bytes = EncodeBmp(canvas);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

void Figure(benchmark::State& state, const TDrawParams& params, TImageFormat format, std::vector<TFigureArg> args) {
  TFigureOptions options;
  std::string why;
  for (const TFigureArg& arg : args)
    if (!ApplyFigureArg(options, arg, why)) state.SkipWithError(why.c_str());
  TPictureInfo info;
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> bytes = EncodeFigure(format, params, options, info);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

BENCHMARK_CAPTURE(PlainBmp, Figure_Default_plain_bmp_500, DefaultDrawParams())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Figure, Figure_Default_lines_pdf_A4, DefaultDrawParams(), TImageFormat::Pdf,
                  {{"--style", "lines"}, {"--page", "A4"}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Figure, Figure_Default_lines_svg_A4, DefaultDrawParams(), TImageFormat::Svg,
                  {{"--style", "lines"}, {"--page", "A4"}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainBmp, Figure_Dense_plain_bmp_500, DenseGrid())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Figure, Figure_Dense_dots_png_4000, DenseGrid(), TImageFormat::Png, {{"--size", "4000"}})
    ->Unit(benchmark::kMillisecond);
// A field of view: the same grid at the scale that puts 90 degrees at the
// edge, its dots cropped by the fast walk, and the lines on an A3 page.
BENCHMARK_CAPTURE(Figure, Figure_Dense_dots_png_4000_field_90, DenseGrid(), TImageFormat::Png,
                  {{"--size", "4000"}, {"--field-of-view", "90"}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Figure, Figure_Default_lines_pdf_A3_field_90, DefaultDrawParams(), TImageFormat::Pdf,
                  {{"--style", "lines"}, {"--page", "A3"}, {"--field-of-view", "90"}})
    ->Unit(benchmark::kMillisecond);

// The lines style with many lines of one family (x-parallel lines 1 apart,
// nothing else): the time per line should stay the same as the lines grow.
void ManyLines(benchmark::State& state) {
  const TDrawParams params = DefaultsWith({{&TDrawParams::XNumber, static_cast<int32_t>(state.range(0) / 2)},
                                           {&TDrawParams::XInterval, 1},
                                           {&TDrawParams::YNumber, 0}});
  TFigureOptions options;
  std::string why;
  ApplyFigureArg(options, {"--style", "lines"}, why);
  TPictureInfo info;
  for (auto _ : state) benchmark::DoNotOptimize(EncodeFigure(TImageFormat::Png, params, options, info).data());
  state.counters["lines"] = static_cast<double>(state.range(0) + 1);
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(state.range(0) + 1), benchmark::Counter::kIsIterationInvariantRate |
                                                                      benchmark::Counter::kInvert);
}

BENCHMARK(ManyLines)->Name("Figure_ManyLines_lines_png_500")->Arg(25000)->Arg(50000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace pexolar
