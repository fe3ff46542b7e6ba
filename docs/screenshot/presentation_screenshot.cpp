// Takes the README's picture of the projector's view: run it on an X server
// of the size wanted (scripts/presentation-screenshot.sh uses Xvfb at
// 1366 x 768). Elevation 30 with lines 100000 long, the horizon, the
// vanishing points and their labels shown, then "View large" as F11 opens
// it (without a window manager, this program covers the screen with it as
// one would): the whole screen.
//   OUTPUT.png

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/elevation_scroll_bar.h"
#include "app/large_view.h"
#include "app/main_window.h"
#include "render/picture_overlay.h"

namespace {

// Lets the windows map and paint; a screenshot, unlike a test, may wait.
void Settle(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  pexolar::TForm1 form;
  form.ShowCentred();
  const std::pair<const char*, const char*> texts[] = {{"Edit5", "100000"}, {"Edit8", "100000"}};
  for (const auto& [field, text] : texts) form.findChild<QLineEdit*>(field)->setText(text);
  form.ScrollBar1->setValue(30);  // writes the elevation and draws, as a user's drag would
  for (const unsigned part : {pexolar::OverlayHorizon, pexolar::OverlayVanishingPoints, pexolar::OverlayLabels})
    form.ToggleOverlayPart(part);
  Settle(500);
  form.ShowLargeView();
  // Without a window manager nothing carries out the request to fill the
  // screen; the view is put where a window manager would put it.
  if (pexolar::TLargeView* view = form.LargeView()) view->setGeometry(form.screen()->geometry());
  Settle(1500);
  const QPixmap screen = form.screen()->grabWindow(0);
  if (!screen.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
