// "View large", the projector's view: it fills the screen the window is on,
// in whole blocks where a whole multiple nearly fills it and smoothly at the
// largest size otherwise; it shows what Image1 shows, overlays and ghost
// included, with labels scaled to it; and it takes a presenter's keys.

#include <QAction>
#include <QScreen>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/elevation_scroll_bar.h"
#include "app/large_view.h"
#include "app/picture_view.h"
#include "render/ghost.h"
#include "render/picture_overlay.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

// TColor is declared as a meta-type so it can be a QTest data column.
Q_DECLARE_METATYPE(pexolar::TColor)

namespace pexolar::test {

namespace {

// The picture as the large view shows it: its place in a grab of the view.
QImage Shown(TLargeView& view) {
  // The grab is cropped to where the picture lies and converted to RGB32, so it compares with
  // Expected pixel for pixel.
  return view.grab().toImage().copy(view.PictureRect().toRect()).convertToFormat(QImage::Format_RGB32);
}

// What the view must show of the picture alone, at its scale.
QImage Expected(const TForm1& form, const TLargeView& view) {
  // The scale is the view's picture width over the picture's own width: 768 / 500 = 1.536 on the
  // laptop.
  QImage expected = ScreenImage(form.Image1->Picture(), view.PictureRect().width() / form.Image1->Picture().width())
                        .convertToFormat(QImage::Format_RGB32);
  expected.setDevicePixelRatio(1);
  return expected;
}

// Pixels within a few steps of a colour in every channel: an antialiased or
// smoothly scaled stroke keeps its colour at its middle.
int CountNear(const QImage& image, QColor colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // A pixel counts when each of its channels lies within 24 of the colour's. The true or false
      // of the test adds 1 or 0.
      n += std::abs(c.red() - colour.red()) <= 24 && std::abs(c.green() - colour.green()) <= 24 &&
           std::abs(c.blue() - colour.blue()) <= 24;
    }
  return n;
}
int CountNear(const QImage& image, TColor colour) { return CountNear(image, QColor(colour.r, colour.g, colour.b)); }

// The smallest rectangle holding every pixel in which two images differ.
QRect DifferenceBounds(const QImage& a, const QImage& b) {
  // A's size sets the scan, so b must be at least as large. Identical images give an empty
  // rectangle.
  QRect bounds;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// Counts the paints a widget gets: what the screen sees, unlike a grab,
// which paints afresh whenever it is asked.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    // Returning false lets every event, paint included, still reach the widget.
    return false;
  }
};

QScreen* ScreenNamed(const QString& name) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->name() == name) return screen;
  // A name that no screen has gives a null pointer.
  return nullptr;
}

// Shows the form on the laptop's screen and opens the view from it, as F11
// in the form does; the view once it is the active window, else nothing.
TLargeView* OpenActive(TFormHarness& harness) {
  // Each step that fails, whether activation, opening or the wait for the full screen, returns a
  // null pointer, so callers need only one QVERIFY.
  if (!harness.ShowAndActivate()) return nullptr;
  QTest::keyClick(harness.Field("Edit4"), Qt::Key_F11);
  TLargeView* view = harness.form->LargeView();
  if (!view) return nullptr;
  QApplication::setActiveWindow(view);
  if (!QTest::qWaitForWindowActive(view)) return nullptr;
  // The view is used only once its geometry equals its screen's, that is, once it fills the
  // screen.
  return QTest::qWaitFor([view] { return view->geometry() == view->screen()->geometry(); }) ? view : nullptr;
}

}  // namespace

class LargeViewTest : public QObject {
  Q_OBJECT

