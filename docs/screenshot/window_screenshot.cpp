// Takes the README's picture of both windows: run it on an X server of the
// size wanted (scripts/window-screenshot.sh uses Xvfb at 1366 x 768). The
// main window stands at the screen's left edge, as a user would drag it
// there, so that the plan view opens beside it; the pointer rests on the
// picture so that the readout shows. Writes the whole screen as a PNG.

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/main_window.h"
#include "app/picture_view.h"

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
  form.move(form.screen()->availableGeometry().topLeft());
  // Elevation 30 with both slanted families.
  const std::pair<const char*, const char*> texts[] = {{"Edit1", "30"}, {"Edit10", "2"}, {"Edit15", "2"}};
  for (const auto& [field, text] : texts) form.findChild<QLineEdit*>(field)->setText(text);
  form.Handle(&pexolar::TForm1::Button1Click);
  Settle(500);
  form.ShowPlanView();
  Settle(500);
  QCursor::setPos(form.Image1->mapToGlobal(QPoint(330, 120)));
  Settle(500);
  const QPixmap screen = form.screen()->grabWindow(0);
  if (!screen.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
