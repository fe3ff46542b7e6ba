// What an overlay costs the first time a view shows it: the tracing alone,
// and with the labels placed around the picture's dots. Lessons with their
// horizon and vanishing points, and every part of the overlay.
//
//   build/pexolar_bench --benchmark_filter='Overlay'

#include <benchmark/benchmark.h>

#include "export/params/lessons.h"
#include "render/fast_pass.h"
#include "render/picture_overlay.h"

namespace pexolar {
namespace {

void Overlay(benchmark::State& state, const char* lesson, unsigned parts) {
  const TDrawParams params = ConvertParamTexts(*LessonTexts(lesson));
  TCanvas canvas;
  RunFastDrawingPass(canvas, [&params] { return params; });
  const TPlaneGeometry geometry(params);
  for (auto _ : state) benchmark::DoNotOptimize(BuildPictureOverlay(geometry, parts, &canvas));
}

constexpr unsigned kMarked = OverlayHorizon | OverlayVanishingPoints;
BENCHMARK_CAPTURE(Overlay, TiledFloor_traced, "tiled-floor", kMarked)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Overlay, TiledFloor_labelled, "tiled-floor", kMarked | OverlayLabels)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Overlay, SlantedLines_all_traced, "slanted-lines", OverlayAll & ~OverlayLabels)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Overlay, SlantedLines_all_labelled, "slanted-lines", OverlayAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pexolar
