// Turning the gaze in the window: the "View…" panel's yaw and roll, its
// "Straight ahead", the picture's drag with Shift, the readout following
// the turn, and saving a turned picture, its figure, sweep and geometry as
// pexolar-render writes them.

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/figure_dialog.h"
#include "app/gaze_turn_panel.h"
#include "app/picture_menu.h"
#include "app/render_program.h"
#include "export/params/command_line_text.h"
#include "render/drawing_pass.h"
#include "tests/window/form_harness.h"
#include "tests/window/shell_run.h"
#include "tests/window/test_files.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// The picture the plain pass draws from the form's fields with a turn.
TCanvas TurnedPicture(TForm1& form, TGazeTurn turn) {
  TCanvas canvas;
  const TDrawParams params = form.ReadDrawParams();
  TPictureLayout layout;
  layout.turn = turn;
  RunDrawingPass(canvas, [&] { return params; }, layout);
  return canvas;
}

// A mouse event on the picture, as the platform sends it.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) {
  // The event carries the point both in the picture's coordinates and on the screen. sendEvent
  // delivers it at once, so the checks after each SendMouse already see its effect.
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, modifiers);
  QApplication::sendEvent(target, &event);
}

// Runs pexolar-render with the form's fields and turn, writing name, and
// extra options after; whether it succeeded.
bool RenderAsTheWindowWould(TFormHarness& harness, const QString& name, const std::string& extra = "") {
  // One text per drawing field, put at that field's ParamIndex, so the command line is built from
  // exactly what the window's boxes hold.
  TParamTexts texts;
  for (const TDrawParamField& field : kDrawParamFields)
    texts[ParamIndex(field)] = harness.Field(field.control)->text().toStdString();
  TPictureLayout layout;
  // The turn is not one of the fields, so it goes to RenderCommandLine through the layout, as the
  // window's own pass gets it.
  layout.turn = harness.form->GazeTurn();
  // extra is appended after the built command, so options such as " --size 300" come last. Only
  // exit code 0 counts as success.
  return RunInShell(RenderCommandLine(texts, name.toStdString(), PEXOLAR_RENDER_PATH, layout) + extra).exitCode == 0;
}

// Every control of the form with its geometry, by name: the window as designed.
QStringList FormLayoutOf(const TForm1& form) {
  // Unnamed widgets are skipped. Each named one gives a line with its name, x, y, width, height
  // and visibility, so comparing two lists catches any move, resize, show or hide.
  QStringList controls;
  for (const QWidget* control : form.findChildren<QWidget*>()) {
    if (control->objectName().isEmpty()) continue;
    const QRect r = control->geometry();
    controls << QString("%1 %2,%3 %4x%5 %6")
                    .arg(control->objectName())
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .arg(control->isVisible());
  }
  // The window's own size is added last, so a resize of the form is caught as well.
  controls << QString("window %1x%2").arg(form.width()).arg(form.height());
  return controls;
}

}  // namespace

class GazeTurnTest : public QObject {
  Q_OBJECT

 private slots:
  void thePanelsYawAndRollDrawTheTurnedPass_data() {
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("roll");
    // One row turns the yaw alone, one the roll alone, and one turns both far from straight, with
    // a negative yaw.
    QTest::newRow("yaw") << 35 << 0;
    QTest::newRow("roll") << 0 << -20;
    QTest::newRow("both, far round") << -150 << 170;
  }
  void thePanelsYawAndRollDrawTheTurnedPass() {
    QFETCH(int, yaw);
    QFETCH(int, roll);
    TFormHarness harness;
    TForm1& form = harness.Create();
    harness.Field("Edit1")->setText("40");
    Trigger(form, "ViewTurn");
    TGazeTurnPanel* panel = form.TurnPanel();
    QVERIFY(panel && panel->isVisible());
    // The panel opens at straight ahead, so every later difference comes from the boxes.
    QCOMPARE(panel->Turn(), TGazeTurn{});
    // The counts are cleared only after the panel is open, so passes counts the draws that the two
    // setValue calls cause.
    harness.ResetCounts();
    panel->Yaw()->setValue(yaw);
    panel->Roll()->setValue(roll);
    QCOMPARE(form.GazeTurn(), (TGazeTurn{yaw, roll}));
    // A box set to the 0 it already holds changes nothing and draws nothing. The "yaw" row (35, 0)
    // therefore expects 1 pass, and the "both" row (-150, 170) expects 2.
    QCOMPARE(harness.passes, (yaw != 0) + (roll != 0));
    // The window's canvas must match, pixel for pixel, what the plain pass draws from the same
    // fields with the same turn.
    QVERIFY(form.Canvas().Rgb() == TurnedPicture(form, {yaw, roll}).Rgb());
    QCOMPARE(form.Image1->Picture(), CanvasImage(form.Canvas()));
    // The turned picture must differ from the straight one, so the turn really reached the pass.
    QVERIFY(form.Canvas().Rgb() != TurnedPicture(form, {}).Rgb());
    QVERIFY(harness.errorBoxes.empty());
  }

