// The plan view from the keyboard: zoom, pan, reset, close, and its focus.

#include <QTest>

#include "app/plan_view.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

// Drives a plan view opened from a fresh form with key events, and checks its mapping, its
// visibility and its focus.
class PlanKeysTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives a key's expected change. + and = zoom by 1.25 and - by 0.8, and each arrow
  // moves the centre 40 view pixels, with y counted upward so that Up is +40.
  void zoomPanAndResetKeysMoveTheView_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<double>("scaleFactor");
    QTest::addColumn<double>("dxPixels");  // how far the view's centre moves, in view pixels
    QTest::addColumn<double>("dyPixels");  // upward
    QTest::newRow("+") << QKeySequence(Qt::Key_Plus) << 1.25 << 0.0 << 0.0;
    QTest::newRow("= (+ without Shift)") << QKeySequence(Qt::Key_Equal) << 1.25 << 0.0 << 0.0;
    QTest::newRow("-") << QKeySequence(Qt::Key_Minus) << 0.8 << 0.0 << 0.0;
    QTest::newRow("keypad +") << QKeySequence(Qt::KeypadModifier | Qt::Key_Plus) << 1.25 << 0.0 << 0.0;
    QTest::newRow("Left") << QKeySequence(Qt::Key_Left) << 1.0 << -40.0 << 0.0;
    QTest::newRow("Right") << QKeySequence(Qt::Key_Right) << 1.0 << 40.0 << 0.0;
    QTest::newRow("Up") << QKeySequence(Qt::Key_Up) << 1.0 << 0.0 << 40.0;
    QTest::newRow("Down") << QKeySequence(Qt::Key_Down) << 1.0 << 0.0 << -40.0;
  }
  void zoomPanAndResetKeysMoveTheView() {
    QFETCH(QKeySequence, key);
    QFETCH(double, scaleFactor);
    QFETCH(double, dxPixels);
    QFETCH(double, dyPixels);
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.ShowPlanView();
    TPlanView& plan = *form.PlanView();
    const TPlanMapping framed = plan.Mapping();

    QTest::keySequence(&plan, key);
    const TPlanMapping& now = plan.Mapping();
    QVERIFY(std::fabs(now.scale / framed.scale - scaleFactor) < 1e-12);
    // The centre moves in plan units, so multiplying by the scale from before the key gives view
    // pixels. For example, Left at scale s moves centreX by -40 / s.
    QVERIFY(std::fabs((now.centreX - framed.centreX) * framed.scale - dxPixels) < 1e-9);
    QVERIFY(std::fabs((now.centreY - framed.centreY) * framed.scale - dyPixels) < 1e-9);

    // Home frames the pass again, as when the view opened.
    QTest::keyClick(&plan, Qt::Key_Home);
    // Home restores the mapping exactly, compared without tolerance.
    QCOMPARE(plan.Mapping().scale, framed.scale);
    QCOMPARE(plan.Mapping().centreX, framed.centreX);
    QCOMPARE(plan.Mapping().centreY, framed.centreY);
    // Home resets the view without closing it.
    QVERIFY(plan.isVisible());
  }

  void escAndCtrlWCloseIt_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
  }
  // Esc or Ctrl+W only hides the plan view. The form stays, and Ctrl+P typed in Edit1 shows the
  // view again.
  void escAndCtrlWCloseIt() {
    QFETCH(QKeySequence, key);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    form.ShowPlanView();
    QVERIFY(form.PlanView()->isVisible());
    QTest::keySequence(form.PlanView(), key);
    QVERIFY(!form.PlanView()->isVisible());
    QVERIFY(form.isVisible());
    // Ctrl+P brings it back.
    QTest::keyClick(harness.Field("Edit1"), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(form.PlanView()->isVisible());
  }

  void itShowsItsFocus() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    form.ShowPlanView();
    TPlanView& plan = *form.PlanView();
    QCOMPARE(plan.focusPolicy(), Qt::StrongFocus);
    // A grab taken before the view is active is compared with one taken after it has focus, so
    // having focus must change how the view is drawn.
    const QImage inactive = plan.grab().toImage();
    QApplication::setActiveWindow(&plan);
    QVERIFY(QTest::qWaitForWindowActive(&plan));
    QVERIFY(plan.hasFocus());
    QVERIFY(plan.grab().toImage() != inactive);
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(plan_keys, pexolar::test::PlanKeysTest);
#include "plan_keys_test.moc"
