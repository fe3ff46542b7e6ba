// Passes that outlast the progress delay: the progress dialog, Cancel, errors
// after the dialog, no input while a pass runs; and the dialog itself.

#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <future>

#include "app/application_title.h"
#include "app/picture_view.h"
#include "app/progress_dialog.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// The picture that the plain pass draws from the default texts.
QImage DefaultPicture() {
  TCanvas canvas;
  RunDrawingPass(canvas, DefaultDrawParams);
  return CanvasImage(canvas);
}

// A pass that starts drawing only once its progress dialog is open, so that
// it surely outlasts a delay of zero.
class TPassHeldForTheDialog {
 public:
  // share() turns the move-only future into a copyable shared_future, so the returned lambda can
  // be copied. Every pass made from one object waits on the same promise.
  TTestPass Pass() {
    return [opened = opened_.get_future().share()](TCanvas& canvas, const TReadDrawParams& read,
                                                    TPassControl* control) {
      // The result of wait_for is ignored: after 30 seconds the pass draws anyway, dialog or not.
      opened.wait_for(std::chrono::seconds(30));  // a dialog that never opens fails the test, not hangs it
      RunFastDrawingPass(canvas, read, control);
    };
  }
  // A std::promise takes set_value only once, and a second call throws std::future_error, so each
  // object serves one dialog.
  void DialogOpened() { opened_.set_value(); }

 private:
  // Fulfilled on the GUI side by the inProgressDialog hook and read by the pass while the dialog
  // is up.
  std::promise<void> opened_;
};

// Reads the list in pairs: {"Edit1", "abc"} sets Edit1 to "abc". An empty list changes nothing,
// which the rows that keep the defaults rely on.
void SetFields(TFormHarness& harness, const QStringList& namesAndTexts) {
  for (qsizetype i = 0; i < namesAndTexts.size(); i += 2) {
    harness.Field(qPrintable(namesAndTexts[i]))->setText(namesAndTexts[i + 1]);
  }
}

// Puts every field back to its default text, so a later pass draws the default picture.
void SetDefaultTexts(TFormHarness& harness) {
  for (const TDrawParamField& field : kDrawParamFields) harness.Field(field.control)->setText(field.defaultText);
}

// The ways the dialog may end in the data-driven dialog test. None means the pass finishes by
// itself.
enum class TUserAction { ClickCancel, PressEscape, CloseTheDialog, None };

}  // namespace

class ProgressTest : public QObject {
  Q_OBJECT