  void theBoxesWrapRoundAndTheKeyOpensThePanel() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    // Ctrl+Shift+G pressed in a field opens the panel. The wait allows up to 10 s for the panel to
    // be shown.
    QTest::keyClick(form.Edit1, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(form.TurnPanel() && form.TurnPanel()->isVisible(), 10000);
    QSpinBox* yaw = form.TurnPanel()->Yaw();
    // Stepping past 180 wraps the box to -180 rather than stopping at the end, and the form takes
    // the wrapped value.
    yaw->setValue(180);
    yaw->stepUp();
    QCOMPARE(yaw->value(), -180);
    QCOMPARE(form.GazeTurn().yawDeg, -180);
    QSpinBox* roll = form.TurnPanel()->Roll();
    // Roll starts at 0, so one step down gives -1 in the form.
    roll->stepDown();
    QCOMPARE(form.GazeTurn().rollDeg, -1);
  }

  void aTurnBeyondTheBoxesRangeShowsAsItsDirection_data() {
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("roll");
    QTest::addColumn<int>("yawShown");
    QTest::addColumn<int>("rollShown");
    // The boxes hold -180 to 180. 400 shows as 400 - 360 = 40, and -200 as -200 + 360 = 160.
    QTest::newRow("within") << 180 << -180 << 180 << -180;
    QTest::newRow("once round and more") << 400 << -200 << 40 << 160;
    // 2147483647 is 127 more than a multiple of 360. -2147483648 lies 232 above a multiple of 360,
    // and 232 - 360 = -128.
    QTest::newRow("the ends of the range") << INT32_MAX << INT32_MIN << 127 << -128;
  }
  void aTurnBeyondTheBoxesRangeShowsAsItsDirection() {
    // A parameter file or a command line may carry any whole number.
    QFETCH(int, yaw);
    QFETCH(int, roll);
    QFETCH(int, yawShown);
    QFETCH(int, rollShown);
    TFormHarness harness;
    TForm1& form = harness.Create();
    // The turn is set before the panel exists, so the panel has to reduce it when it opens.
    form.SetGazeTurn({yaw, roll});
    Trigger(form, "ViewTurn");
    QCOMPARE(form.TurnPanel()->Yaw()->value(), yawShown);
    QCOMPARE(form.TurnPanel()->Roll()->value(), rollShown);
    QCOMPARE(form.GazeTurn(), (TGazeTurn{yaw, roll}));  // shown, not drawn again
  }

  void straightAheadPutsTheProgramsOwnPictureBack() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    harness.Field("Edit1")->setText("30");
    // The horizon overlay is switched on first, so the test can check that turning keeps it and
    // that straight ahead keeps it too.
    form.Action("ShowHorizon")->trigger();
    // The straight picture is drawn before any turn, from the same fields, as the reference for
    // Straight ahead.
    const TCanvas straight = TurnedPicture(form, {});
    Trigger(form, "ViewTurn");
    form.TurnPanel()->Yaw()->setValue(25);
    form.TurnPanel()->Roll()->setValue(10);
    QVERIFY(form.Canvas().Rgb() != straight.Rgb());
    // The geometry follows the turn: the overlay stays on.
    QVERIFY(form.Image1->Overlay());
    QVERIFY(form.Action("ShowHorizon")->isEnabled());
    QVERIFY(form.Action("ShowHorizon")->isChecked());

