// From a presenter's Page Down in View large to the painted view: the step,
// the pass, the picture scaled to the view's size and painted with the
// horizon, the vanishing points and their labels over it, at the sizes of
// common screens (the argument: the view's height, and its width 16:9).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "app/elevation_scroll_bar.h"
#include "app/large_view.h"
#include "app/main_window.h"
#include "render/picture_overlay.h"

namespace pexolar {
namespace {

void LargeViewStepToPaint(benchmark::State& state) {
  TFormServices services;
  services.errorBox = [](QWidget*, const QString&, const QString&) {};
  TForm1 form(std::move(services));
  form.ShowCentred();
  for (const unsigned part : {OverlayHorizon, OverlayVanishingPoints, OverlayLabels}) form.ToggleOverlayPart(part);
  form.ShowLargeView();
  TLargeView& view = *form.LargeView();
  view.showNormal();
  const int height = static_cast<int>(state.range(0));
  view.resize(height * 16 / 9, height);
  if (!QTest::qWaitForWindowExposed(&view)) state.SkipWithError("the view was never shown");
  int value = 0;
  for (auto _ : state) {
    // Down to 90 and back up to 0, as a lecture goes.
    const bool down = value / 90 % 2 == 0;
    value = (value + 15) % 180;
    QKeyEvent key(QEvent::KeyPress, down ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(&view, &key);
    view.repaint();
  }
  form.close();
}
BENCHMARK(LargeViewStepToPaint)
    ->Arg(768)    // 1366 x 768: smoothly scaled
    ->Arg(1024)   // 1820 x 1024: whole blocks of 2
    ->Arg(1080)   // 1920 x 1080: smoothly scaled
    ->Arg(2160)   // 3840 x 2160: smoothly scaled
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pexolar
