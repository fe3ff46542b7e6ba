// Start-up and the handlers: FormCreate's order and focus, the error box for
// each kind of error, the partial picture, when the screen changes, Close.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/application_title.h"
#include "app/picture_view.h"
#include "core/errors.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// Every byte of the RGB data must be 255; a canvas with no bytes also counts as white.
bool AllWhite(const TCanvas& canvas) {
  for (const uint8_t byte : canvas.Rgb()) {
    if (byte != 255) return false;
  }
  return true;
}

// What a pass leaves when reading the fields fails: the cleared picture and
// the two circles, without lines or fixation mark.
QImage PictureOfAFailedRead() {
  // A real pass whose reader throws before giving any parameters, so drawing stops at the reading
  // step; only EConvertError is caught, and the canvas keeps what was drawn before that.
  TCanvas canvas;
  try {
    RunDrawingPass(canvas, []() -> TDrawParams { throw EConvertError("any"); });
  } catch (const EConvertError&) {
  }
  return CanvasImage(canvas);
}

}  // namespace

class EventsTest : public QObject {
  Q_OBJECT

 private slots:
  void formCreatePreparesThePictureAndDialogBeforeDrawingAndPicksEdit1After() {
    bool whiteBeforeDrawing = false;
    QString initialDirWhenDrawing;
    QWidget* focusWhenDrawing = nullptr;
    TFormHarness harness;
    // Runs inside Create, so the form is reached through FormBeingBuilt; the canvas colours and
    // dialog folder are checked before the real pass draws.
    harness.pass = [&](TCanvas& canvas, const TReadDrawParams& read, TPassControl*) {
      whiteBeforeDrawing = AllWhite(canvas) && canvas.PenColor() == clWhite && canvas.BrushColor() == clWhite;
      const TForm1* form = FormBeingBuilt();
      initialDirWhenDrawing = form->SaveDialog1->InitialDir;
      focusWhenDrawing = form->focusWidget();
      RunDrawingPass(canvas, read);
    };
    TForm1& form = harness.Create();
    QVERIFY(whiteBeforeDrawing);
    QCOMPARE(initialDirWhenDrawing, QString("d:\\錯視図形"));
    QCOMPARE(focusWhenDrawing, nullptr);
    QCOMPARE(harness.passes, 1);
    QVERIFY(harness.errorBoxes.empty());
    QVERIFY(form.SaveDialog1->FileName.isEmpty());
    QCOMPARE(form.Image1->Picture(), CanvasImage(form.Canvas()));
    QCOMPARE(form.Canvas().Pixel(250, 250), clRed);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.focusWidget(), form.Edit1);