    // The button must clear both the form's turn and the panel's boxes, and redraw the unturned
    // picture.
    form.TurnPanel()->findChild<QPushButton*>("StraightAhead")->click();
    QCOMPARE(form.GazeTurn(), TGazeTurn{});
    QCOMPARE(form.TurnPanel()->Turn(), TGazeTurn{});
    QVERIFY(form.Canvas().Rgb() == straight.Rgb());
    QVERIFY(form.Image1->Overlay());
    QVERIFY(form.Action("ShowHorizon")->isEnabled());
  }

  void resetToDefaultsPutsTheGazeStraightAhead() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.SetGazeTurn({15, 5});
    // The test starts from a turn of {15, 5}, so the reset has to clear it as well as the fields.
    // The picture afterwards is the straight pass of the default fields.
    Trigger(form, "ResetToDefaults");
    QCOMPARE(form.GazeTurn(), TGazeTurn{});
    QVERIFY(form.Canvas().Rgb() == TurnedPicture(form, {}).Rgb());
  }

  void aLessonIsShownOverTheStraightGaze() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    Trigger(form, "ViewTurn");
    form.TurnPanel()->Yaw()->setValue(50);
    // Moving to a lesson drops the yaw of 50 set just before. Both the form and the panel return
    // to straight, and the lesson's overlay is shown.
    form.Action("NextLesson")->trigger();
    QCOMPARE(form.GazeTurn(), TGazeTurn{});
    QCOMPARE(form.TurnPanel()->Turn(), TGazeTurn{});
    QVERIFY(form.OverlayParts() != OverlayNone);
    QVERIFY(form.Image1->Overlay());
  }

  void theReadoutSaysWhatTheTurnedPictureShowsAsTheCommandLineDoes() {
    QTemporaryDir dir;
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    // The fields are left at their defaults, so DefaultParamTexts below describes the same picture
    // the window draws.
    form.SetGazeTurn({30, -5});
    QTest::mouseMove(form.Image1, QPoint(200, 180));
    QLabel* label = form.ReadoutLabel();
    // The readout appears after the pointer moves, so the test waits up to 10 s for it.
    QTRY_VERIFY_WITH_TIMEOUT(label->isVisible(), 10000);
    TPictureLayout layout;
    layout.turn = form.GazeTurn();
    // pexolar-render is given the same turn and asked, with --at, for the pixel under the pointer.
    // What it prints must be exactly the label's text.
    const TShellRun render = RunInShell(
        RenderCommandLine(DefaultParamTexts(), dir.filePath("at.bmp").toStdString(), PEXOLAR_RENDER_PATH, layout) +
        " --at 200,180");
    QCOMPARE(render.exitCode, 0);
    const QString said = QString::fromUtf8(render.out).trimmed();
    // The output must start with the pixel's own heading, so the comparison cannot pass on two
    // empty texts.
    QVERIFY(said.startsWith("pixel (200, 180)"));
    QCOMPARE(label->text(), said);
    // The picture's accessible description names the turn in degrees.
    QVERIFY(form.Image1->accessibleDescription().contains("yaw 30°, roll -5°"));
  }

  void aDragWithShiftTurnsTheYawAndStepsTheElevation() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    harness.Field("Edit1")->setText("20");
    // The lines are drawn first, so the drag starts from a drawn picture with an elevation of 20.
    form.Action("DrawLines")->trigger();
    harness.ResetCounts();
    const QPoint start(250, 250);
    // Shift is held only at the press. The later moves send no modifier, and the drag goes on
    // turning.
    SendMouse(form.Image1, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    // 40 pixels are 30 degrees of the picture's scale: right turns the gaze
    // right, up raises it; the picture is drawn as the pointer moves.
    SendMouse(form.Image1, QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    // A purely sideways move changes the yaw alone: one pass, and the elevation field stays at 20.
    QCOMPARE(form.GazeTurn(), (TGazeTurn{30, 0}));
    QCOMPARE(harness.passes, 1);
    QCOMPARE(form.Edit1->text(), QString("20"));
    // 40 pixels up add 30 degrees, raising the elevation from 20 to 50. The scroll bar follows,
    // and the yaw stays at 30.
    SendMouse(form.Image1, QEvent::MouseMove, start + QPoint(40, -40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(form.GazeTurn(), (TGazeTurn{30, 0}));
    QCOMPARE(form.Edit1->text(), QString("50"));
    QCOMPARE(form.ScrollBar1->value(), 50);
    // The second move draws one more pass, for the elevation.
    QCOMPARE(harness.passes, 2);
    // The drawn picture is the plain pass with the new fields and the turn, so the drag uses the
    // same drawing as the panel.
    QVERIFY(form.Canvas().Rgb() == TurnedPicture(form, {30, 0}).Rgb());
    QCOMPARE(form.Image1->Picture(), CanvasImage(form.Canvas()));
    // A move that changes no whole degree draws nothing.
    SendMouse(form.Image1, QEvent::MouseMove, start + QPoint(40, -40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(harness.passes, 2);
    // Far down the elevation stops at straight at the plane; far left the yaw goes round.
    SendMouse(form.Image1, QEvent::MouseMove, start + QPoint(-300, 400), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // 400 pixels down would take the elevation far below -90 from its 20 at the press, so it stops
    // at -90.
    QCOMPARE(form.Edit1->text(), QString("-90"));
    // -300 pixels give -226 degrees, measured from the yaw of 0 at the press. -226 lies outside
    // -180..180, so 360 is added, giving 134.
    QCOMPARE(form.GazeTurn().yawDeg, 0 - 226 + 360);
    SendMouse(form.Image1, QEvent::MouseButtonRelease, start + QPoint(-300, 400), Qt::LeftButton, Qt::NoButton,
              Qt::NoModifier);
    // Once let go, moving draws nothing more, and a drag without Shift turns nothing.
    harness.ResetCounts();
    // The button is no longer held, so this move and the plain press and drag that follow must
    // neither draw nor turn.
    SendMouse(form.Image1, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    SendMouse(form.Image1, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    SendMouse(form.Image1, QEvent::MouseMove, start + QPoint(80, 80), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    SendMouse(form.Image1, QEvent::MouseButtonRelease, start + QPoint(80, 80), Qt::LeftButton, Qt::NoButton,
              Qt::NoModifier);
    QCOMPARE(harness.passes, 0);
    // The yaw of the last drag is kept.
    QCOMPARE(form.GazeTurn().yawDeg, 134);

    // A release that never reaches the picture (a modal box took it) ends
    // the drag at the next move: the next drag starts from the turn as it is.
    SendMouse(form.Image1, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    SendMouse(form.Image1, QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    // The new drag starts from 134, and 40 pixels add 30, giving 164.
    QCOMPARE(form.GazeTurn().yawDeg, 164);
    // A move with no button held ends the drag even though no release came, and it leaves the turn
    // as it is.
    SendMouse(form.Image1, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCOMPARE(form.GazeTurn().yawDeg, 164);
    SendMouse(form.Image1, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    SendMouse(form.Image1, QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    // The next drag starts from 164. 164 + 30 = 194, which wraps to 194 - 360 = -166.
    QCOMPARE(form.GazeTurn().yawDeg, -166);
  }

  void aDragLeavesAnElevationThatIsNoWholeNumberAlone() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    // The elevation field holds text that is not a number, so the drag cannot step it.
    harness.Field("Edit1")->setText("steep");
    const QPoint start(100, 100);
    SendMouse(form.Image1, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    // -20 pixels give -15 degrees of yaw. The 60 pixels up would raise the elevation, but the text
    // is left as it was.
    SendMouse(form.Image1, QEvent::MouseMove, start + QPoint(-20, -60), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(form.GazeTurn().yawDeg, -15);
    QCOMPARE(form.Edit1->text(), QString("steep"));
    // The pass stopped at the field, as "draw lines" would.
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
  }

  void theSpecifiedLayoutStaysAsItIs() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    // The layout is taken after the form is shown and before the panel opens, so any control the
    // panel or a turn moved would show up in the comparison.
    const QStringList before = FormLayoutOf(form);
    Trigger(form, "ViewTurn");
    form.TurnPanel()->Yaw()->setValue(40);
    QCOMPARE(FormLayoutOf(form), before);
    // The panel is a window of its own, not one of the form's controls.
    QVERIFY(form.TurnPanel()->isWindow());
    QVERIFY(!form.isAncestorOf(form.TurnPanel()));
  }

  void savingATurnedPictureWritesPexolarRendersBytes_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("bmp") << "turned.bmp";
    QTest::newRow("png") << "turned.png";
    QTest::newRow("svg") << "turned.svg";
  }
  void savingATurnedPictureWritesPexolarRendersBytes() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    TFormHarness harness;
    // The harness answers the save dialog with this path, so Button2 writes the picture there.
    harness.saveAnswers = {dir.filePath(name)};
    TForm1& form = harness.Create();
    harness.Field("Edit1")->setText("35");
    form.SetGazeTurn({-40, 15});
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(harness.errorBoxes.empty());
    // The command-line program writes the same picture, with the same fields and turn, beside it
    // under a "cli-" name.
    QVERIFY(RenderAsTheWindowWould(harness, dir.filePath("cli-" + name)));
    const QByteArray saved = ReadBytes(dir.filePath(name));
    // The saved file must hold bytes, so the comparison below cannot pass on two empty reads.
    QVERIFY(!saved.isEmpty());
    QVERIFY(saved == ReadBytes(dir.filePath("cli-" + name)));

    Trigger(form, "CopyCommandLine");
    // The copied command line carries the turn as the two options, in this order.
    QVERIFY(QGuiApplication::clipboard()->text().contains("--yaw-deg=-40 --roll-deg=15"));
  }

  // Save parameters writes the turn beside the fields, and Load parameters
  // takes a file's turn (straight when it names none) in the one pass it draws.
  void parameterFilesAndPicturesCarryTheTurnBothWays() {
    QTemporaryDir dir;
    const QString params = dir.filePath("turned.txt"), picture = dir.filePath("turned.png");
    TFormHarness harness;
    // Each dialog answer list is used in the order given: one path for saving the parameters, one
    // for the picture.
    harness.paramsSaveAnswers = {params};
    harness.saveAnswers = {picture};
    TForm1& form = harness.Create();
    harness.Field("Edit1")->setText("35");
    form.SetGazeTurn({-40, 15});
    Trigger(form, "SaveParameters");
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(harness.errorBoxes.empty());
    // The turn is written after the last field, yaw first, then roll, each on a line of its own.
    QVERIFY2(ReadBytes(params).endsWith("slant2-move-x = 1000\nyaw-deg = -40\nroll-deg = 15\n"), ReadBytes(params).constData());

    const QString straight = dir.filePath("straight.txt");
    // A parameter file that names only the elevation: loading it must straighten the gaze.
    QVERIFY(WriteText(straight, "elevation-deg = 20\n"));
    // The panel is opened so the test can check that its boxes follow each load.
    Trigger(form, "ViewTurn");
    // Three loads in turn: the file without a turn, the saved parameter file, and the saved PNG.
    // The picture must give the same turn and elevation as the text file.
    harness.paramsOpenAnswers = {straight, params, picture};
    for (const auto& [expected, elevation] : {std::pair{TGazeTurn{}, "20"}, std::pair{TGazeTurn{-40, 15}, "35"},
                                              std::pair{TGazeTurn{-40, 15}, "35"}}) {
      // Before each load the turn is set to something other than the expected one, so the load has
      // to change it: {10, 10} before the straight file, straight before the turned ones.
      if (expected.IsStraight()) form.SetGazeTurn({10, 10});
      else form.SetGazeTurn({});
      harness.ResetCounts();
      Trigger(form, "LoadParameters");
      QVERIFY(harness.errorBoxes.empty());
      QCOMPARE(form.GazeTurn(), expected);
      QCOMPARE(form.TurnPanel()->Turn(), expected);
      QCOMPARE(harness.Field("Edit1")->text(), QString(elevation));
      // Each load draws exactly one pass, and that pass already uses the loaded turn.
      QCOMPARE(harness.passes, 1);
      QVERIFY(form.Canvas().Rgb() == TurnedPicture(form, expected).Rgb());
    }
  }

  void aTurnedFigureAndSweepAreDrawnAsPexolarRenderDrawsThem() {
    QTemporaryDir dir;
    TFormHarness harness;
    TForm1& form = harness.Create();
    harness.Field("Edit1")->setText("30");
    form.SetGazeTurn({20, 0});
    TFigureOptions options;
    std::string why;
    // The figure's options are parsed from the same "--size 300" text that is later passed to
    // pexolar-render, so both sides draw at one size.
    QVERIFY(ApplyFigureArg(options, {"--size", "300"}, why));
    harness.figureAnswers = {TFigureChoice{TImageFormat::Png, options, dir.filePath("figure.png")}};
    Trigger(form, "SaveFigure");
    QVERIFY(harness.errorBoxes.empty());
    // The figure dialog is asked with the form's turn already in its options.
    QCOMPARE(harness.figureRequests.at(0).options.turn, (TGazeTurn{20, 0}));
    QVERIFY(RenderAsTheWindowWould(harness, dir.filePath("cli-figure.png"), " --size 300"));
    QVERIFY(ReadBytes(dir.filePath("figure.png")) == ReadBytes(dir.filePath("cli-figure.png")));

    // The sweep steps the elevation from 0 to 60 by 30. It is given again below as the --sweep
    // option in the same from:to:step form.
    TSweepChoice sweep;
    sweep.param = "elevation-deg";
    sweep.from = "0";
    sweep.to = "60";
    sweep.step = "30";
    sweep.fileName = dir.filePath("sweep.gif");
    harness.sweepAnswers = {sweep};
    Trigger(form, "ExportSweep");
    QVERIFY(harness.errorBoxes.empty());
    QVERIFY(RenderAsTheWindowWould(harness, dir.filePath("cli-sweep.gif"), " --sweep elevation-deg=0:60:30"));
    const QByteArray frames = ReadBytes(dir.filePath("sweep.gif"));
    // The file must really be a GIF, not empty or some other format, before its bytes are compared
    // with the program's.
    QVERIFY(frames.startsWith("GIF89a"));
    QVERIFY(frames == ReadBytes(dir.filePath("cli-sweep.gif")));
  }

  void theFigureDialogCarriesTheTurnToItsPreview() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    TFigureChoice initial;
    initial.options.turn = {-25, 40};
    // The dialog is built from an initial choice with a turn. Reading its choice back must return
    // that turn, so its preview draws turned.
    const std::unique_ptr<QDialog> dialog = MakeFigureDialog(&form, initial, DefaultParamTexts());
    QCOMPARE(FigureDialogChoice(*dialog).options.turn, (TGazeTurn{-25, 40}));
  }

  void theGeometryOfATurnedGazeIsWrittenAsPexolarRenderWritesIt_data() {
    QTest::addColumn<bool>("figure");
    QTest::addColumn<bool>("lines");
    // Rows cover a figure and a sweep, each drawn once with the horizon overlay and once in the
    // lines style.
    QTest::newRow("figure with the overlay") << true << false;
    QTest::newRow("figure of lines") << true << true;
    QTest::newRow("sweep with the overlay") << false << false;
    QTest::newRow("sweep of lines") << false << true;
  }
  void theGeometryOfATurnedGazeIsWrittenAsPexolarRenderWritesIt() {
    QFETCH(bool, figure);
    QFETCH(bool, lines);
    QTemporaryDir dir;
    TFormHarness harness;
    TForm1& form = harness.Create();
    // Only the roll is turned, so the horizon and lines the geometry writes are tilted.
    form.SetGazeTurn({0, 30});
    if (figure) {
      TFigureChoice choice{TImageFormat::Svg, {}, dir.filePath("figure.svg")};
      std::string why;
      // The lines style carries no overlay. The other case asks for the horizon instead, as the
      // extra options below do.
      if (lines) QVERIFY(ApplyFigureArg(choice.options, {"--style", "lines"}, why));
      else choice.overlay = OverlayHorizon;
      harness.figureAnswers = {choice};
      Trigger(form, "SaveFigure");
    } else {
      TSweepChoice sweep;
      sweep.param = "elevation-deg";
      sweep.from = "0";
      sweep.to = "30";
      sweep.step = "30";
      sweep.fileName = dir.filePath("sweep.gif");
      sweep.lines = lines;
      // The sweep takes lines and overlay as fields of its own, set to the same choice as the
      // figure rows.
      sweep.overlay = lines ? OverlayNone : OverlayHorizon;
      harness.sweepAnswers = {sweep};
      Trigger(form, "ExportSweep");
    }
    // On failure the message shows the first error box's text. It is read only when a box exists.
    QVERIFY2(harness.errorBoxes.empty(), harness.errorBoxes.empty() ? "" : qPrintable(harness.errorBoxes[0].text));
    const QString written = dir.filePath(figure ? "figure.svg" : "sweep.gif");
    const QString expected = dir.filePath(figure ? "cli.svg" : "cli.gif");
    // The extra options repeat the window's choice: the lines style or the horizon overlay, and
    // for a sweep the same elevation steps.
    std::string extra = lines ? " --style lines" : " --overlay horizon";
    if (!figure) extra += " --sweep elevation-deg=0:30:30";
    QVERIFY(RenderAsTheWindowWould(harness, expected, extra));
    QVERIFY(!ReadBytes(written).isEmpty());
    QVERIFY(ReadBytes(written) == ReadBytes(expected));
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(gaze_turn, pexolar::test::GazeTurnTest);
#include "gaze_turn_test.moc"
