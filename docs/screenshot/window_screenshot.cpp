// Takes the README's pictures of the window: run it on an X server of the
// size wanted (scripts/window-screenshot.sh uses Xvfb at 1366 x 768). The
// main window stands at the screen's left edge, as a user would drag it
// there; the pointer rests on the picture so that the readout shows.
//   OUTPUT.png             both windows, the plan view beside the main one:
//                          the whole screen
//   --geometry OUTPUT.png  elevation 30 with lines 100000 long, the horizon,
//                          the vanishing points and their labels shown, the
//                          pointer on the point where the lines parallel to
//                          the y axis meet: the main window and its readout
//   --lesson OUTPUT.png    the lesson "tiled-floor" with its answer shown,
//                          then one step of the scroll bar, so that the
//                          strip says what changed: the main window
//   --presentation OUTPUT.png
//                          the same geometry in View large filling the
//                          screen, as on a projector: the whole screen
//   --turn OUTPUT.png      elevation 30 with both slanted families, the gaze
//                          turned (yaw 30, roll 10) in the "View…" panel
//                          beside the window, the readout over the
//                          picture: the whole screen
//   --room OUTPUT.png      the corridor chosen in the "View…" panel's Room
//                          group, the gaze turned 20 degrees, the plan view
//                          showing the walls, the readout over the picture:
//                          the three windows, cut from a screen of 1440 x 900
//   --dialog figure|sweep OUTPUT.png
//                          "Save figure…" or "Export sweep…" opened over
//                          the window, where it places itself: the whole
//                          screen (no README picture; for looking at the
//                          dialogs on a small screen)

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>

#include "app/figure_dialog.h"
#include "app/gaze_turn_panel.h"
#include "app/main_window.h"
#include "app/sweep_dialog.h"
#include "app/elevation_scroll_bar.h"
#include "app/large_view.h"
#include "app/picture_view.h"
#include "app/plan_view.h"
#include "app/room_group.h"
#include "export/params/lessons.h"
#include "render/picture_overlay.h"

