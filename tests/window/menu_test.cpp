// The picture menu's actions, files dropped on the window, and F5 / Ctrl+S.

#include <sys/stat.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "app/picture_menu.h"
#include "app/render_program.h"
#include "app/sweep_dialog.h"
#include "core/draw_params.h"
#include "export/formats/gif_file.h"
#include "export/params/command_line_text.h"
#include "export/params/param_file.h"
#include "tests/window/form_harness.h"
#include "tests/window/test_files.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// The field that holds a parameter, by option name.
const char* ControlOf(const char* optionName) {
  // Linear search of the parameter table by option name; an unknown name gives nullptr.
  for (const TDrawParamField& field : kDrawParamFields) {
    if (std::string(field.optionName) == optionName) return field.control;
  }
  return nullptr;
}

// The 18 field texts in table order.
TParamTexts FieldTextsOf(const TFormHarness& harness) {
  TParamTexts texts;
  // Index i of the result matches kDrawParamFields[i], so a test can compare it whole against
  // WriteParamFile input or DefaultParamTexts.
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = harness.Field(kDrawParamFields[i].control)->text().toStdString();
  return texts;
}


// Sends a drag of the given URLs over a widget and drops it there; true when
// the drag was accepted.
bool DropUrls(QWidget* target, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  // Besides the URLs, the data carries the first URL as plain text, or an empty text when there
  // are none.
  data.setText(urls.isEmpty() ? QString() : urls.first().toString());  // as file managers add
  const QPoint at = target->rect().center();
  // The drop is sent only if the drag-enter was accepted, as in a real drag. A refusal at either
  // step gives false.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace

// Each slot builds its own TFormHarness, so no state carries over between tests. Answer lists such
// as paramsSaveAnswers are used in order, one per dialog, with std::nullopt standing for Cancel.
// Counters such as passes and errorBoxes record what the window did.
class MenuTest : public QObject {
  Q_OBJECT

 private slots:
  // Separators are skipped, so texts and keys hold one entry per action, and an action without a
  // shortcut adds "".
  void theMenuOffersItsActionsInOrder() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    QStringList texts, keys;
    for (const QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      texts << action->text();
      keys << action->shortcut().toString();
      // Any action that has a shortcut must also show it in the context menu.
      if (!action->shortcut().isEmpty()) QVERIFY(action->isShortcutVisibleInContextMenu());
    }
    QCOMPARE(texts, (QStringList{"Plane from above", "View large", "Show", "Keep as ghost", "Projection",
                                 "View…", "Copy picture", "Copy command line", "Save parameters…", "Load parameters…",
                                 "Export sweep…", "Save figure…", "Lessons", "Reset to defaults"}));
    QCOMPARE(keys, (QStringList{"Ctrl+P", "F11", "", "", "", "Ctrl+Shift+G", "Ctrl+Shift+C", "Ctrl+Shift+L", "Ctrl+Shift+S", "Ctrl+O",
                                "Ctrl+E", "Ctrl+Shift+F", "", ""}));
    // The Show submenu is found by object name. Its fifth entry has no shortcut.
    const auto* show = menu->findChild<QMenu*>("ShowMenu");
    QVERIFY(show);
    QStringList showKeys;
    for (const QAction* action : show->actions()) showKeys << action->shortcut().toString();
    QCOMPARE(showKeys, (QStringList{"Ctrl+Shift+H", "Ctrl+Shift+V", "Ctrl+Shift+W", "Ctrl+Shift+T", "", "Ctrl+Shift+R"}));
  }

  void copyPicturePutsTheDrawnCanvasOnTheClipboard() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    // Clearing first means an image on the clipboard can only come from the trigger.
    QGuiApplication::clipboard()->clear();
    Trigger(form, "CopyPicture");
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(500, 500));
    // Both images are converted to RGB32, so only the pixels are compared and not the storage
    // format.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), CanvasImage(form.Canvas()).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(copied.pixel(250, 250), qRgb(255, 0, 0));  // the gaze mark
    // The one pass is the first drawing; copying does not draw again.
    QCOMPARE(harness.passes, 1);
  }

  void copyCommandLineQuotesTheFieldsAsTheyAreNow() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    // The renderer as this run finds it (here the one beside the test).
    const QString program = QString::fromStdString(ShellQuote(RenderProgramForThisRun().toStdString()));
    harness.Field("Edit1")->setText("30");
    harness.Field(ControlOf("slant1-number"))->setText("2");
    Trigger(form, "CopyCommandLine");
    // Only fields that differ from their defaults appear, in table order. Setting Edit1 to "0"
    // below drops --elevation-deg, so 0 is its default.
    QCOMPARE(QGuiApplication::clipboard()->text(), program + " --elevation-deg=30 --slant1-number=2 -o pexolar.png");
    // Values that a shell would split or take as an option stay one value.
    harness.Field(ControlOf("plane-distance"))->setText("-50");
    harness.Field(ControlOf("move-x"))->setText(" $64");
    harness.Field("Edit1")->setText("0");
    Trigger(form, "CopyCommandLine");
    // "-50" stays joined to its option by "=", and " $64" is single-quoted because of its leading
    // space and the dollar sign.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             program + " --plane-distance=-50 --move-x=' $64' --slant1-number=2 -o pexolar.png");
    // A control byte typed into a field is written out, not pasted raw.
    harness.Field(ControlOf("move-x"))->setText("1\t0");
    harness.Field(ControlOf("plane-distance"))->setText("50");
    Trigger(form, "CopyCommandLine");
    // The tab is written as $'1\t0'. plane-distance at 50 no longer appears, so 50 is its default.
    QCOMPARE(QGuiApplication::clipboard()->text(), program + " --move-x=$'1\\t0' --slant1-number=2 -o pexolar.png");
    QCOMPARE(harness.passes, 1);  // copying draws nothing
  }

  void theCopiedCommandNamesTheRendererBesideTheProgramUnlessThePathFindsIt_data() {
    // Each row sets up a fake tree and says whether the copied line should use the full path of
    // the renderer beside the program or its bare name.
    QTest::addColumn<bool>("beside");       // a pexolar-render beside the program
    QTest::addColumn<QString>("onPath");    // what the PATH finds: "", "same", "link" or "other"
    QTest::addColumn<bool>("namesPath");    // the line names the one beside by its path
    QTest::newRow("none beside") << false << "other" << false;
    QTest::newRow("beside, none on the PATH") << true << "" << true;
    QTest::newRow("beside, the PATH finds it") << true << "same" << false;
    QTest::newRow("beside, the PATH finds a link to it") << true << "link" << false;
    QTest::newRow("beside, the PATH finds another") << true << "other" << true;
  }
  void theCopiedCommandNamesTheRendererBesideTheProgramUnlessThePathFindsIt() {
    QFETCH(bool, beside);
    QFETCH(QString, onPath);
    QFETCH(bool, namesPath);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("build") && QDir(dir.path()).mkpath("bin"));
    const QString own = dir.filePath("build/pexolar-render"), other = dir.filePath("bin/pexolar-render");
    // A minimal shell script with owner execute permission stands in for a runnable renderer.
    const auto makeProgram = [](const QString& name) {
      return WriteText(name, "#!/bin/sh\n") &&
             QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    if (beside) QVERIFY(makeProgram(own));
    // The one in bin is always made, so the "other" row finds a real program that is not the one
    // beside.
    QVERIFY(makeProgram(other));
    QString found;
    if (onPath == "same") found = own;
    if (onPath == "other") found = other;
    // A symbolic link to the one beside counts as finding the same program, so the bare name is
    // used.
    if (onPath == "link") {
      found = dir.filePath("bin/linked");
      QVERIFY(QFile::link(own, found));
    }
    // RenderProgram takes the program's folder and what the PATH lookup found. It returns the path
    // of the one beside only when that exists and the lookup did not reach it.
    QCOMPARE(RenderProgram(dir.filePath("build"), found), namesPath ? own : QString("pexolar-render"));
  }

  void saveParametersWritesTheFieldsAndCancelWritesNothing() {
    QTemporaryDir dir;
    const QString name = dir.filePath("setting.txt");
    TFormHarness harness;
    // The first answer cancels, and the next two choose the same file.
    harness.paramsSaveAnswers = {std::nullopt, name, name};
    TForm1& form = harness.Create();
    // Only typed, never drawn, yet the saved file still holds 45, because saving reads the fields.
    harness.Field("Edit1")->setText("45");  // typed, not drawn: the fields count
    Trigger(form, "SaveParameters");
    // A cancelled dialog leaves the folder empty.
    QVERIFY(QDir(dir.path()).isEmpty());
    Trigger(form, "SaveParameters");
    const TParamTexts texts = FieldTextsOf(harness);
    // The file's bytes equal WriteParamFile of the current field texts, and parsing them back
    // gives 45 as the first value.
    QCOMPARE(ReadBytes(name).toStdString(), WriteParamFile(texts));
    QCOMPARE(ParseParamFile(ReadBytes(name).toStdString(), "setting.txt")[0], std::string("45"));
    // The next dialog offers the last name in its folder.
    Trigger(form, "SaveParameters");
    // The third dialog is offered the name saved last, split into its file name and its folder.
    QCOMPARE(harness.paramsSaveRequests.size(), size_t{3});
    QCOMPARE(harness.paramsSaveRequests[2].fileName, name);
    QCOMPARE(harness.paramsSaveRequests[2].folder, dir.path());
    QVERIFY(harness.errorBoxes.empty());
    // Saving parameters draws nothing beyond the first picture.
    QCOMPARE(harness.passes, 1);
  }

  void saveParametersToAFolderThatIsMissingShowsTheError() {
    QTemporaryDir dir;
    // The parent folder does not exist, so creating the file fails.
    const QString name = dir.filePath("missing/setting.txt");
    TFormHarness harness;
    harness.paramsSaveAnswers = {name};
    TForm1& form = harness.Create();
    Trigger(form, "SaveParameters");
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    // The error text, in Japanese, includes the full path.
    QCOMPARE(harness.errorBoxes[0].text, "ファイル " + name + " を作成できません.");
  }

  void loadParametersFillsEveryFieldAndDrawsOnce() {
    QTemporaryDir dir;
    const QString name = dir.filePath("setting.txt");
    // The file sets two parameters. The quoted value keeps its leading space, so x-number becomes
    // " 3".
    QVERIFY(WriteText(name, "# a setting\nelevation-deg = 30\nx-number = \" 3\"\n"));
    std::vector<int> elevations;
    TFormHarness harness;
    // ElevationRecorder appends the elevation of each pass, which shows what a pass actually drew
    // with.
    harness.pass = ElevationRecorder(elevations);
    harness.paramsOpenAnswers = {std::nullopt, name};
    TForm1& form = harness.Create();
    // Moving the scroll bar to 60 also puts 60 in Edit1, as the check after the cancelled load
    // shows.
    form.ScrollBar1->setValue(60);
    harness.Field(ControlOf("move-y"))->setText("7");  // not in the file: back to its default
    // Counts are cleared so that they cover only the two loads.
    harness.ResetCounts();
    elevations.clear();

    Trigger(form, "LoadParameters");  // cancelled
    QCOMPARE(harness.passes, 0);
    QCOMPARE(harness.Field("Edit1")->text(), QString("60"));
    Trigger(form, "LoadParameters");
    // Every field the file does not name goes back to its default, so move-y loses the 7 typed
    // above.
    TParamTexts expected = DefaultParamTexts();
    expected[0] = "30";
    expected[3] = " 3";
    QCOMPARE(FieldTextsOf(harness), expected);
    QCOMPARE(harness.passes, 1);
    QCOMPARE(elevations, std::vector<int>{30});
    // The scroll bar keeps 60 although Edit1 now says 30, as it does when an elevation is typed.
    QCOMPARE(form.ScrollBar1->value(), 60);  // as when an elevation is typed
    QVERIFY(harness.errorBoxes.empty());
    // Both load dialogs asked for a folder, the cancelled one included.
    QCOMPARE(harness.paramsOpenFolders.size(), size_t{2});
  }

  void loadParametersTakesThemFromAPictureTheWindowSaved() {
    QTemporaryDir dir;
    const QString picture = dir.filePath("picture.png");
    TFormHarness harness;
    // The same path serves the picture save behind Button2 and the parameter load.
    harness.saveAnswers = {picture};
    harness.paramsOpenAnswers = {picture};
    TForm1& form = harness.Create();
    harness.Field("Edit1")->setText("75");
    harness.Field(ControlOf("slant2-number"))->setText("4");
    // Button1 draws with elevation 75 and slant2 4, and Button2 then saves that picture to
    // picture.png.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const QImage drawn = form.Image1->Picture();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    const TParamTexts saved = FieldTextsOf(harness);
    // Resetting every field to its default and redrawing means the load must restore both the
    // fields and the picture.
    for (const TDrawParamField& field : kDrawParamFields) harness.Field(field.control)->setText(field.defaultText);
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    Trigger(form, "LoadParameters");
    QCOMPARE(FieldTextsOf(harness), saved);
    // The picture drawn after the load equals the one drawn with the saved fields.
    QCOMPARE(form.Image1->Picture(), drawn);
    QVERIFY(harness.errorBoxes.empty());
  }

  void aFileThatCannotBeLoadedChangesNoFieldAndDrawsNothing_data() {
    QTest::addColumn<QByteArray>("content");  // empty: no such file
    QTest::addColumn<QString>("message");     // what the error box says after the file's name
    QTest::newRow("missing file") << QByteArray() << "";
    QTest::newRow("unknown name") << QByteArray("elevation-deg = 10\nazimuth = 3\n") << ":2: ";
    QTest::newRow("line without =") << QByteArray("# fine\nelevation-deg 10\n") << ":2: ";
    QTest::newRow("picture without parameters") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "";
    QTest::newRow("turn that is no whole number") << QByteArray("elevation-deg = 10\nyaw-deg = 12.5\n") << ":2: ";
  }
  void aFileThatCannotBeLoadedChangesNoFieldAndDrawsNothing() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString name = dir.filePath("bad.txt");
    // Empty content means no file is written, which gives the missing-file row.
    if (!content.isEmpty()) QVERIFY(WriteText(name, content));
    TFormHarness harness;
    harness.paramsOpenAnswers = {name};
    TForm1& form = harness.Create();
    harness.Field("Edit1")->setText("20");
    harness.ResetCounts();
    Trigger(form, "LoadParameters");
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    // The message is matched as a substring after the file's name, and the whole text is printed
    // if the check fails.
    QVERIFY2(harness.errorBoxes[0].text.contains(name + message), qPrintable(harness.errorBoxes[0].text));
    // The Edit1 value typed before the load survives, and nothing is drawn.
    QCOMPARE(harness.Field("Edit1")->text(), QString("20"));
    QCOMPARE(harness.passes, 0);
  }

  void aFifoWithoutPeerWaitsUnderTheProgressDialogUntilCancel_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("waitingFor");
    QTest::newRow("load parameters, nobody writes") << "LoadParameters" << "Reading parameters…";
    QTest::newRow("save parameters, nobody reads") << "SaveParameters" << "Saving parameters…";
  }
  void aFifoWithoutPeerWaitsUnderTheProgressDialogUntilCancel() {
    QFETCH(QString, action);
    QFETCH(QString, waitingFor);
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    // mkfifo makes a named pipe. With no process at the other end, opening it for reading or
    // writing blocks, so the load or save waits.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TFormHarness harness;
    // A zero delay makes the progress dialog appear at once instead of after a wait.
    harness.progressDelay = std::chrono::milliseconds(0);
    harness.paramsOpenAnswers = {fifo};
    harness.paramsSaveAnswers = {fifo};
    // This hook runs while the dialog is up and asks for cancel, which must end the blocked wait.
    harness.inProgressDialog = [](TPassControl& control) { control.cancelRequested = true; };
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    harness.Field("Edit1")->setText("20");
    harness.ResetCounts();
    Trigger(form, action.toUtf8().constData());
    QCOMPARE(harness.progressDialogs.size(), size_t{1});
    // The label names the file step, and the dialog shows a busy indicator rather than a
    // percentage.
    QCOMPARE(harness.progressDialogs[0].label, waitingFor);  // not "Drawing lines…"
    QVERIFY(harness.progressDialogs[0].busy);                 // nor 0%
    QVERIFY(harness.errorBoxes.empty());
    QCOMPARE(harness.Field("Edit1")->text(), QString("20"));
    QCOMPARE(harness.passes, 0);
    // The window takes its handlers again afterwards.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(harness.passes, 1);
  }

  void exportSweepWritesOneAnimationOfTheFieldsWithTheSweptValue() {
    QTemporaryDir dir;
    TFormHarness harness;
    // The first answer cancels. The second sweeps elevation from 0 to 90 in steps of 15, which
    // gives 0, 15, … 90, seven frames.
    harness.sweepAnswers = {std::nullopt, TSweepChoice{"elevation-deg", "0", "90", "15", dir.filePath("sweep.gif")}};
    TForm1& form = harness.Create();
    harness.Field(ControlOf("x-number"))->setText("3");
    Trigger(form, "ExportSweep");  // cancelled
    QVERIFY(QDir(dir.path()).isEmpty());
    Trigger(form, "ExportSweep");
    QVERIFY(harness.errorBoxes.empty());
    QCOMPARE(harness.sweepRequests.size(), size_t{2});
    // The first request holds the parameter the dialog offered on its own.
    QCOMPARE(harness.sweepRequests[0].param, QString("elevation-deg"));
    // The dialog offers the last choice again.
    QCOMPARE(harness.sweepRequests[1].fileName, harness.sweepRequests[0].fileName);

    const QByteArray bytes = ReadBytes(dir.filePath("sweep.gif"));
    const TDecodedGif gif = DecodeGif(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // Seven frames at 100 ms each, looping, with one comment per frame.
    QCOMPARE(gif.frames.size(), size_t{7});
    QCOMPARE(gif.delaysMs.front(), 100);
    QVERIFY(gif.loops);
    QCOMPARE(gif.comments.size(), size_t{7});
    TParamTexts last = FieldTextsOf(harness);
    last[0] = "90";
    // The last frame's comment must contain the parameter file for elevation 90, minus that file's
    // first line.
    QVERIFY(gif.comments.back().find(WriteParamFile(last).substr(WriteParamFile(last).find('\n') + 1)) !=
            std::string::npos);
    // The sweep draws its frames without redrawing the window's picture.
    QCOMPARE(harness.passes, 1);  // the window's picture is not redrawn
    QVERIFY(harness.sweepProgressDialogs.empty());
  }

  void exportSweepWritesCountedFrames() {
    QTemporaryDir dir;
    TFormHarness harness;
    // From 2 to -2 in steps of -2 gives 2, 0 and -2, which are written as f-00, f-01 and f-02.
    harness.sweepAnswers = {TSweepChoice{"slant1-number", "2", "-2", "-2", dir.filePath("f-%02d.png")}};
    TForm1& form = harness.Create();
    Trigger(form, "ExportSweep");
    QVERIFY(harness.errorBoxes.empty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"f-00.png", "f-01.png", "f-02.png"}));
  }

  void aSweepThatCannotBeMadeShowsWhyAndWritesNothing_data() {
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // The last row sweeps slant1-slope-den from -1 to 1 in steps of 1, giving -1, 0 and 1. Frame
    // 1, counted from 0, has denominator 0, and its division error is reported in Japanese.
    QTest::newRow("step 0") << "elevation-deg" << "0" << "0" << "s.gif" << "sweep: the step must not be 0.";
    QTest::newRow("a still picture's name")
        << "elevation-deg" << "0" << "15" << "s.png"
        << "sweep: name the frames with a counter such as frame-%03d.png, or write one .gif.";
    QTest::newRow("a frame that fails") << "slant1-slope-den" << "-1" << "1" << "s.gif"
                                        << "frame 1 (slant1-slope-den = 0): 0 による浮動小数点数除算.";
  }
  void aSweepThatCannotBeMadeShowsWhyAndWritesNothing() {
    QFETCH(QString, param);
    QFETCH(QString, from);
    QFETCH(QString, step);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QTemporaryDir dir;
    TFormHarness harness;
    // The end value is "1" for every row.
    harness.sweepAnswers = {TSweepChoice{param, from, "1", step, dir.filePath(file)}};
    TForm1& form = harness.Create();
    harness.Field(ControlOf("slant1-number"))->setText("2");  // so that a slope's denominator counts
    Trigger(form, "ExportSweep");
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QCOMPARE(harness.errorBoxes[0].text, message);
    // No file is left, even when earlier frames could be drawn.
    QVERIFY(QDir(dir.path()).isEmpty());
  }

  void cancelInTheSweepsProgressDialogWritesNoAnimation() {
    QTemporaryDir dir;
    TFormHarness harness;
    harness.progressDelay = std::chrono::milliseconds(0);
    harness.sweepAnswers = {TSweepChoice{"elevation-deg", "0", "90", "1", dir.filePath("sweep.gif")}};
    // Cancel is requested from inside the sweep's own progress dialog.
    harness.inSweepProgressDialog = [](TPassControl& control) { control.cancelRequested = true; };
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    harness.ResetCounts();
    Trigger(form, "ExportSweep");
    QCOMPARE(harness.sweepProgressDialogs.size(), size_t{1});
    // The sweep dialog sits over the form and shows a percentage for its frames, not a busy
    // indicator.
    QVERIFY(harness.sweepProgressDialogs[0].overForm);
    QCOMPARE(harness.sweepProgressDialogs[0].label, QString("Drawing frames…"));
    QVERIFY(!harness.sweepProgressDialogs[0].busy);
    QVERIFY(harness.errorBoxes.empty());
    QVERIFY(QDir(dir.path()).isEmpty());
    // The window takes its handlers again afterwards.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(harness.passes, 1);
  }

  void theSweepsEndWakesItsProgressDialog() {
    // The progress dialog leaves when the sweep's thread says it is over, as
    // it does for a pass; a sweep that never said so would keep it open.
    QTemporaryDir dir;
    TFormHarness harness;
    harness.progressDelay = std::chrono::milliseconds(0);
    harness.sweepAnswers = {TSweepChoice{"elevation-deg", "0", "90", "15", dir.filePath("sweep.gif")}};
    bool woken = false;
    // The hook registers a finish callback and waits up to 30 s for the sweep's thread to call it.
    harness.inSweepProgressDialog = [&woken](TPassControl& control) {
      std::promise<void> over;
      control.OnFinish([&over] { over.set_value(); });
      woken = over.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
      // The callback refers to the local promise, so it is cleared before the promise goes out of
      // scope.
      control.OnFinish({});
    };
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    Trigger(form, "ExportSweep");
    QCOMPARE(harness.sweepProgressDialogs.size(), size_t{1});
    QVERIFY(woken);
    // The sweep still wrote a non-empty animation.
    QVERIFY(QFileInfo(dir.filePath("sweep.gif")).size() > 0);
  }

  // Targets are the picture, a caption and an edit field.
  void droppingAFileOnTheWindowOrAFieldLoadsIt_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("picture") << "Image1";
    QTest::newRow("a caption") << "Label1";
    QTest::newRow("a field") << "Edit5";
  }
  void droppingAFileOnTheWindowOrAFieldLoadsIt() {
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString name = dir.filePath("setting.txt");
    QVERIFY(WriteText(name, "elevation-deg = 40\n"));
    TFormHarness harness;
    TForm1& form = harness.Create();
    harness.ResetCounts();
    auto* widget = form.findChild<QWidget*>(target);
    QVERIFY(widget);
    QVERIFY(DropUrls(widget, {QUrl::fromLocalFile(name)}));
    QCOMPARE(harness.Field("Edit1")->text(), QString("40"));
    // A drop on a field loads the file; it does not type the path into the field.
    QCOMPARE(harness.Field("Edit5")->text(), QString(kDrawParamFields[4].defaultText));  // no path typed in
    QCOMPARE(harness.passes, 1);
    QVERIFY(harness.errorBoxes.empty());
  }

  void dropsOfSeveralFilesOrOfNoFileAreRefused() {
    QTemporaryDir dir;
    TFormHarness harness;
    TForm1& form = harness.Create();
    harness.ResetCounts();
    // Two files are refused, and so is a single URL that is not a local file. Neither draws nor
    // shows an error.
    QVERIFY(!DropUrls(form.Image1, {QUrl::fromLocalFile(dir.filePath("a")), QUrl::fromLocalFile(dir.filePath("b"))}));
    QVERIFY(!DropUrls(form.Image1, {QUrl("https://example.org/setting.txt")}));
    QCOMPARE(harness.passes, 0);
    QVERIFY(harness.errorBoxes.empty());
  }

  void theSweepDialogShowsAndGivesBackTheChoice() {
    // The dialog is built already filled with the given choice and no parent.
    const std::unique_ptr<QDialog> dialog =
        MakeSweepDialog(nullptr, {"move-x", "10", "100", "10", "/tmp/frames-%03d.png"});
    auto* param = dialog->findChild<QComboBox*>("Parameter");
    // The combo box offers one item per parameter, in table order.
    QCOMPARE(static_cast<size_t>(param->count()), kDrawParamCount);
    for (size_t i = 0; i < kDrawParamCount; ++i) {
      QCOMPARE(param->itemText(static_cast<int>(i)), QString(kDrawParamFields[i].optionName));
    }
    QCOMPARE(param->currentText(), QString("move-x"));
    TSweepChoice shown = SweepDialogChoice(*dialog);
    // The concatenation is "10" + "100" + "10" + the file name.
    QCOMPARE(shown.from + shown.to + shown.step + shown.fileName, QString("1010010/tmp/frames-%03d.png"));
    // Edits made in the dialog show up in the choice it returns.
    param->setCurrentText("slant2-slope-den");
    dialog->findChild<QLineEdit*>("Step")->setText("-5");
    shown = SweepDialogChoice(*dialog);
    QCOMPARE(shown.param, QString("slant2-slope-den"));
    QCOMPARE(shown.step, QString("-5"));
  }

  void f5DrawsAndCtrlSSavesFromAnyControl_data() {
    QTest::addColumn<QString>("control");
    // The keys must work whether focus is on a field, the scroll bar or the Close button.
    QTest::newRow("a field") << "Edit7";
    QTest::newRow("the scroll bar") << "ScrollBar1";
    QTest::newRow("Close") << "Button4";
  }
  void f5DrawsAndCtrlSSavesFromAnyControl() {
    QFETCH(QString, control);
    QTemporaryDir dir;
    std::vector<int> elevations;
    TFormHarness harness;
    harness.pass = ElevationRecorder(elevations);
    harness.saveAnswers = {dir.filePath("picture.png")};
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    auto* target = form.findChild<QWidget*>(control);
    target->setFocus(Qt::OtherFocusReason);
    harness.Field("Edit1")->setText("33");
    harness.ResetCounts();
    elevations.clear();

    // F5 draws once with the typed 33, without a click on Button1.
    QTest::keyClick(target, Qt::Key_F5);
    QCOMPARE(harness.passes, 1);
    QCOMPARE(elevations, std::vector<int>{33});
    // Ctrl+S asks for a name and writes the picture without drawing again. The window stays open,
    // even when Close has focus.
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(harness.saveRequests.size(), size_t{1});
    QVERIFY(QFile::exists(dir.filePath("picture.png")));
    QCOMPARE(harness.passes, 1);
    QVERIFY(form.isVisible());
    QVERIFY(harness.errorBoxes.empty());
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(menu, pexolar::test::MenuTest);
#include "menu_test.moc"
