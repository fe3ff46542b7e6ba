// The elevation scroll bar: every kind of scroll request, the passes they
// cause, the thumb drag, and the one-way link to Edit1.

#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include "app/elevation_scroll_bar.h"
#include "core/errors.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// A gesture is a key (positive) or a click on a part of the bar (negative).
int Click(QStyle::SubControl part) { return -static_cast<int>(part); }

// A positive gesture is taken as a Qt key and typed into the bar. A negative one is negated back
// into a QStyle sub-control and clicked at the centre of that part of the bar.
void Perform(TElevationScrollBar& bar, int gesture) {
  if (gesture > 0) {
    QTest::keyClick(&bar, static_cast<Qt::Key>(gesture));
    return;
  }
  // SubControlRect gives the part's rectangle in the bar's own coordinates, which is what
  // mouseClick expects.
  const QRect part = bar.SubControlRect(static_cast<QStyle::SubControl>(-gesture));
  QTest::mouseClick(&bar, Qt::LeftButton, {}, part.center());
}

// A shown window whose passes only note the elevation each was asked for.
struct TRecordingWindow {
  // Each pass appends the elevation it was asked to draw, in the order the passes ran.
  std::vector<int> elevations;
  TFormHarness harness;
  TForm1* form = nullptr;
  // Creates and shows the window; false when it could not be activated.
  bool Open() {
    // The recorder is set before Create, so the pass made at creation is recorded too; that is the
    // leading 0 that several slots expect.
    harness.pass = ElevationRecorder(elevations);
    form = &harness.Create();
    // The window must be active for key clicks to reach the bar.
    return harness.ShowAndActivate();
  }
};

}  // namespace

class ScrollBarTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives a start value, one gesture and the value expected after it. The bar runs from 0
  // to 90, and a line and a page both move it by 15: from 45, a step back gives 30 and a step
  // forward gives 60.
  void eachRequestMovesByItsStepAndDrawsOnlyOnAChange_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("gesture");
    QTest::addColumn<int>("end");
    const int left = Qt::Key_Left, right = Qt::Key_Right, up = Qt::Key_Up, down = Qt::Key_Down;
    const int pageUp = Qt::Key_PageUp, pageDown = Qt::Key_PageDown, home = Qt::Key_Home, end = Qt::Key_End;
    const int subLine = Click(QStyle::SC_ScrollBarSubLine), addLine = Click(QStyle::SC_ScrollBarAddLine);
    const int subPage = Click(QStyle::SC_ScrollBarSubPage), addPage = Click(QStyle::SC_ScrollBarAddPage);
    QTest::newRow("Left") << 45 << left << 30;
    QTest::newRow("Up goes towards the start") << 45 << up << 30;
    QTest::newRow("Right") << 45 << right << 60;
    QTest::newRow("Down goes towards the end") << 45 << down << 60;
    QTest::newRow("Page Up") << 45 << pageUp << 30;
    QTest::newRow("Page Down") << 45 << pageDown << 60;
    QTest::newRow("Home") << 45 << home << 0;
    QTest::newRow("End") << 45 << end << 90;
    QTest::newRow("left arrow") << 45 << subLine << 30;
    QTest::newRow("right arrow") << 45 << addLine << 60;
    QTest::newRow("track left of the thumb") << 45 << subPage << 30;
    QTest::newRow("track right of the thumb") << 45 << addPage << 60;
    // 10 - 15 = -5 is clamped to 0.
    QTest::newRow("step below 0 is clamped") << 10 << left << 0;
    // 80 + 15 = 95 is clamped to 90.
    QTest::newRow("step past 90 is clamped") << 80 << addLine << 90;
    // The rows from here on leave the value unchanged, so they expect no pass at all.
    QTest::newRow("left arrow at 0") << 0 << subLine << 0;
    QTest::newRow("Home at 0") << 0 << home << 0;
    QTest::newRow("right arrow at 90") << 90 << addLine << 90;
    QTest::newRow("End at 90") << 90 << end << 90;
    QTest::newRow("Down at 90") << 90 << down << 90;
  }
  void eachRequestMovesByItsStepAndDrawsOnlyOnAChange() {
    QFETCH(int, start);
    QFETCH(int, gesture);
    QFETCH(int, end);
    TRecordingWindow window;
    QVERIFY(window.Open());
    TForm1& form = *window.form;
    std::vector<int>& elevations = window.elevations;
    // The bar needs the focus so that key gestures go to it.
    form.ScrollBar1->setFocus(Qt::TabFocusReason);
    form.ScrollBar1->setValue(start);
    // "start" is a marker: it shows whether the gesture wrote to Edit1.
    form.Edit1->setText("start");
    // This drops the pass made at creation and any pass caused by the setValue above, so only the
    // gesture's own pass is counted.
    elevations.clear();
    Perform(*form.ScrollBar1, gesture);
    QCOMPARE(form.ScrollBar1->value(), end);
    if (end == start) {
      QVERIFY(elevations.empty());
      QCOMPARE(form.Edit1->text(), QString("start"));
    } else {
      // A change makes exactly one pass, at the new value, and Edit1 shows that value.
      QCOMPARE(elevations, std::vector<int>{end});
      QCOMPARE(form.Edit1->text(), QString::number(end));
    }
  }

  void threeClicksOnTheRightArrowDrawThreeTimes() {
    TRecordingWindow window;
    QVERIFY(window.Open());
    TForm1& form = *window.form;
    std::vector<int>& elevations = window.elevations;
    elevations.clear();
    for (int i = 0; i < 3; ++i) Perform(*form.ScrollBar1, Click(QStyle::SC_ScrollBarAddLine));
    // Each click makes its own pass: 0 to 15, then 30, then 45.
    QCOMPARE(elevations, (std::vector<int>{15, 30, 45}));
    QCOMPARE(form.Edit1->text(), QString("45"));
  }

  void typingInEdit1NeitherDrawsNorMovesTheBar() {
    TRecordingWindow window;
    QVERIFY(window.Open());
    TForm1& form = *window.form;
    std::vector<int>& elevations = window.elevations;
    form.Edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.Edit1, "30");
    QCOMPARE(form.Edit1->text(), QString("30"));
    QCOMPARE(form.ScrollBar1->value(), 0);
    QCOMPARE(elevations, std::vector<int>{0});  // the first pass only
    // The bar steps from its own position, not from the typed one.
    Perform(*form.ScrollBar1, Click(QStyle::SC_ScrollBarAddLine));
    QCOMPARE(elevations, (std::vector<int>{0, 15}));
    QCOMPARE(form.Edit1->text(), QString("15"));
  }

  void draggingTheThumbDrawsOncePerNewPosition() {
    TRecordingWindow window;
    QVERIFY(window.Open());
    TForm1& form = *window.form;
    std::vector<int>& elevations = window.elevations;
    TElevationScrollBar& bar = *form.ScrollBar1;
    elevations.clear();
    // The drag starts at the thumb's centre, so the press grabs the thumb rather than the track.
    QPoint at = bar.SubControlRect(QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, at);
    QVERIFY(bar.isSliderDown());
    // 27 of the 80 moves are 1 pixel and 53 are 3 pixels, 186 pixels in all, which is enough to
    // push the thumb to the end at 90.
    for (int step = 0; step < 80; ++step) {
      at.rx() += (step % 3 == 0) ? 1 : 3;  // uneven steps, some too small to move
      QTest::mouseMove(&bar, at);
    }
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
    QCOMPARE(bar.value(), 90);
    QCOMPARE(form.Edit1->text(), QString("90"));
    QVERIFY(elevations.size() > 5);  // positions between the steps of 15
    QCOMPARE(elevations.back(), 90);
    // Values rise strictly, so a move that leaves the value unchanged makes no second pass at the
    // same value.
    for (size_t i = 1; i < elevations.size(); ++i) QVERIFY(elevations[i] > elevations[i - 1]);
  }

  void anErrorDuringADragEndsTheDrag() {
    std::vector<int> elevations;
    TFormHarness harness;
    // The pass throws once the elevation reaches 30 or more, in the middle of the drag.
    harness.pass = [&elevations](TCanvas&, const TReadDrawParams& read, TPassControl*) {
      elevations.push_back(read().ElevationDeg);
      if (elevations.back() >= 30) throw EOverflow();
    };
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    TElevationScrollBar& bar = *form.ScrollBar1;
    QPoint at = bar.SubControlRect(QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, at);
    for (int step = 0; step < 40; ++step) {
      // 40 moves of 4 pixels each, 160 pixels in all, would carry the thumb to 90 if nothing
      // stopped it.
      at.rx() += 4;
      QTest::mouseMove(&bar, at);
    }
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
    // Only one box is shown: the moves that follow the error do not raise it again.
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QCOMPARE(harness.errorBoxes[0].text, QString("浮動小数点数のオーバーフロー."));
    QVERIFY(!bar.isSliderDown());
    QCOMPARE(elevations.back(), bar.value());  // the bar stayed where the error came
    QCOMPARE(form.Edit1->text(), QString::number(bar.value()));
    // The value where the error was raised is at least 30 and short of the end.
    QVERIFY(bar.value() >= 30 && bar.value() < 90);
  }

  void theWheelIsNoScrollRequest() {
    TRecordingWindow window;
    QVERIFY(window.Open());
    TForm1& form = *window.form;
    std::vector<int>& elevations = window.elevations;
    TElevationScrollBar& bar = *form.ScrollBar1;
    const QPointF at = bar.rect().center();
    // Each delta is one notch, in Qt's units of 120 per notch, first one way and then the other.
    for (const int delta : {-120, 120}) {
      QWheelEvent wheel(at, bar.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(&bar, &wheel);
    }
    QCOMPARE(bar.value(), 0);
    // Only the pass made at creation is present, so the wheel caused no scroll request.
    QCOMPARE(elevations, std::vector<int>{0});
  }

  void theThumbKeepsItsStandardSize() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    TElevationScrollBar& bar = *form.ScrollBar1;
    const int thumb = bar.SubControlRect(QStyle::SC_ScrollBarSlider).width();
    // The thumb is as wide as the style's minimum slider length, whatever the page step is.
    QCOMPARE(thumb, bar.style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, nullptr, &bar));
    bar.setPageStep(60);  // a page-sized thumb would grow with this
    QCOMPARE(bar.SubControlRect(QStyle::SC_ScrollBarSlider).width(), thumb);
  }

  void tabbingToTheBarShowsItsFocus() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    harness.Field("Edit5")->setFocus(Qt::TabFocusReason);
    const QImage before = form.ScrollBar1->grab().toImage();
    // In the tab order, Edit5 is followed by ScrollBar1.
    QTest::keyClick(harness.Field("Edit5"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.ScrollBar1);
    const QImage focused = form.ScrollBar1->grab().toImage();
    QVERIFY(focused != before);
    QTest::keyClick(form.ScrollBar1, Qt::Key_Tab);
    QCOMPARE(form.ScrollBar1->grab().toImage(), before);  // the mark goes with the focus
    // Moving the focus repaints the bar but makes no drawing pass.
    QCOMPARE(harness.passes, 1);
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(scroll_bar, pexolar::test::ScrollBarTest);
#include "scroll_bar_test.moc"