 private slots:
  void theLargestSizeThatFitsInWholeBlocksWhereThatLosesLittle_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("whole");
    // The factor is the smaller of area width and height over 500. 1280 x 1024 allows 2.048, and
    // blocks of 2 lose 24 pixels of height, so it takes 2. 1030 wide allows 2.06, 3% over 2, and
    // still takes blocks. 1040 allows 2.08, 4% over 2, and scales smoothly instead.
    QTest::newRow("the picture's own size") << QSize(500, 500) << 1.0 << true;
    QTest::newRow("a laptop, 1366 x 768: the whole height, smoothly") << QSize(1366, 768) << 768.0 / 500 << false;
    QTest::newRow("a projector, 1920 x 1080: the whole height, smoothly") << QSize(1920, 1080) << 1080.0 / 500 << false;
    QTest::newRow("1280 x 1024: blocks of 2, 24 pixels short") << QSize(1280, 1024) << 2.0 << true;
    QTest::newRow("1024 x 768: the whole height, smoothly") << QSize(1024, 768) << 768.0 / 500 << false;
    QTest::newRow("4K, 3840 x 2160: the whole height, smoothly") << QSize(3840, 2160) << 2160.0 / 500 << false;
    QTest::newRow("5K, 5120 x 2880: the whole height, smoothly") << QSize(5120, 2880) << 2880.0 / 500 << false;
    QTest::newRow("a portrait screen, 768 x 1366: the whole width") << QSize(768, 1366) << 768.0 / 500 << false;
    QTest::newRow("twice exactly") << QSize(1000, 1000) << 2.0 << true;
    QTest::newRow("3% over twice: blocks of 2") << QSize(1030, 1100) << 2.0 << true;
    QTest::newRow("4% over twice: smoothly") << QSize(1040, 1100) << 1040.0 / 500 << false;
    // Below the picture's own size no whole block fits, so 499 / 500 is used smoothly. 300 x 250
    // gives 0.5, set by its height.
    QTest::newRow("one pixel short of once: smoothly") << QSize(499, 800) << 499.0 / 500 << false;
    QTest::newRow("small") << QSize(300, 250) << 0.5 << false;
  }
  void theLargestSizeThatFitsInWholeBlocksWhereThatLosesLittle() {
    QFETCH(QSize, area);
    QFETCH(double, factor);
    QFETCH(bool, whole);
    const TLargeScale scale = LargeScale(area, QSize(500, 500));
    QCOMPARE(scale.factor, factor);
    QCOMPARE(scale.whole, whole);
  }

  void itOpensFillingTheScreenTheWindowIsOn_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QRectF>("picture");  // where the picture lies in the view
    // The laptop is 1366 x 768, so the 768-pixel picture starts at (1366 - 768) / 2 = 299. The
    // projector gives (1920 - 1080) / 2 = 420.
    QTest::newRow("the laptop") << "laptop" << QRectF(299, 0, 768, 768);
    QTest::newRow("the projector beside it") << "projector" << QRectF(420, 0, 1080, 1080);
  }
  void itOpensFillingTheScreenTheWindowIsOn() {
    QFETCH(QString, screen);
    QFETCH(QRectF, picture);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QScreen* target = ScreenNamed(screen);
    QVERIFY(target);
    // The form is moved onto the chosen screen, and the test waits up to 5 s until Qt reports it
    // there, before F11.
    form.move(target->geometry().topLeft() + QPoint(40, 40));
    QTRY_COMPARE_WITH_TIMEOUT(form.screen(), target, 5000);

    QTest::keyClick(harness.Field("Edit4"), Qt::Key_F11);
    TLargeView* view = form.LargeView();
    QVERIFY(view && view->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QVERIFY(view->isFullScreen());
    QCOMPARE(view->screen(), target);
    QCOMPARE(view->geometry(), target->geometry());
    QCOMPARE(view->PictureRect(), picture);  // centred
    const QImage shown = Shown(*view);
    QCOMPARE(shown, Expected(form, *view));
    // The middle pixel is pure red.
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(255, 0, 0));  // the gaze mark
  }

  void inWholeBlocksEveryPassShowsWithTheGhostAndTheMarkers() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.ShowLargeView();
    TLargeView& view = *form.LargeView();
    // showNormal leaves the full screen, so the resize below takes effect.
    view.showNormal();
    view.resize(1030, 1100);
    // 1030 x 1100 gives blocks of 2, a 1000 x 1000 picture placed at ((1030 - 1000) / 2, (1100 -
    // 1000) / 2) = (15, 50).
    QCOMPARE(view.PictureRect(), QRectF(15, 50, 1000, 1000));  // centred

    const auto blocks = [&form] {
      // FastTransformation repeats each pixel into a 2 x 2 block. The lambda reads Image1 afresh
      // each time, so it follows every new pass.
      return form.Image1->Picture().scaled(1000, 1000, Qt::IgnoreAspectRatio, Qt::FastTransformation)
          .convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(Shown(view), blocks());
    harness.Field("Edit1")->setText("30");
    // The pass is drawn through the form's own Draw lines handler, as a click would draw it.
    form.Handle(&TForm1::Button1Click);
    QCOMPARE(Shown(view), blocks());  // the new pass, not the first

    QCOMPARE(CountNear(Shown(view), kGhostColour), 0);
    form.ToggleGhost();
    // With the ghost on, moving the scroll bar leaves the previous picture's ghost drawn under the
    // new one.
    form.ScrollBar1->setValue(60);
    QVERIFY(CountNear(Shown(view), kGhostColour) > 1000);  // elevation 30 under 60
    form.ToggleGhost();
    QCOMPARE(CountNear(Shown(view), kGhostColour), 0);

    form.Image1->SetMarker(QPoint(100, 100));
    QVERIFY(CountNear(Shown(view), kMarkerColour) > 0);
    form.Image1->SetMarker(std::nullopt);
    QCOMPARE(CountNear(Shown(view), kMarkerColour), 0);
    form.Image1->SetHighlight({QPoint(250, 300), QPoint(260, 300)});
    // Each 2 x 2 dot a block of 4 x 4.
    QCOMPARE(CountNear(Shown(view), kHighlightColour), 32);
  }

  void aSmallWindowShowsTheWholePictureSmoothly() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.ShowLargeView();
    TLargeView& view = *form.LargeView();
    view.showNormal();
    view.resize(300, 400);
    // 300 / 500 = 0.6 sets the size at 300 x 300, placed at (0, (400 - 300) / 2) = (0, 50).
    QCOMPARE(view.PictureRect(), QRectF(0, 50, 300, 300));
    const QImage shown = Shown(view);
    QCOMPARE(shown.size(), QSize(300, 300));
    QCOMPARE(shown.pixelColor(150, 150), QColor(255, 0, 0));  // the gaze mark, in the middle
  }

  void itShowsTheOverlaysShowHasOnAndNoneItHasOff_data() {
    QTest::addColumn<unsigned>("part");
    QTest::addColumn<TColor>("colour");
    QTest::newRow("horizon") << unsigned{OverlayHorizon} << kHorizonColour;
    // The lines part appears in two rows, once for each family's colour.
    QTest::newRow("vanishing points") << unsigned{OverlayVanishingPoints} << FamilyColour(TFamilyId::YParallel);
    QTest::newRow("whole lines, parallel to the y axis") << unsigned{OverlayLines} << FamilyColour(TFamilyId::YParallel);
    QTest::newRow("whole lines, parallel to the x axis") << unsigned{OverlayLines} << FamilyColour(TFamilyId::XParallel);
  }
  void itShowsTheOverlaysShowHasOnAndNoneItHasOff() {
    QFETCH(unsigned, part);
    QFETCH(TColor, colour);
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.ShowLargeView();  // full screen on 1366 x 768: smoothly scaled
    TLargeView& view = *form.LargeView();
    // The test waits up to 5 s for the full screen before the first grab.
    QTRY_COMPARE_WITH_TIMEOUT(view.geometry(), view.screen()->geometry(), 5000);
    const QImage plain = Shown(view);
    QCOMPARE(plain, Expected(form, view));
    // The colour must be absent before the part is switched on, so the count after the toggle
    // shows what the part adds.
    QCOMPARE(CountNear(plain, colour), 0);
    form.ToggleOverlayPart(part);
    const QImage shown = Shown(view);
    QVERIFY2(CountNear(shown, colour) > 20, qPrintable(QString::number(CountNear(shown, colour))));
    form.ToggleOverlayPart(part);
    // Switching the part off again must give back exactly the plain picture.
    QCOMPARE(Shown(view), plain);
  }

  void itsLabelsAreScaledWithThePicture() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.ShowLargeView();
    TLargeView& view = *form.LargeView();
    QTRY_COMPARE_WITH_TIMEOUT(view.geometry(), view.screen()->geometry(), 5000);
    const double factor = view.PictureRect().width() / 500;
    // The laptop's 768-pixel height sets the factor.
    QCOMPARE(factor, 768.0 / 500);
    // The label's ink: what switching the labels on adds to the horizon.
    form.ToggleOverlayPart(OverlayHorizon);
    const QImage smallBefore = form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage largeBefore = Shown(view);
    form.ToggleOverlayPart(OverlayLabels);
    // Both images are grabbed at the window's own size, before and after the labels, so their
    // difference bounds the label's ink.
    const QRect small = DifferenceBounds(smallBefore, form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32));
    const QRect large = DifferenceBounds(largeBefore, Shown(view));
    // The small label must be at least 6 pixels tall, so the ratio checks below are not lost in
    // the 3-pixel allowance.
    QVERIFY(small.height() >= 6);
    const QString sizes = QString("%1x%2 at %3,%4 and %5x%6 at %7,%8")
                              .arg(small.width()).arg(small.height()).arg(small.x()).arg(small.y())
                              .arg(large.width()).arg(large.height()).arg(large.x()).arg(large.y());
    // For example, an 8-pixel-tall label at 1.536 should come to about 12.3 pixels, within 3
    // either way.
    QVERIFY2(std::abs(large.height() - factor * small.height()) <= 3, qPrintable(sizes));
    // A font laid out at the larger size runs a little wider than one at 11 pixels.
    QVERIFY2(large.width() >= factor * small.width() - 3 && large.width() <= 1.2 * factor * small.width(), qPrintable(sizes));
    QVERIFY2(std::abs(large.center().y() - factor * small.center().y()) <= 3, qPrintable(sizes));  // at its place
  }

  void thePresentersKeysStepTheElevationByTheScrollBarsStepsAndDraw_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The keys step the elevation, which runs from 0 to 90, by 15. Home and End jump to the ends,
    // and at an end the key changes nothing.
    QTest::newRow("Page Down (a clicker's next)") << QKeySequence(Qt::Key_PageDown) << 0 << 15;
    QTest::newRow("Page Up (a clicker's previous)") << QKeySequence(Qt::Key_PageUp) << 45 << 30;
    QTest::newRow("Right") << QKeySequence(Qt::Key_Right) << 30 << 45;
    QTest::newRow("Left") << QKeySequence(Qt::Key_Left) << 30 << 15;
    QTest::newRow("Down") << QKeySequence(Qt::Key_Down) << 75 << 90;
    QTest::newRow("Up") << QKeySequence(Qt::Key_Up) << 15 << 0;
    QTest::newRow("keypad Page Down") << QKeySequence(Qt::KeypadModifier | Qt::Key_PageDown) << 0 << 15;
    QTest::newRow("Home") << QKeySequence(Qt::Key_Home) << 45 << 0;
    QTest::newRow("End") << QKeySequence(Qt::Key_End) << 45 << 90;
    QTest::newRow("Page Down at the end: nothing") << QKeySequence(Qt::Key_PageDown) << 90 << 90;
    QTest::newRow("Page Up at the start: nothing") << QKeySequence(Qt::Key_PageUp) << 0 << 0;
  }
  void thePresentersKeysStepTheElevationByTheScrollBarsStepsAndDraw() {
    QFETCH(QKeySequence, key);
    QFETCH(int, from);
    QFETCH(int, to);
    TFormHarness harness;
    TForm1& form = harness.Create();
    TLargeView* opened = OpenActive(harness);
    QVERIFY(opened);
    TLargeView& view = *opened;
    // The start value is set before the first grab, so before shows the picture at from.
    form.ScrollBar1->setValue(from);
    const QImage before = Shown(view);
    // The counts are cleared after setValue, so its pass is not counted with the key's.
    harness.ResetCounts();

    QTest::keySequence(&view, key);
    QCOMPARE(form.ScrollBar1->value(), to);
    QCOMPARE(form.Edit1->text(), QString::number(to));
    // A key that leaves the value at its end draws no pass.
    QCOMPARE(harness.passes, from == to ? 0 : 1);
    const QImage after = Shown(view);
    QCOMPARE(after, Expected(form, view));  // the new picture, not the one before
    // The picture changes exactly when the value does.
    QCOMPARE(after == before, from == to);
  }

  void theShowKeysWorkInItAsInTheWindow_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("action");
    QTest::addColumn<unsigned>("part");
    QTest::newRow("horizon") << Qt::Key_H << "ShowHorizon" << unsigned{OverlayHorizon};
    QTest::newRow("vanishing points") << Qt::Key_V << "ShowVanishingPoints" << unsigned{OverlayVanishingPoints};
    QTest::newRow("whole lines") << Qt::Key_W << "ShowWholeLines" << unsigned{OverlayLines};
    QTest::newRow("labels") << Qt::Key_T << "ShowLabels" << unsigned{OverlayLabels};
  }
  void theShowKeysWorkInItAsInTheWindow() {
    QFETCH(Qt::Key, key);
    QFETCH(QString, action);
    QFETCH(unsigned, part);
    TFormHarness harness;
    TForm1& form = harness.Create();
    TLargeView* opened = OpenActive(harness);
    QVERIFY(opened);
    TLargeView& view = *opened;
    if (part == OverlayLabels) form.ToggleOverlayPart(OverlayHorizon);  // labels name what is shown
    // Only the row's part may change, whatever was already on.
    const unsigned start = form.OverlayParts();
    const QImage before = Shown(view);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The counter is made after the first grab and checked before the next, so any paint it counts
    // follows the key.
    const TPaintCounter counter(view);

    QTest::keyClick(&view, key, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.OverlayParts(), start | part);
    QVERIFY(form.Action(action.toUtf8().constData())->isChecked());  // the window's own switch
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, 5000);  // the screen shows it, not only a grab
    // The second press of the same key switches the part off and gives back the picture before.
    QVERIFY(Shown(view) != before);
    QTest::keyClick(&view, key, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.OverlayParts(), start);
    QCOMPARE(Shown(view), before);
  }

  void f5InItDrawsTheFieldsTexts() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    TLargeView* opened = OpenActive(harness);
    QVERIFY(opened);
    TLargeView& view = *opened;
    const QImage before = Shown(view);
    // The field is changed without drawing, so only F5 can bring it into the picture.
    harness.Field("Edit1")->setText("30");
    harness.ResetCounts();
    QTest::keyClick(&view, Qt::Key_F5);
    QCOMPARE(harness.passes, 1);
    // The session's first text is Edit1's "30", so F5 read the fields as they stand.
    QCOMPARE(form.Session().Texts()[0], std::string("30"));
    QCOMPARE(Shown(view), Expected(form, view));
    QVERIFY(Shown(view) != before);
  }

  void ctrlShiftRInItReachesTheVanishingPointsAndBack() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    TLargeView* opened = OpenActive(harness);
    QVERIFY(opened);
    TLargeView& view = *opened;
    const QString length = harness.Field("Edit5")->text();
    harness.ResetCounts();
    QTest::keyClick(&view, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(harness.passes, 1);
    // The key sets the length field to 100000 and checks the action. A second press restores the
    // earlier text and unchecks it.
    QCOMPARE(harness.Field("Edit5")->text(), QString("100000"));
    QVERIFY(form.Action("ReachVanishingPoints")->isChecked());
    QCOMPARE(Shown(view), Expected(form, view));
    QTest::keyClick(&view, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(harness.Field("Edit5")->text(), length);
    QVERIFY(!form.Action("ReachVanishingPoints")->isChecked());
  }

  void theLessonKeysStepThroughTheLessonsInIt() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    TLargeView* opened = OpenActive(harness);
    QVERIFY(opened);
    TLargeView& view = *opened;
    const QImage before = Shown(view);
    QVERIFY(!form.LessonShown());

    // Ctrl+Page Down steps through the lessons, unlike the plain Page Down that steps the
    // elevation.
    QTest::keyClick(&view, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(form.LessonShown(), std::optional<size_t>(0));
    const int elevation = form.ScrollBar1->value();  // the lesson's, not a step of the bar
    QCOMPARE(form.Edit1->text(), QString::number(elevation));
    const QImage firstPicture = form.Image1->Picture();
    QVERIFY(Shown(view) != before);
    QTest::keyClick(&view, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(form.LessonShown(), std::optional<size_t>(1));
    QTest::keyClick(&view, Qt::Key_PageUp, Qt::ControlModifier);
    // Going back to the first lesson restores its elevation and the very same picture.
    QCOMPARE(form.LessonShown(), std::optional<size_t>(0));
    QCOMPARE(form.ScrollBar1->value(), elevation);
    QCOMPARE(form.Image1->Picture(), firstPicture);

    QVERIFY(form.Action("ShowAnswer")->isEnabled());
    // Ctrl+Shift+A shows the answer, after which the action is disabled.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!form.Action("ShowAnswer")->isEnabled());  // shown
  }

  // A dialog under the full-screen view would be lost behind it.
  void aPassStartedFromItShowsItsProgressAndErrorsOverIt() {
    TFormHarness harness;
    // With no delay, the progress dialog is shown at the start of each pass.
    harness.progressDelay = std::chrono::milliseconds(0);
    // Every pass runs until its progress dialog's Cancel.
    harness.pass = [](TCanvas&, const TReadDrawParams&, TPassControl* control) {
      while (!control->cancelRequested) std::this_thread::yield();
    };
    harness.inProgressDialog = [](TPassControl& control) { control.cancelRequested = true; };
    TForm1& form = harness.Create();
    TLargeView* opened = OpenActive(harness);
    QVERIFY(opened);
    harness.ResetCounts();
    // Page Down in the view steps the elevation and starts a pass. Its dialog must have the view
    // as its parent.
    QTest::keyClick(opened, Qt::Key_PageDown);
    QCOMPARE(harness.progressDialogs.size(), size_t{1});
    QCOMPARE(harness.progressDialogs[0].parent, opened);

    // The pass hook is cleared, and a field that is not a number makes F5 stop with an error box.
    harness.pass = nullptr;
    harness.Field("Edit2")->setText("abc");
    QTest::keyClick(opened, Qt::Key_F5);
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QCOMPARE(harness.errorBoxes[0].parent, opened);
    // From the main window they stay over it.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The same error raised from the form has the form as its parent.
    QTest::keyClick(form.Edit1, Qt::Key_F5);
    QCOMPARE(harness.errorBoxes.size(), size_t{2});
    QCOMPARE(harness.errorBoxes[1].parent, &form);
  }

  void itsKeysCloseItAndSwitchTheFullScreen_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("fullScreen");
    // Esc and Ctrl+W close the view. F11 switches between a plain window and the full screen, so
    // pressing it twice fills the screen again.
    QTest::newRow("Esc closes") << QKeySequence(Qt::Key_Escape) << false << false;
    QTest::newRow("Ctrl+W closes") << QKeySequence(Qt::CTRL | Qt::Key_W) << false << false;
    QTest::newRow("F11 makes it a window") << QKeySequence(Qt::Key_F11) << true << false;
    QTest::newRow("F11 twice fills the screen again") << QKeySequence(Qt::Key_F11, Qt::Key_F11) << true << true;
  }
  void itsKeysCloseItAndSwitchTheFullScreen() {
    QFETCH(QKeySequence, key);
    QFETCH(bool, visible);
    QFETCH(bool, fullScreen);
    TFormHarness harness;
    TForm1& form = harness.Create();
    TLargeView* opened = OpenActive(harness);
    QVERIFY(opened);
    TLargeView& view = *opened;
    QVERIFY(view.isFullScreen());
    QTest::keySequence(&view, key);
    QCOMPARE(view.isVisible(), visible);
    // The main window stays open whatever the key.
    QVERIFY(form.isVisible());
    if (visible) {
      QCOMPARE(view.isFullScreen(), fullScreen);
      return;
    }
    // Opened again, it fills the screen again.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // F11 from a field of the form opens the view again, filling the screen.
    QTest::keyClick(harness.Field("Edit4"), Qt::Key_F11);
    QVERIFY(view.isVisible() && view.isFullScreen());
  }
};

}  // namespace pexolar::test

// A laptop and, to its right, a projector.
PEXOLAR_WINDOW_TEST_ON_SCREENS(large_view, pexolar::test::LargeViewTest,
                               R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                                  {"name": "projector", "x": 1366, "y": 0, "width": 1920, "height": 1080,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
#include "large_view_test.moc"
