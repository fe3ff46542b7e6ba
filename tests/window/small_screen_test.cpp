// The window on a laptop's 1366 x 768 screen at scale 1.5 and at scale 2,
// where it does not fit: it is no larger than the screen, every control can
// be reached (Tab scrolls each into view, in the same order as ever), and
// the windows it opens stay on the screen, their controls reachable too.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <algorithm>
#include <QTest>

#include "app/figure_dialog.h"
#include "app/form_layout.h"
#include "app/lesson_panel.h"
#include "export/params/lessons.h"
#include "app/plan_view.h"
#include "app/sweep_dialog.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

const QStringList kTabOrder{"Button4", "Button1", "Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",  "ScrollBar1",
                            "Edit6",   "Edit7",   "Edit8",  "Edit9",  "Edit10", "Edit11", "Edit12", "Edit13",
                            "Edit14",  "Edit15",  "Edit16", "Edit17", "Edit18", "Button2"};

QRect GlobalRect(const QWidget& widget) { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }

QString Text(const QRect& r) { return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The scale the class runs at (QT_SCALE_FACTOR).
double Scale() { return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(); }

// Whether the control is wholly in the part of the scroll area shown.
bool Shown(const QScrollArea& area, const QWidget& control) {
  return GlobalRect(*area.viewport()).contains(GlobalRect(control));
}
bool Shown(const TForm1& form, const QWidget& control) { return Shown(*form.FitArea(), control); }

// Scrolls the area so that as much of the control as the view can hold is
// in view, as a user would; true when the whole of it then is, or, for one
// larger than the view (the picture at scale 2), when most of the view
// shows it.
bool ScrollTo(QScrollArea& area, const QWidget& control) {
  const QRect place(control.mapTo(area.widget(), QPoint(0, 0)), control.size());
  area.ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 1, place.height() / 2 + 1);
  const QRect view = GlobalRect(*area.viewport());
  const QRect seen = view & GlobalRect(control);
  if (control.width() > view.width() || control.height() > view.height())
    return seen.width() >= std::min(view.width(), control.width()) * 9 / 10 &&
           seen.height() >= std::min(view.height(), control.height()) * 9 / 10;
  return Shown(area, control);
}

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void theScreenIs1366By768AtTheClassesScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(Scale() > 1);
    QCOMPARE(screen->devicePixelRatio(), Scale());
    QCOMPARE(screen->geometry().size(), QSize(qRound(1366 / Scale()), qRound(768 / Scale())));
  }

  void theWindowIsNoLargerThanTheScreenAndScrollsTheDesignedForm() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const QRect available = form.screen()->availableGeometry();
    QVERIFY2(available.contains(form.frameGeometry()), qPrintable(Text(form.frameGeometry())));
    QVERIFY(form.FitArea());
    // Inside, the form is the designed one, every control where it was.
    QVERIFY(form.FitArea()->widget()->isAncestorOf(form.Panel1));
    QCOMPARE(form.Panel1->pos(), QPoint(0, 0));
    QCOMPARE(form.Panel1->size(), QSize(kClientWidth, kClientHeight));
    for (const TControlDesign& design : kFormControls)
      QCOMPARE(form.Panel1->findChild<QWidget*>(design.name)->pos(), QPoint(design.left, design.top));
    // It is as high as the screen lets it be, and wide enough for the form
    // and the scroll bar beside it where the screen is: then only up and
    // down is scrolled.
    QCOMPARE(form.frameGeometry().height(), available.height());
    QVERIFY(form.FitArea()->verticalScrollBar()->isVisible());
    const int besideBar = kClientWidth + form.FitArea()->verticalScrollBar()->width();
    if (besideBar + form.frameGeometry().width() - form.width() <= available.width()) {
      QCOMPARE(form.FitArea()->viewport()->width(), kClientWidth);
      QVERIFY(!form.FitArea()->horizontalScrollBar()->isVisible());
    } else {
      QCOMPARE(form.frameGeometry().width(), available.width());
    }
  }

  void everyControlCanBeScrolledIntoView() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const QRect available = form.screen()->availableGeometry();
    for (const TControlDesign& design : kFormControls) {
      const QWidget* control = form.Panel1->findChild<QWidget*>(design.name);
      QVERIFY2(ScrollTo(*form.FitArea(), *control), design.name);
      QVERIFY2(available.contains(GlobalRect(*control) & GlobalRect(*form.FitArea()->viewport())), design.name);
    }
    // "Close" and "save image", at the bottom, are not seen at the top.
    form.FitArea()->verticalScrollBar()->setValue(0);
    QVERIFY(!Shown(form, *form.Button2));
  }

  void tabGoesTheDesignedWayAndBringsEachControlIntoView() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    form.Edit1->setFocus(Qt::OtherFocusReason);
    QStringList visited;
    for (qsizetype i = 0; i < kTabOrder.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      visited << now->objectName();
      QVERIFY2(Shown(form, *now), qPrintable(now->objectName()));
    }
    QStringList expected = kTabOrder.mid(3) + kTabOrder.mid(0, 3);
    QCOMPARE(visited, expected);
  }

  // A lesson's strip under the controls is scrolled with them; the window
  // stays on the screen, and Tab goes from "save image" through the
  // strip's buttons.
  void aLessonsStripScrollsWithTheControls() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    form.LoadLesson(Lessons().front().name);
    QVERIFY(form.LessonPanel());
    const QRect available = form.screen()->availableGeometry();
    QVERIFY2(available.contains(form.frameGeometry()), qPrintable(Text(form.frameGeometry())));
    QVERIFY(form.FitArea()->widget()->isAncestorOf(form.LessonPanel()));
    QCOMPARE(form.LessonPanel()->pos(), QPoint(0, kClientHeight));
    const auto* end = form.LessonPanel()->findChild<QWidget*>("EndLessonButton");
    QVERIFY(end);
    form.FitArea()->verticalScrollBar()->setValue(0);
    QVERIFY(!Shown(form, *end));
    QVERIFY(ScrollTo(*form.FitArea(), *end));
    form.Button2->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.Button2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("PreviousLessonButton"));
    QVERIFY(Shown(form, *QApplication::focusWidget()));
    // Ended, the window is as it was before the lesson.
    const QSize before = form.size();
    form.EndLesson();
    QTRY_VERIFY_WITH_TIMEOUT(!form.LessonPanel(), 10000);
    QVERIFY(available.contains(form.frameGeometry()));
    QVERIFY(form.size().height() <= before.height());
  }

  void thePlanViewOpensOnTheScreen() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    form.ShowPlanView();
    QWidget* plan = form.PlanView();
    QVERIFY(QTest::qWaitForWindowExposed(plan));
    QVERIFY2(form.screen()->availableGeometry().contains(plan->frameGeometry()), qPrintable(Text(plan->frameGeometry())));
  }

  void theDialogsFitTheScreen_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("figure") << "figure";
    QTest::newRow("sweep") << "sweep";
  }
  void theDialogsFitTheScreen() {
    QFETCH(QString, dialog);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const std::unique_ptr<QDialog> shown = dialog == "figure"
                                               ? MakeFigureDialog(&form, StoredFigureChoice(), DefaultParamTexts())
                                               : MakeSweepDialog(&form, TSweepChoice{});
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QRect available = form.screen()->availableGeometry();
    QVERIFY2(available.contains(shown->frameGeometry()), qPrintable(Text(shown->frameGeometry())));
    // Every control in it can be reached.
    auto* area = shown->findChild<QScrollArea*>("DialogContent");
    QVERIFY(area);
    for (QWidget* control : area->widget()->findChildren<QWidget*>()) {
      if (!control->isVisibleTo(shown.get()) || control->focusPolicy() == Qt::NoFocus) continue;
      QVERIFY2(ScrollTo(*area, *control), qPrintable(control->objectName()));
      QVERIFY2(available.contains(GlobalRect(*control)), qPrintable(control->objectName() + " " + Text(GlobalRect(*control))));
    }
    QVERIFY(available.contains(GlobalRect(*shown->findChild<QDialogButtonBox*>())));
  }
};

}  // namespace pexolar::test

// A 1366 x 768 screen at scale 1.5 (QT_SCALE_FACTOR=1.5): 911 x 512 to the
// window; at scale 2, 683 x 384.
namespace {
constexpr const char* kLaptopScreen =
    R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
}  // namespace
PEXOLAR_WINDOW_TEST_ON_SCALED_SCREENS(small_screen, pexolar::test::SmallScreenTest, kLaptopScreen, "1.5");
PEXOLAR_WINDOW_TEST_ON_SCALED_SCREENS(small_screen_at_2, pexolar::test::SmallScreenTest, kLaptopScreen, "2");
#include "small_screen_test.moc"
