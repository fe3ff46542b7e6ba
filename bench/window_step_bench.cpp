// From a scroll-bar step to the painted picture: the window's whole path for
// the default picture (the handler, the pass, the picture handed to the
// view, and its paint), on Qt's offscreen platform, beside the plain pass
// measured in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "app/elevation_scroll_bar.h"
#include "app/main_window.h"
#include "app/picture_view.h"
#include "render/drawing_pass.h"

namespace pexolar {
namespace {

void WindowScrollStepToPaint(benchmark::State& state) {
  TFormServices services;
  services.errorBox = [](QWidget*, const QString&, const QString&) {};
  TForm1 form(std::move(services));
  form.ShowCentred();
  int value = 0;
  for (auto _ : state) {
    value = value == 90 ? 0 : value + 15;  // the steps an arrow click makes
    form.ScrollBar1->setValue(value);
    form.Image1->repaint();
  }
  form.close();
}
BENCHMARK(WindowScrollStepToPaint)->Unit(benchmark::kMillisecond);

// The same step with overlays switched on (the argument's TOverlayPart
// bits): the geometry rebuilt after the pass and painted over the picture.
void WindowScrollStepWithOverlaysToPaint(benchmark::State& state) {
  TFormServices services;
  services.errorBox = [](QWidget*, const QString&, const QString&) {};
  TForm1 form(std::move(services));
  form.ShowCentred();
  for (const unsigned part : {OverlayHorizon, OverlayVanishingPoints, OverlayLines, OverlayLabels})
    if (static_cast<unsigned>(state.range(0)) & part) form.ToggleOverlayPart(part);
  int value = 0;
  for (auto _ : state) {
    value = value == 90 ? 0 : value + 15;
    form.ScrollBar1->setValue(value);
    form.Image1->repaint();
  }
  form.close();
}
BENCHMARK(WindowScrollStepWithOverlaysToPaint)
    ->Arg(OverlayHorizon | OverlayVanishingPoints | OverlayLabels)
    ->Arg(OverlayAll)
    ->Unit(benchmark::kMillisecond);

// Dragging the gaze round with Shift held on the picture: each step moves
// the pointer by one degree of the picture's scale, which turns the yaw a
// degree, draws the turned picture and paints it. The rate is the frames
// the window can show while the gaze is dragged.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::ShiftModifier);
  QApplication::sendEvent(target, &event);
}

void WindowTurnDragStepToPaint(benchmark::State& state) {
  TFormServices services;
  services.errorBox = [](QWidget*, const QString&, const QString&) {};
  TForm1 form(std::move(services));
  form.ShowCentred();
  const QPoint start(form.Image1->width() / 2, form.Image1->height() / 2);
  SendMouse(form.Image1, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  const double pixelsPerDegree = 76 * std::numbers::pi / 180;
  // Right to a yaw of 120 degrees and back, never through the straight gaze.
  int degree = 1, step = 1;
  for (auto _ : state) {
    degree += step;
    if (degree == 120 || degree == 1) step = -step;
    const QPoint at = start + QPoint(static_cast<int>(std::lround(degree * pixelsPerDegree)), 0);
    SendMouse(form.Image1, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    form.Image1->repaint();
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  SendMouse(form.Image1, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
  if (form.GazeTurn().IsStraight()) state.SkipWithError("the drag did not turn the gaze");
  form.close();
}
BENCHMARK(WindowTurnDragStepToPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The geometry the window builds after every pass for the readout's names.
void GeometryOfAPass(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    value = value == 90 ? 0 : value + 15;
    TDrawParams p = DefaultDrawParams();
    p.ElevationDeg = value;
    const TPlaneGeometry geometry(p);
    benchmark::DoNotOptimize(geometry.Horizon().data());
  }
}
BENCHMARK(GeometryOfAPass)->Unit(benchmark::kMillisecond);

void WindowPlainPassForComparison(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    value = value == 90 ? 0 : value + 15;
    TCanvas canvas;
    TDrawParams p = DefaultDrawParams();
    p.ElevationDeg = value;
    RunDrawingPass(canvas, [&] { return p; });
    benchmark::DoNotOptimize(canvas.Rgb().data());
  }
}
BENCHMARK(WindowPlainPassForComparison)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pexolar

int main(int argc, char** argv) {
  // No display needed: the window is painted offscreen, as in the tests.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