namespace {

// Lets the windows map and paint; a screenshot, unlike a test, may wait.
void Settle(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

// Elevation 30 with lines 100000 long, the horizon, the vanishing points
// and their labels shown.
void ShowGeometry(pexolar::TForm1& form) {
  const std::pair<const char*, const char*> texts[] = {{"Edit5", "100000"}, {"Edit8", "100000"}};
  for (const auto& [field, text] : texts) form.findChild<QLineEdit*>(field)->setText(text);
  form.ScrollBar1->setValue(30);  // writes the elevation and draws, as a user's drag would
  for (const unsigned part : {pexolar::OverlayHorizon, pexolar::OverlayVanishingPoints, pexolar::OverlayLabels})
    form.ToggleOverlayPart(part);
}

// The main window with its geometry shown and the readout naming a
// vanishing point, cut from the screen.
QPixmap GeometryShot(pexolar::TForm1& form) {
  ShowGeometry(form);
  Settle(1500);
  QCursor::setPos(form.Image1->mapToGlobal(QPoint(250, 170)));
  Settle(800);
  QRect area = form.frameGeometry();
  if (form.ReadoutLabel()->isVisible()) area |= form.ReadoutLabel()->frameGeometry();
  return form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

// The main window showing a lesson, its answer revealed and the elevation
// one step on, cut from the screen.
QPixmap LessonShot(pexolar::TForm1& form) {
  form.Handle([&form] { form.LoadLesson("tiled-floor"); });
  form.Handle(&pexolar::TForm1::ShowLessonAnswer);
  form.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // as a click on its right arrow
  Settle(1500);
  const QRect area = form.frameGeometry();
  return form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

// The geometry in View large over the whole screen.
QPixmap PresentationShot(pexolar::TForm1& form) {
  ShowGeometry(form);
  Settle(500);
  form.ShowLargeView();
  // Without a window manager nothing carries out the request to fill the
  // screen; the view is put where a window manager would put it.
  if (pexolar::TLargeView* view = form.LargeView()) view->setGeometry(form.screen()->geometry());
  Settle(1500);
  return form.screen()->grabWindow(0);
}

// A turned gaze with the panel that turned it, and the readout over it.
QPixmap TurnShot(pexolar::TForm1& form) {
  const std::pair<const char*, const char*> texts[] = {{"Edit1", "30"}, {"Edit10", "2"}, {"Edit15", "2"}};
  for (const auto& [field, text] : texts) form.findChild<QLineEdit*>(field)->setText(text);
  form.Handle(&pexolar::TForm1::ShowTurnPanel);
  form.TurnPanel()->SetTurn({30, 10});
  form.Handle([&form] { form.SetGazeTurn({30, 10}); });
  Settle(1000);
  QCursor::setPos(form.Image1->mapToGlobal(QPoint(330, 120)));
  Settle(800);
  return form.screen()->grabWindow(0);
}

// The corridor around the eye, with the panel that chose it and the plan
// view of its walls: the floor's fields as the preset has them, the scene
// chosen in the Room group and the head turned a little to the right.
QPixmap RoomShot(pexolar::TForm1& form) {
  const pexolar::TParamTexts texts = pexolar::LessonFile("corridor")->texts;
  for (size_t i = 0; i < texts.size(); ++i)
    form.findChild<QLineEdit*>(pexolar::kDrawParamFields[i].control)->setText(QString::fromStdString(texts[i]));
  form.Handle(&pexolar::TForm1::ShowTurnPanel);
  auto* scene = form.TurnPanel()->Room()->Scene();
  scene->setCurrentIndex(scene->findData("corridor"));
  form.TurnPanel()->Yaw()->setValue(20);
  form.ShowPlanView();
  // The corridor is long and narrow: closer in around the eye, as a few
  // presses of + bring it.
  pexolar::TPlanView& plan = *form.PlanView();
  plan.Mapping().ZoomAt(plan.Mapping().ViewX(0), plan.Mapping().ViewY(0), 4);
  plan.update();
  // Without a window manager the panel stays where the form first put it,
  // under the plan view: it goes below that, as a user would drag it.
  form.TurnPanel()->move(form.PlanView()->frameGeometry().bottomLeft() + QPoint(0, 8));
  Settle(1000);
  QCursor::setPos(form.Image1->mapToGlobal(QPoint(150, 200)));
  Settle(800);
  QRect area = form.frameGeometry() | plan.frameGeometry() | form.TurnPanel()->frameGeometry();
  if (form.ReadoutLabel()->isVisible()) area |= form.ReadoutLabel()->frameGeometry();
  return form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

int main(int argc, char** argv) {
  const bool geometry = argc == 3 && QString(argv[1]) == "--geometry";
  const bool lesson = argc == 3 && QString(argv[1]) == "--lesson";
  const bool presentation = argc == 3 && QString(argv[1]) == "--presentation";
  const bool turn = argc == 3 && QString(argv[1]) == "--turn";
  const bool room = argc == 3 && QString(argv[1]) == "--room";
  const bool dialog = argc == 4 && QString(argv[1]) == "--dialog";
  if (argc != 2 && !geometry && !lesson && !presentation && !turn && !room && !dialog) {
    std::fprintf(stderr,
                 "usage: %s [--geometry | --lesson | --presentation | --turn | --room | --dialog figure|sweep] OUTPUT.png\n",
                 argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  pexolar::TForm1 form;
  form.ShowCentred();
  if (dialog) {
    Settle(500);
    const std::unique_ptr<QDialog> shown =
        QString(argv[2]) == "figure"
            ? pexolar::MakeFigureDialog(&form, pexolar::StoredFigureChoice(), pexolar::DefaultParamTexts())
            : pexolar::MakeSweepDialog(&form, pexolar::TSweepChoice{"elevation-deg", "0", "90", "15", "sweep.gif"});
    shown->show();
    Settle(1500);
    if (!form.screen()->grabWindow(0).save(QString::fromLocal8Bit(argv[3]))) {
      std::fprintf(stderr, "cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (presentation) {
    if (!PresentationShot(form).save(QString::fromLocal8Bit(argv[2]))) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  form.move(form.screen()->availableGeometry().topLeft());
  if (geometry || lesson || turn || room) {
    const QPixmap shot = geometry ? GeometryShot(form) : lesson ? LessonShot(form) : turn ? TurnShot(form) : RoomShot(form);
    if (!shot.save(QString::fromLocal8Bit(argv[2]))) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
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
