// The window on a laptop's 1366 x 768 screen at scale 1.5, where it does
// not fit: it is no larger than the screen, every control can be reached
// (Tab scrolls each into view, in the same order as ever), and the windows
// it opens stay on the screen and off its controls where they can.

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <algorithm>
#include <QTest>

#include "app/figure_dialog.h"
#include "app/form_layout.h"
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

// Whether the control is wholly in the part of the form the window shows.
bool Shown(const TForm1& form, const QWidget& control) {
  return GlobalRect(*form.FitArea()->viewport()).contains(GlobalRect(control));
}

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void theScreenIs1366By768AtScale1Point5() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), 1.5);
    QCOMPARE(screen->geometry().size(), QSize(911, 512));  // 1366 / 1.5 rounded
  }

  void theWindowIsNoLargerThanTheScreenAndScrollsTheDesignedForm() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const QRect available = form.screen()->availableGeometry();
    QVERIFY2(available.contains(form.frameGeometry()), qPrintable(Text(form.frameGeometry())));
    QVERIFY(form.FitArea());
    // Inside, the form is the designed one, every control where it was.
    QCOMPARE(form.FitArea()->widget(), form.Panel1);
    QCOMPARE(form.Panel1->size(), QSize(kClientWidth, kClientHeight));
    for (const TControlDesign& design : kFormControls)
      QCOMPARE(form.Panel1->findChild<QWidget*>(design.name)->pos(), QPoint(design.left, design.top));
    // It is as high as the screen lets it be, and wide enough for the form
    // and the scroll bar beside it: only up and down is scrolled.
    QCOMPARE(form.frameGeometry().height(), available.height());
    QCOMPARE(form.FitArea()->viewport()->width(), kClientWidth);
    QVERIFY(form.FitArea()->verticalScrollBar()->isVisible());
    QVERIFY(!form.FitArea()->horizontalScrollBar()->isVisible());
  }

  void everyControlCanBeScrolledIntoView() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const QRect available = form.screen()->availableGeometry();
    // Scrolled from the top to the bottom, each control is wholly seen at
    // some point, on the screen.
    QScrollBar* scroll = form.FitArea()->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    QSet<QString> seen;
    for (int value = scroll->minimum();; ++value) {
      scroll->setValue(value);
      for (const TControlDesign& design : kFormControls) {
        const QWidget* control = form.Panel1->findChild<QWidget*>(design.name);
        if (Shown(form, *control) && available.contains(GlobalRect(*control))) seen.insert(design.name);
      }
      if (value == scroll->maximum()) break;
    }
    for (const TControlDesign& design : kFormControls) QVERIFY2(seen.contains(design.name), design.name);
    // "Close" and "save image", at the bottom, are not seen at the top.
    scroll->setValue(scroll->minimum());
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
    auto* area = shown->findChild<QScrollArea*>();
    for (QWidget* control : shown->findChildren<QWidget*>()) {
      if (!control->isVisibleTo(shown.get()) || control->focusPolicy() == Qt::NoFocus || qobject_cast<QScrollBar*>(control))
        continue;
      if (area && area->widget()->isAncestorOf(control)) area->ensureWidgetVisible(control, 0, 0);
      QVERIFY2(available.contains(GlobalRect(*control)), qPrintable(control->objectName() + " " + Text(GlobalRect(*control))));
    }
  }
};

}  // namespace pexolar::test

// A 1366 x 768 screen at scale 1.5 (QT_SCALE_FACTOR=1.5): 910 x 512 to the window.
PEXOLAR_WINDOW_TEST_ON_SCALED_SCREENS(small_screen, pexolar::test::SmallScreenTest,
                                      R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})",
                                      "1.5");
#include "small_screen_test.moc"
