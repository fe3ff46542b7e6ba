// Where the windows go on a screen of 1366 x 768: the plan view and the large
// view (once F11 makes it a window) wholly on the main window's screen, and the readout label wholly on
// it, away from the pointer and the controls.

#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "app/figure_dialog.h"
#include "app/large_view.h"
#include "app/sweep_dialog.h"
#include "app/plan_view.h"
#include "app/readout_place.h"
#include "app/window_place.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

// Checks the placement helpers on fixed rectangles first. It then checks real windows, dialogs and
// the readout label on the single 1366 x 768 offscreen screen set up at the end of the file.
class PlacementTest : public QObject {
  Q_OBJECT

 private slots:
  // Every window test below depends on this geometry, so if the screen differs, this test fails
  // first.
  void theScreenIs1366By768() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
  }

  // The expected places show an 8-pixel gap beside the main window. In the first row, 566 + 790 +
  // 8 = 1364 leaves room for 522 on a 1920-wide screen. On 1366 the right side lacks room, so the
  // window ends flush at 1366 - 522 = 844.
  void aSecondWindowGoesBesideWhereThereIsRoomElseOverlapsAtTheEdge_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("place");
    const QRect laptop(0, 0, 1366, 768);
    QTest::newRow("room on the right") << QRect(566, 264, 790, 553) << QSize(522, 546) << QRect(0, 0, 1920, 1080)
                                       << QRect(1364, 264, 522, 546);
    QTest::newRow("centred on 1366: overlaps at the right edge")
        << QRect(288, 107, 790, 553) << QSize(522, 546) << laptop << QRect(844, 107, 522, 546);
    // A main window at 560..1350 leaves 16 free on the right but 560 on the left. The window
    // therefore goes left of it, at 560 - 8 - 522 = 30.
    QTest::newRow("room on the left only") << QRect(560, 0, 790, 553) << QSize(522, 546) << laptop
                                           << QRect(30, 0, 522, 546);
    // Neither side fits here: 291 is free on the left and 285 on the right, and the right edge is
    // chosen. In the next row, 400 against 10 sends it to the left edge.
    QTest::newRow("no room, about as much free on either side: at the right edge")
        << QRect(291, 0, 790, 553) << QSize(522, 546) << laptop << QRect(844, 0, 522, 546);
    QTest::newRow("no room, more free on the left: at the left edge")
        << QRect(400, 0, 590, 553) << QSize(522, 546) << QRect(0, 0, 1000, 768) << QRect(0, 0, 522, 546);
    // 500 + 546 = 1046 passes the screen bottom of 768, so the top becomes 768 - 546 = 222, while
    // x is still 600 + 8 = 608.
    QTest::newRow("lower than the main window's top allows: up from the bottom")
        << QRect(0, 500, 600, 200) << QSize(522, 546) << laptop << QRect(608, 222, 522, 546);
    // The height is cut to the screen's 768, and the top to 0.
    QTest::newRow("taller than the screen: as tall as the screen")
        << QRect(288, 107, 790, 553) << QSize(522, 900) << laptop << QRect(844, 0, 522, 768);
    // Coordinates are the whole desktop's. The second screen runs from 1920 to 3286, so flush
    // right is 3286 - 522 = 2764.
    QTest::newRow("a second screen to the right") << QRect(2208, 107, 790, 553) << QSize(522, 546)
                                                  << QRect(1920, 0, 1366, 768) << QRect(2764, 107, 522, 546);
  }
  void aSecondWindowGoesBesideWhereThereIsRoomElseOverlapsAtTheEdge() {
    QFETCH(QRect, main);
    QFETCH(QSize, window);
    QFETCH(QRect, screen);
    QFETCH(QRect, place);
    const QRect got = BesidePlace(main, window, screen);
    QCOMPARE(got, place);
    // Besides matching the exact place, the result must lie wholly inside the given screen in
    // every row.
    QVERIFY(screen.contains(got));
  }

  // LeastCoveringPlace keeps BesidePlace's answer when there is room beside or there are no
  // controls. Otherwise it picks the place that overlaps the fewest control rectangles.
  void withNoRoomBesideASecondWindowCoversTheFewestControls_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QList<QRect>>("controls");
    QTest::addColumn<QRect>("place");
    const QRect laptop(0, 0, 1366, 768);
    const QRect form(288, 107, 790, 553);
    const QList<QRect> rightColumn{QRect(800, 115, 274, 40), QRect(800, 500, 274, 40)};
    QTest::newRow("room beside: beside, whatever the controls") << QRect(566, 264, 790, 553) << QSize(522, 546)
                                                                << QRect(0, 0, 1920, 1080) << rightColumn
                                                                << QRect(1364, 264, 522, 546);
    QTest::newRow("controls on the right: over the left part") << form << QSize(522, 546) << laptop << rightColumn
                                                               << QRect(0, 107, 522, 546);
    QTest::newRow("no controls: BesidePlace's choice") << form << QSize(522, 546) << laptop << QList<QRect>{}
                                                       << QRect(844, 107, 522, 546);
    // The main window spans the full width and controls fill y 0..400. The 600 x 300 window
    // therefore goes to the bottom right, at 766 = 1366 - 600 and 468 = 768 - 300.
    QTest::newRow("controls everywhere but at the bottom: moved down")
        << QRect(0, 0, 1366, 600) << QSize(600, 300) << laptop
        << QList<QRect>{QRect(0, 0, 1366, 400)} << QRect(766, 468, 600, 300);
    // At the right edge, a 700-tall window over y 68..768 would meet both small controls at x
    // 1000. At the left edge it meets only the strip at x 300.
    QTest::newRow("covering one control rather than two")
        << form << QSize(522, 700) << laptop
        << QList<QRect>{QRect(300, 0, 10, 768), QRect(1000, 120, 10, 10), QRect(1000, 600, 10, 10)}
        << QRect(0, 68, 522, 700);
  }
  void withNoRoomBesideASecondWindowCoversTheFewestControls() {
    QFETCH(QRect, main);
    QFETCH(QSize, window);
    QFETCH(QRect, screen);
    QFETCH(QList<QRect>, controls);
    QFETCH(QRect, place);
    const QRect got = LeastCoveringPlace(main, window, screen, std::vector<QRect>(controls.begin(), controls.end()));
    QCOMPARE(got, place);
    QVERIFY(screen.contains(got));
  }

  // FittingClientSize returns the client size unchanged when client plus decorations fits the
  // available area. Otherwise it returns what the area leaves after the decorations.
  void aWindowKeepsItsSizeWhereItFitsElseTheFreeArea_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("decorations");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::newRow("fits") << QSize(788, 527) << QSize(2, 30) << QRect(0, 0, 1366, 738) << QSize(788, 527);
    // 788 + 2 = 790 and 527 + 30 = 557 equal the area exactly, which still counts as fitting.
    QTest::newRow("fits exactly") << QSize(788, 527) << QSize(2, 30) << QRect(0, 0, 790, 557) << QSize(788, 527);
    // The height becomes 485 - 30 = 455, while 788 + 2 = 790 still fits in 910, so the width
    // stays.
    QTest::newRow("too low at 1.5 on 1366 x 768 with a panel")
        << QSize(788, 527) << QSize(2, 30) << QRect(0, 27, 910, 485) << QSize(788, 455);
    QTest::newRow("too narrow and too low") << QSize(788, 527) << QSize(0, 0) << QRect(0, 0, 640, 400) << QSize(640, 400);
  }
  void aWindowKeepsItsSizeWhereItFitsElseTheFreeArea() {
    QFETCH(QSize, client);
    QFETCH(QSize, decorations);
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QCOMPARE(FittingClientSize(client, decorations, available), size);
  }

  // ScrollingSize is called with a 12 x 12 bar: a side that scrolls makes the other side grow by
  // the bar, as far as the limit allows.
  void aScrolledSideLeavesRoomForItsScrollBar_data() {
    QTest::addColumn<QSize>("whole");
    QTest::addColumn<QSize>("most");
    QTest::addColumn<QSize>("shown");
    const QSize whole(788, 527);
    QTest::newRow("fits") << whole << QSize(1366, 738) << whole;
    // 455 < 527 scrolls vertically, so the width becomes 788 + 12 = 800, which fits within 908.
    // When only 792 is allowed, the width stops at 792.
    QTest::newRow("too low: wider by the bar") << whole << QSize(908, 455) << QSize(800, 455);
    QTest::newRow("too low, no room for the bar") << whole << QSize(792, 455) << QSize(792, 455);
    // 700 < 788 scrolls horizontally, so the height becomes 527 + 12 = 539.
    QTest::newRow("too narrow: higher by the bar") << whole << QSize(700, 738) << QSize(700, 539);
    QTest::newRow("too narrow and too low") << whole << QSize(640, 400) << QSize(640, 400);
  }
  void aScrolledSideLeavesRoomForItsScrollBar() {
    QFETCH(QSize, whole);
    QFETCH(QSize, most);
    QFETCH(QSize, shown);
    QCOMPARE(ScrollingSize(whole, most, QSize(12, 12)), shown);
  }

  void thePlanViewAndTheLargeViewOpenWhollyOnTheScreen_data() {
    QTest::addColumn<QString>("view");
    QTest::newRow("plan view") << "plan";
    QTest::newRow("large view") << "large";
  }
  // Opens the view beside a shown, centred form. It checks that the view lies inside the available
  // area, at the screen's left edge, level with the form's top, and touching no control area.
  void thePlanViewAndTheLargeViewOpenWhollyOnTheScreen() {
    QFETCH(QString, view);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const QRect screen = form.screen()->availableGeometry();
    // The form itself must fit first, so any failure below is down to the view's placement.
    QVERIFY(screen.contains(form.frameGeometry()));
    QWidget* window = nullptr;
    if (view == "plan") {
      form.ShowPlanView();
      window = form.PlanView();
    } else {
      // It opens filling the screen; F11 makes it a window of its own.
      form.ShowLargeView();
      window = form.LargeView();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      // Full screen takes the whole screen geometry, not just the available area.
      QCOMPARE(window->geometry(), form.screen()->geometry());
      QTest::keyClick(window, Qt::Key_F11);
      // Waits up to 5 seconds for the window to leave full screen and take a frame of its own.
      QTRY_VERIFY_WITH_TIMEOUT(!window->isFullScreen() && window->frameGeometry() != form.screen()->geometry(), 5000);
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY2(screen.contains(window->frameGeometry()), qPrintable(QString("%1,%2 %3x%4")
                                                                      .arg(window->frameGeometry().x())
                                                                      .arg(window->frameGeometry().y())
                                                                      .arg(window->frameGeometry().width())
                                                                      .arg(window->frameGeometry().height())));
    // No room beside the centred form on this screen: it overlaps the form
    // where it covers none of its controls, at the screen's left edge over
    // the picture, level with the form's top.
    QCOMPARE(window->frameGeometry().left(), screen.left());
    QCOMPARE(window->frameGeometry().top(), form.frameGeometry().top());
    for (const QRect& control : form.ControlAreas()) QVERIFY(!window->frameGeometry().intersects(control));
  }

  // Neither fits beside the centred form on this screen: the sweep dialog
  // finds a place over the picture, the wider figure dialog covers fewer of
  // the controls than it would centred over the form or in any corner.
  void theDialogsOpenOnTheScreenCoveringNoControlWhereTheyCan_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("coversNone");
    QTest::newRow("figure") << "figure" << false;
    QTest::newRow("sweep") << "sweep" << true;
  }
  // Opens the dialog over a shown form and counts how many control areas its frame intersects. The
  // sweep dialog must cover none. Each dialog must cover fewer than a copy of its size centred on
  // the form, and no more than a copy in any corner of the available area.
  void theDialogsOpenOnTheScreenCoveringNoControlWhereTheyCan() {
    QFETCH(QString, dialog);
    QFETCH(bool, coversNone);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const std::unique_ptr<QDialog> shown = dialog == "figure"
                                               ? MakeFigureDialog(&form, TFigureChoice{}, DefaultParamTexts())
                                               : MakeSweepDialog(&form, TSweepChoice{});
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QRect place = shown->frameGeometry();
    const QRect screen = form.screen()->availableGeometry();
    QVERIFY(screen.contains(place));
    const auto covered = [&form](const QRect& at) {
      int count = 0;
      for (const QRect& control : form.ControlAreas()) count += at.intersects(control) ? 1 : 0;
      return count;
    };
    if (coversNone) QCOMPARE(covered(place), 0);
    QRect centred(QPoint(), place.size());
    centred.moveCenter(form.frameGeometry().center());
    QVERIFY(covered(place) < covered(centred));
    // QRect's right and bottom are the last pixel inside, so moving the copy's right or bottom to
    // a corner keeps it within the area.
    for (const QPoint corner : {screen.topLeft(), screen.topRight(), screen.bottomLeft(), screen.bottomRight()}) {
      QRect there(QPoint(), place.size());
      if (corner.x() == screen.left()) there.moveLeft(corner.x()); else there.moveRight(corner.x());
      if (corner.y() == screen.top()) there.moveTop(corner.y()); else there.moveBottom(corner.y());
      QVERIFY(covered(place) <= covered(there));
    }
  }

  // ReadoutPlace is given a cost for each candidate place. Here the cost is the area shared with
  // the crowded rectangle, which is zero when nothing is crowded.
  void theReadoutLabelGoesWhereItHidesLeast_data() {
    QTest::addColumn<QRect>("crowded");  // a place that hides much
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("corner");  // for a label of 200 x 60
    // For a pointer at (500, 300), the label goes 16 right and 20 below, to (516, 320). Below-left
    // is at x 500 - 16 - 200 = 284, and above is at y 300 - 8 - 60 = 232.
    QTest::newRow("nothing crowded: below right") << QRect() << QPoint(500, 300) << QPoint(516, 320);
    QTest::newRow("crowded below right: below left") << QRect(500, 300, 300, 100) << QPoint(500, 300)
                                                     << QPoint(284, 320);
    QTest::newRow("crowded below: above right") << QRect(0, 300, 1366, 100) << QPoint(500, 300) << QPoint(516, 232);
    // Near the edges the label is pushed back onto the screen, to y 768 - 60 = 708 or x 1366 - 200
    // = 1166, while staying off the pointer. In the corner it goes left of the pointer, to 1360 -
    // 16 - 200 = 1144.
    QTest::newRow("at the bottom edge: moved up, clear of the pointer")
        << QRect() << QPoint(500, 760) << QPoint(516, 708);
    QTest::newRow("at the right edge: moved left, clear of the pointer")
        << QRect() << QPoint(1360, 300) << QPoint(1166, 320);
    QTest::newRow("in the bottom right corner") << QRect() << QPoint(1360, 760) << QPoint(1144, 708);
  }
  void theReadoutLabelGoesWhereItHidesLeast() {
    QFETCH(QRect, crowded);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, corner);
    const QRect screen(0, 0, 1366, 768);
    const QSize label(200, 60);
    const QPoint got = ReadoutPlace(label, pointer, screen, [&crowded](const QRect& place) {
      const QRect hidden = place & crowded;
      return static_cast<double>(hidden.width()) * hidden.height();
    });
    QCOMPARE(got, corner);
    QVERIFY(screen.contains(QRect(got, label)));
    QVERIFY(!QRect(got, label).contains(pointer));
  }

  void theReadoutLabelStaysOnScreenAndOffTheControls_data() {
    QTest::addColumn<QPoint>("formAt");  // where the form's frame goes
    QTest::addColumn<QPoint>("pixel");   // the picture pixel under the pointer
    // (-1, -1) leaves the form where ShowAndActivate put it. Other rows move its frame to the
    // given point, and the bottom rows put its top 540 above the screen's bottom.
    QTest::newRow("centred, middle of the picture") << QPoint(-1, -1) << QPoint(250, 250);
    QTest::newRow("centred, picture's right edge") << QPoint(-1, -1) << QPoint(498, 300);
    QTest::newRow("at the screen's bottom") << QPoint(300, 768 - 540) << QPoint(200, 498);
    QTest::newRow("at the screen's bottom right") << QPoint(1366 - 800, 768 - 540) << QPoint(498, 498);
    QTest::newRow("at the screen's top left") << QPoint(0, 0) << QPoint(1, 1);
  }
  void theReadoutLabelStaysOnScreenAndOffTheControls() {
    QFETCH(QPoint, formAt);
    QFETCH(QPoint, pixel);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    if (formAt != QPoint(-1, -1)) form.move(formAt);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Hovering a picture pixel shows the readout label. Its place is then checked against the
    // pointer in global coordinates.
    QTest::mouseMove(form.Image1, pixel);
    QLabel* label = form.ReadoutLabel();
    QVERIFY(label->isVisible());
    const QRect place = label->geometry();
    const QPoint pointer = form.Image1->mapToGlobal(pixel);
    QVERIFY(form.screen()->availableGeometry().contains(place));
    QVERIFY(!place.contains(pointer));
    // It covers no control and no caption.
    for (const QWidget* control : form.Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // The picture is skipped, since the label is placed over it.
      if (control == form.Image1) continue;
      const QRect area(control->mapToGlobal(QPoint(0, 0)), control->size());
      QVERIFY2(!place.intersects(area), qPrintable(control->objectName()));
    }
  }
};

}  // namespace pexolar::test

// The window tests' offscreen screen, 1366 x 768 like many laptops.
PEXOLAR_WINDOW_TEST_ON_SCREENS(placement, pexolar::test::PlacementTest,
                               R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
#include "placement_test.moc"