    QVERIFY(harness.ShowAndActivate());
    QCOMPARE(QApplication::focusWidget(), form.Edit1);
    // On activation, Edit1's whole text "0" is selected.
    QCOMPARE(form.Edit1->selectedText(), QString("0"));
    QCOMPARE(form.ScrollBar1->value(), 0);
  }

  void aFailedFirstPassIsShownBeforeTheWindowWhichOpensWithCloseFocused() {
    TFormHarness harness;
    // Draws a black 10×10 square and then throws, so a black pixel at (5, 5) in the box's screen
    // shot proves the partial picture was shown before the box.
    harness.pass = [](TCanvas& canvas, const TReadDrawParams&, TPassControl*) {
      canvas.SetBrushColor(clBlack);
      canvas.Rectangle(0, 0, 10, 10);
      throw EZeroDivide();
    };
    TForm1& form = harness.Create();
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    const TShownErrorBox& box = harness.errorBoxes[0];
    QCOMPARE(box.text, QString("0 による浮動小数点数除算."));
    QCOMPARE(box.caption, QString("pexolar_window_tests"));  // the title this test program gets by its name
    // The first box shows before the window itself is visible.
    QVERIFY(!box.windowVisible);
    QCOMPARE(box.pictureOnScreen.pixelColor(5, 5), QColor(Qt::black));
    QCOMPARE(form.SaveDialog1->InitialDir, QString("d:\\錯視図形"));  // set before the pass
    QVERIFY(form.focusWidget() != form.Edit1);

    QVERIFY(harness.ShowAndActivate());
    // With the first pass failed, focus opens on Button4 instead of Edit1.
    QCOMPARE(QApplication::focusWidget(), form.Button4);
  }

  void anErrorInAPassShowsOneBoxAndThePartialPicture_data() {
    QTest::addColumn<QStringList>("fieldTexts");  // name, text, name, text...
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("failsWhileReading");
    QTest::newRow("not a number") << QStringList{"Edit1", "abc"} << "'abc' は数値ではありません." << true;
    QTest::newRow("empty field") << QStringList{"Edit5", ""} << "'' は数値ではありません." << true;
    QTest::newRow("Edit13 is read before Edit12")
        << QStringList{"Edit12", "x", "Edit13", "y"} << "'y' は数値ではありません." << true;
    QTest::newRow("zero slope denominator")
        << QStringList{"Edit10", "1", "Edit13", "0"} << "0 による浮動小数点数除算." << false;
  }
  void anErrorInAPassShowsOneBoxAndThePartialPicture() {
    QFETCH(QStringList, fieldTexts);
    QFETCH(QString, message);
    QFETCH(bool, failsWhileReading);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    // The list holds name, text pairs, so it is walked two entries at a time.
    for (qsizetype i = 0; i < fieldTexts.size(); i += 2) {
      harness.Field(qPrintable(fieldTexts[i]))->setText(fieldTexts[i + 1]);
    }
    // Clears the start-up pass from the counts, so passes and errorBoxes count only the click
    // below.
    harness.ResetCounts();
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QCOMPARE(harness.passes, 1);
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    const TShownErrorBox& box = harness.errorBoxes[0];
    QCOMPARE(box.text, message);
    QCOMPARE(box.caption, ApplicationTitle());
    QVERIFY(box.windowVisible);
    // The box already shows over the picture as far as the pass got.
    QCOMPARE(box.pictureOnScreen, CanvasImage(form.Canvas()));
    QVERIFY(box.pictureOnScreen.pixelColor(250, 250) != QColor(Qt::red));
    // Only reading failures must match the picture of a failed read; a zero denominator fails
    // later, after more has been drawn.
    if (failsWhileReading) QCOMPARE(box.pictureOnScreen, PictureOfAFailedRead());
    for (qsizetype i = 0; i < fieldTexts.size(); i += 2) {
      QCOMPARE(harness.Field(qPrintable(fieldTexts[i]))->text(), fieldTexts[i + 1]);
    }
    QVERIFY(form.isVisible());

    // The texts stay, so the next pass fails the same way.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // The field texts were left unchanged, so a second click fails with the same message.
    QCOMPARE(harness.errorBoxes.size(), size_t{2});
    QCOMPARE(harness.errorBoxes[1].text, message);
  }

  void thePictureOnScreenChangesOnlyOnceAPassIsOver() {
    QImage shownDuringPass;
    TFormHarness harness;
    harness.pass = [&](TCanvas& canvas, const TReadDrawParams& read, TPassControl*) {
      RunDrawingPass(canvas, read);
      // During the start-up pass harness.form is still null, so only the pass that the scroll bar
      // triggers records what Image1 shows mid-pass.
      if (harness.form) shownDuringPass = harness.form->Image1->Picture();
    };
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const QImage before = form.Image1->Picture();
    form.ScrollBar1->setValue(60);
    QCOMPARE(shownDuringPass, before);
    QVERIFY(form.Image1->Picture() != before);
    QCOMPARE(form.Image1->Picture(), CanvasImage(form.Canvas()));
  }

  void closeEndsTheWindowWithoutAQuestion() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    // Closing runs no further pass, so passes stays at the single one from start-up.
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(harness.errorBoxes.empty());
    QCOMPARE(harness.passes, 1);
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(events, pexolar::test::EventsTest);
#include "events_test.moc"