 private slots:
  void aPassWithinTheDelayShowsNoDialog() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // No ResetCounts comes before this, so the count holds the pass drawn at creation as well as
    // the click's.
    QCOMPARE(harness.passes, 2);
    QVERIFY(harness.progressDialogs.empty());
    QCOMPARE(form.Image1->Picture(), DefaultPicture());
  }

  void aPassThatOutlastsTheDelayEndsAsWithoutTheDialog_data() {
    QTest::addColumn<QStringList>("fieldTexts");  // name, text, name, text...
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("errorBox");  // empty: none
    QTest::addColumn<bool>("complete");
    QTest::newRow("runs to its end") << QStringList{} << false << QString() << true;
    QTest::newRow("cancelled") << QStringList{} << true << QString() << false;
    QTest::newRow("fails while reading") << QStringList{"Edit1", "abc"} << false << "'abc' は数値ではありません."
                                         << false;
    QTest::newRow("fails while drawing") << QStringList{"Edit10", "1", "Edit13", "0"} << false
                                         << "0 による浮動小数点数除算." << false;
  }
  void aPassThatOutlastsTheDelayEndsAsWithoutTheDialog() {
    QFETCH(QStringList, fieldTexts);
    QFETCH(bool, cancel);
    QFETCH(QString, errorBox);
    QFETCH(bool, complete);
    TFormHarness harness;
    // A delay of zero lets every pass that has not ended show its dialog.
    harness.progressDelay = std::chrono::milliseconds(0);
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    SetFields(harness, fieldTexts);
    const QImage before = form.Image1->Picture();
    // Filling the fields comes before the reset, so the count below is only the click's pass.
    harness.ResetCounts();
    TPassHeldForTheDialog held;
    harness.pass = held.Pass();
    // Cancel is requested before the pass is released, so the fast pass sees it from its start. In
    // the other order it could finish before the flag is set.
    harness.inProgressDialog = [&](TPassControl& control) {
      if (cancel) control.cancelRequested = true;
      held.DialogOpened();
    };
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QCOMPARE(harness.passes, 1);
    QCOMPARE(harness.progressDialogs.size(), size_t{1});
    const TShownProgressDialog& dialog = harness.progressDialogs[0];
    QCOMPARE(dialog.caption, ApplicationTitle());
    QCOMPARE(dialog.label, QString("Drawing lines…"));
    QVERIFY(!dialog.busy);
    QVERIFY(dialog.overForm);
    QCOMPARE(dialog.pictureOnScreen, before);  // the screen changes once, at the end
    if (errorBox.isEmpty()) {
      QVERIFY(harness.errorBoxes.empty());
    } else {
      QCOMPARE(harness.errorBoxes.size(), size_t{1});
      QCOMPARE(harness.errorBoxes[0].text, errorBox);
      // The error box is shown over the canvas as it stood when the pass failed, and the check
      // below shows that same canvas reaching the screen.
      QCOMPARE(harness.errorBoxes[0].pictureOnScreen, CanvasImage(form.Canvas()));
    }
    QCOMPARE(form.Image1->Picture(), CanvasImage(form.Canvas()));
    // The pixel at (250, 250) is red only when the pass ran to its end. This tells a complete pass
    // from a cancelled or failed one.
    QCOMPARE(form.Canvas().Pixel(250, 250) == clRed, complete);
    if (complete) QCOMPARE(form.Image1->Picture(), DefaultPicture());
  }

  void cancelStopsAPassThatWouldNeverEndAndTheWindowDrawsOnAfterwards() {
    TFormHarness harness;
    harness.progressDelay = std::chrono::milliseconds(0);
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    // 4294967295 lines of 2001 samples each, scattered over the plane by a
    // spacing that wraps at every step: days of work on any machine.
    SetFields(harness, {"Edit3", "1640531527", "Edit4", "2147483647", "Edit5", "1000"});
    harness.ResetCounts();
    // No test pass is set here, so the real pass runs and only this cancel can end it.
    harness.inProgressDialog = [](TPassControl& control) { control.cancelRequested = true; };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(harness.progressDialogs.size(), size_t{1});
    QVERIFY(harness.errorBoxes.empty());
    QVERIFY(form.Canvas().Pixel(250, 250) != clRed);
    QCOMPARE(form.Image1->Picture(), CanvasImage(form.Canvas()));

    // Clears the hook so the second pass runs uncancelled, from the default texts.
    harness.inProgressDialog = nullptr;
    SetDefaultTexts(harness);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Counts the cancelled pass and the one after it, so a cancel still counts as a pass.
    QCOMPARE(harness.passes, 2);
    QVERIFY(harness.errorBoxes.empty());
    QCOMPARE(form.Image1->Picture(), DefaultPicture());
  }

  void aFileJobThatOutlastsItsCancelLeavesTheWindowHandlingEventsButNoHandler() {
    TFormHarness harness;
    harness.progressDelay = std::chrono::milliseconds(0);
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    harness.ResetCounts();
    std::promise<void> released;
    const std::shared_future<void> release = released.get_future().share();
    harness.inProgressDialog = [&](TPassControl& control) {
      control.cancelRequested = true;
      // Only the window's own event loop lets the job go, after a click that
      // must run no handler.
      QTimer::singleShot(0, &form, [&] {
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        released.set_value();
      });
    };
    bool let = false;
    // Like an encoder that never looks at Cancel.
    const bool done = form.RunFileJob("Saving figure…", [&](TPassControl&) {
      // The job never reads the control, so only the release ends it. let records whether that
      // came within the time limit.
      let = release.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    });
    QVERIFY(let);
    // The job ran to its end, yet the result is false because Cancel had been requested.
    QVERIFY(!done);
    QCOMPARE(harness.progressDialogs.size(), size_t{1});
    QCOMPARE(harness.progressDialogs[0].label, QString("Saving figure…"));
    // A count of 0 shows that the Button1 click made during the job started no pass.
    QCOMPARE(harness.passes, 0);
    QVERIFY(harness.errorBoxes.empty());
  }

  void noHandlerRunsWhileAPassRuns() {
    TFormHarness harness;
    harness.progressDelay = std::chrono::milliseconds(0);
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    harness.ResetCounts();
    // A queued save answer would turn into a save request if Button2's handler ran, so the empty
    // list below shows it did not.
    harness.saveAnswers.push_back(QString("never.bmp"));
    TPassHeldForTheDialog held;
    harness.pass = held.Pass();
    harness.inProgressDialog = [&](TPassControl&) {
      // Input that the dialog's modality would keep from the window.
      QTest::mouseClick(form.Button1, Qt::LeftButton);
      QTest::mouseClick(form.Button2, Qt::LeftButton);
      form.ScrollBar1->setValue(45);
      QTest::mouseClick(form.Button4, Qt::LeftButton);
      held.DialogOpened();
    };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(harness.passes, 1);
    QVERIFY(harness.saveRequests.empty());
    // Edit1 still reads "0" after the bar was set to 45. In the thumb test Edit1 follows the bar's
    // value, so this shows that handler did not run.
    QCOMPARE(form.Edit1->text(), QString("0"));
    QVERIFY(form.isVisible());
    QVERIFY(harness.errorBoxes.empty());
  }

  void theDialogEndsAThumbDrag() {
    TFormHarness harness;
    harness.progressDelay = std::chrono::milliseconds(0);
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    harness.ResetCounts();
    TPassHeldForTheDialog held;
    harness.pass = held.Pass();
    harness.inProgressDialog = [&](TPassControl&) { held.DialogOpened(); };
    TElevationScrollBar& bar = *form.ScrollBar1;
    // The drag starts at the slider's centre and moves 4 pixels right at a time. It stops once a
    // pass starts or the pointer reaches the bar's right edge.
    QPoint at = bar.SubControlRect(QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, at);
    while (harness.passes == 0 && at.x() < bar.width()) {
      at.rx() += 4;
      QTest::mouseMove(&bar, at);
    }
    QCOMPARE(harness.passes, 1);
    QCOMPARE(harness.progressDialogs.size(), size_t{1});
    // The dialog saw the thumb already released, so opening the dialog ends the drag.
    QVERIFY(!harness.progressDialogs[0].thumbDown);
    QVERIFY(!bar.isSliderDown());
    QCOMPARE(form.Edit1->text(), QString::number(bar.value()));
  }

  void aJobThatCannotTellHowFarItIsShowsABusyBar() {
    QWidget window;
    window.show();
    TPassControl control;
    control.fractionDone = kFractionUnknown;
    int minimum = -1, maximum = -1;
    // The timer fires inside the dialog's modal loop. It reads the range from there, then Finish
    // lets ExecuteProgressDialog return.
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
        minimum = dialog->minimum();
        maximum = dialog->maximum();
      }
      control.Finish();
    });
    ExecuteProgressDialog(&window, "caption", "Saving figure…", control, [] { return false; });
    // A QProgressDialog whose minimum and maximum are both 0 shows a busy indicator instead of a
    // percentage.
    QCOMPARE(minimum, 0);
    QCOMPARE(maximum, 0);
  }

  void theDialogShowsProgressAndEndsOnCancelOrWithThePass_data() {
    QTest::addColumn<TUserAction>("action");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("Cancel button") << TUserAction::ClickCancel << true;
    QTest::newRow("Escape") << TUserAction::PressEscape << true;
    QTest::newRow("close box") << TUserAction::CloseTheDialog << true;
    QTest::newRow("the pass ends") << TUserAction::None << false;
  }
  void theDialogShowsProgressAndEndsOnCancelOrWithThePass() {
    QFETCH(TUserAction, action);
    QFETCH(bool, cancelled);
    QWidget window;
    window.show();
    TPassControl control;
    // The dialog's value is this fraction on a scale of 1000, so 0.25 should read as 250.
    control.fractionDone = 0.25;
    bool over = false;
    QString title, label;
    Qt::WindowModality modality = Qt::NonModal;
    int value = -1;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) {
        over = true;  // let the dialog end so that the test fails below
        control.Finish();
        return;
      }
      title = dialog->windowTitle();
      label = dialog->labelText();
      modality = dialog->windowModality();
      value = dialog->value();
      switch (action) {
        case TUserAction::ClickCancel:
          // Clicks the first QPushButton found among the dialog's children, taken here as its
          // Cancel button.
          QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
          break;
        case TUserAction::PressEscape:
          QTest::keyClick(dialog, Qt::Key_Escape);
          break;
        case TUserAction::CloseTheDialog:
          dialog->close();
          break;
        case TUserAction::None:  // the pass's thread ends the pass
          // This imitates the pass's own thread: the fraction is set to 1.0, then over and Finish
          // end the dialog without any cancel.
          control.fractionDone = 1.0;
          over = true;
          control.Finish();
          break;
      }
    });
    ExecuteProgressDialog(&window, "caption", "Waiting…", control, [&over] { return over; });
    QCOMPARE(title, QString("caption"));
    QCOMPARE(label, QString("Waiting…"));
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(value, 250);
    // Cancel, Escape and the close box all set cancelRequested. A pass that ends by itself leaves
    // it false.
    QCOMPARE(control.cancelRequested.load(), cancelled);
    // No modal widget is left on any path, so the dialog has closed once the call returns.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(progress, pexolar::test::ProgressTest);
#include "progress_test.moc"
