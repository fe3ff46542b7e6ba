// "View large": the picture scaled by whole numbers where it fits, smoothly
// where it does not, following every pass with its overlays.

#include <QTest>

#include "app/large_view.h"
#include "app/picture_view.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// The picture as the large view shows it: its place in a grab of the view.
QImage Shown(TLargeView& view) {
  return view.grab().toImage().copy(view.PictureRect().toRect()).convertToFormat(QImage::Format_RGB32);
}

int CountColour(const QImage& image, QColor colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

}  // namespace

class LargeViewTest : public QObject {
  Q_OBJECT

 private slots:
  void wholeNumbersWhereThePictureFitsSmoothElse_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("whole");
    QTest::newRow("exactly once") << QSize(500, 500) << 1.0 << true;
    QTest::newRow("twice, with room to spare") << QSize(1040, 1100) << 2.0 << true;
    QTest::newRow("a projector, 1920 x 1080") << QSize(1920, 1080) << 2.0 << true;
    QTest::newRow("4K") << QSize(3840, 2160) << 4.0 << true;
    QTest::newRow("one pixel short") << QSize(499, 800) << 499.0 / 500 << false;
    QTest::newRow("small") << QSize(300, 250) << 0.5 << false;
  }
  void wholeNumbersWhereThePictureFitsSmoothElse() {
    QFETCH(QSize, area);
    QFETCH(double, factor);
    QFETCH(bool, whole);
    const TLargeScale scale = LargeScale(area, QSize(500, 500));
    QCOMPARE(scale.factor, factor);
    QCOMPARE(scale.whole, whole);
  }

  void itShowsEveryPassInWholeBlocksWithTheOverlays() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.ShowLargeView();
    TLargeView& view = *form.LargeView();
    view.resize(1040, 1100);
    QCOMPARE(view.PictureRect(), QRectF(20, 50, 1000, 1000));  // centred

    const auto blocks = [&form] {
      return form.Image1->Picture().scaled(1000, 1000, Qt::IgnoreAspectRatio, Qt::FastTransformation)
          .convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(Shown(view), blocks());
    harness.Field("Edit1")->setText("30");
    form.Handle(&TForm1::Button1Click);
    QCOMPARE(Shown(view), blocks());  // the new pass, not the first

    form.Image1->SetMarker(QPoint(100, 100));
    QVERIFY(CountColour(Shown(view), kMarkerColour) > 0);
    form.Image1->SetMarker(std::nullopt);
    QCOMPARE(CountColour(Shown(view), kMarkerColour), 0);
  }

  void aSmallWindowShowsTheWholePictureSmoothly() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.ShowLargeView();
    TLargeView& view = *form.LargeView();
    view.resize(300, 400);
    QCOMPARE(view.PictureRect(), QRectF(0, 50, 300, 300));
    const QImage shown = Shown(view);
    QCOMPARE(shown.size(), QSize(300, 300));
    QCOMPARE(shown.pixelColor(150, 150), QColor(255, 0, 0));  // the gaze mark, in the middle
  }

  void itsKeysCloseItAndFillTheScreen_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("Esc closes") << QKeySequence(Qt::Key_Escape) << false << false;
    QTest::newRow("Ctrl+W closes") << QKeySequence(Qt::CTRL | Qt::Key_W) << false << false;
    QTest::newRow("F11 fills the screen") << QKeySequence(Qt::Key_F11) << true << true;
  }
  void itsKeysCloseItAndFillTheScreen() {
    QFETCH(QKeySequence, key);
    QFETCH(bool, visible);
    QFETCH(bool, fullScreen);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QTest::keyClick(harness.Field("Edit4"), Qt::Key_F11);  // from the main window
    TLargeView* view = form.LargeView();
    QVERIFY(view && view->isVisible());
    QApplication::setActiveWindow(view);
    QVERIFY(QTest::qWaitForWindowActive(view));
    QTest::keySequence(view, key);
    QCOMPARE(view->isVisible(), visible);
    QCOMPARE(view->isFullScreen(), fullScreen);
    QVERIFY(form.isVisible());
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(large_view, pexolar::test::LargeViewTest);
#include "large_view_test.moc"
