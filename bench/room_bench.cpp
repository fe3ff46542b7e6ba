// Rooms: the default picture's floor with the five other faces of a box
// around the eye, each with the default spacing, against the floor alone in
// the same run; and the room lessons.
//
//   build/pexolar_bench --benchmark_filter=Room

#include <benchmark/benchmark.h>

#include "export/params/lessons.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"

namespace pexolar {
namespace {

void RoomPass(benchmark::State& state, const TDrawParams& params, const TPictureLayout& layout) {
  TCanvas canvas;
  for (auto _ : state) {
    RunFastDrawingPass(canvas, [&] { return params; }, nullptr, layout);
    benchmark::DoNotOptimize(canvas.Rgb().data());
  }
}

TPictureLayout SixFaces() {
  TPictureLayout layout;
  for (auto& face : layout.walls.faces) face = TFaceLines{};
  return layout;
}

void Room_FloorAlone(benchmark::State& state) { RoomPass(state, DefaultDrawParams(), {}); }
void Room_SixFacesDefaultSpacing(benchmark::State& state) { RoomPass(state, DefaultDrawParams(), SixFaces()); }
void Room_SixFacesTurned(benchmark::State& state) {
  TPictureLayout layout = SixFaces();
  layout.turn = {35, 10};
  RoomPass(state, DefaultDrawParams(), layout);
}
void Room_Lesson(benchmark::State& state, const char* name) {
  const TParamFile file = *LessonFile(name);
  TPictureLayout layout;
  layout.turn = file.turn;
  layout.walls = file.walls;
  RoomPass(state, ConvertParamTexts(file.texts), layout);
}

BENCHMARK(Room_FloorAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(Room_SixFacesDefaultSpacing)->Unit(benchmark::kMillisecond);
BENCHMARK(Room_SixFacesTurned)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Room_Lesson, corridor, "corridor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Room_Lesson, six_point_grid, "six-point-grid")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pexolar
