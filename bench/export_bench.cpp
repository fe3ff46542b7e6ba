// Encoding the picture in each file format, for the default and the dense
// picture; the counter "bytes" is the file's size.
//
//   build/pexolar_bench --benchmark_filter='Encode|Default_plain'

#include <benchmark/benchmark.h>

#include "export/formats/gif_file.h"
#include "export/formats/image_format.h"
#include "param_changes.h"
#include "render/fast_pass.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;

// Draws one picture with the fast pass from fixed parameters and hands the canvas back, so callers
// can hold it apart from any timing.
TCanvas PictureOf(const TDrawParams& params) {
  TCanvas canvas;
  RunFastDrawingPass(canvas, [&] { return params; });
  return canvas;
}

// A function-local static, so the pass runs on the first call only and every later Encode run
// reuses that canvas outside its timed loop.
const TCanvas& DefaultPicture() {
  static const TCanvas canvas = PictureOf(DefaultDrawParams());
  return canvas;
}

// Elevation 30, intervals 1, numbers 2000, moves 2000.
const TCanvas& DensePicture() {
  // Drawn once as well; the dense grid costs seconds to draw, which would otherwise swamp the
  // encoding being measured.
  static const TCanvas canvas = PictureOf(DefaultsWith(
      {{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XInterval, 1}, {&TDrawParams::YInterval, 1},
       {&TDrawParams::XNumber, 2000}, {&TDrawParams::YNumber, 2000}, {&TDrawParams::MoveX, 2000},
       {&TDrawParams::MoveY, 2000}}));
  return canvas;
}

// Only the encoding sits in the timed loop; dense picks which cached canvas is encoded.
void Encode(benchmark::State& state, TImageFormat format, bool dense) {
  const TCanvas& canvas = dense ? DensePicture() : DefaultPicture();
  // One default-built info serves every iteration and format, so sizes differ only by format and
  // picture.
  const TPictureInfo info;
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> bytes = EncodePicture(format, canvas, info);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  // Holds the size from the last iteration, or 0 if the loop never ran.
  state.counters["bytes"] = static_cast<double>(size);
}

// A sweep of elevation 0 to 90 in steps of 15 as one animation (the passes
// are drawn before the timing).
void EncodeAnimation(benchmark::State& state) {
  std::vector<TCanvas> frames;
  // Seven frames, at elevations 0, 15, 30, 45, 60, 75 and 90, all drawn before timing starts.
  for (int32_t e = 0; e <= 90; e += 15) frames.push_back(PictureOf(DefaultsWith({{&TDrawParams::ElevationDeg, e}})));
  size_t size = 0;
  for (auto _ : state) {
    // A fresh writer per iteration, so each timed run encodes the whole animation from its first
    // frame.
    TGifAnimationWriter writer(100);
    for (const TCanvas& frame : frames) writer.AddFrame(frame, TPictureInfo{});
    const std::vector<uint8_t> bytes = writer.Finish();
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

BENCHMARK_CAPTURE(Encode, Default_bmp, TImageFormat::Bmp, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Default_png, TImageFormat::Png, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Default_svg, TImageFormat::Svg, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Default_pdf, TImageFormat::Pdf, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Default_gif, TImageFormat::Gif, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Dense_bmp, TImageFormat::Bmp, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Dense_png, TImageFormat::Png, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Dense_svg, TImageFormat::Svg, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Dense_pdf, TImageFormat::Pdf, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Dense_gif, TImageFormat::Gif, true)->Unit(benchmark::kMillisecond);
// Name replaces the default label; "Sweep7" matches the seven frames drawn above.
BENCHMARK(EncodeAnimation)->Name("EncodeAnimation/Sweep7_gif")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pexolar
