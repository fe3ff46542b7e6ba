// "Export sweep…" draws its frames as the command line can: a style, a
// caption, a projection and the geometry shown, opening with the window's
// projection and Show switches; the window writes the files pexolar-render
// writes for the same options.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/picture_menu.h"
#include "app/sweep_dialog.h"
#include "core/draw_params.h"
#include "export/params/command_line_text.h"
#include "render/picture_overlay.h"
#include "tests/window/form_harness.h"
#include "tests/window/shell_run.h"
#include "tests/window/test_files.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// Maps each regular file's name to its bytes, so that comparing two maps also catches a frame that
// is missing, extra or named differently, not only one whose content differs.
QMap<QString, QByteArray> FilesIn(const QDir& dir) {
  QMap<QString, QByteArray> files;
  for (const QString& name : dir.entryList(QDir::Files)) files.insert(name, ReadBytes(dir.filePath(name)));
  return files;
}

// Elevation from 0 to 60 in steps of 30 gives three frames (0, 30, 60), which is why a name with a
// frame counter later yields exactly three files. This matches "--sweep elevation-deg=0:60:30" on
// the command line.
TSweepChoice ElevationSweep(const QString& fileName) {
  TSweepChoice choice;
  choice.param = "elevation-deg";
  choice.from = "0";
  choice.to = "60";
  choice.step = "30";
  choice.fileName = fileName;
  return choice;
}

}  // namespace

class SweepOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks that the dialog shows every field of the choice it opens with, and that reading it back
  // after edits returns what the widgets now show.
  void theDialogShowsAndGivesBackHowTheFramesAreDrawn() {
    TSweepChoice initial = ElevationSweep("/out/sweep.gif");
    initial.lines = true;
    initial.caption = "auto";
    initial.projection = TProjection::EqualArea;
    initial.overlay = OverlayHorizon | OverlayLabels;
    const std::unique_ptr<QDialog> dialog = MakeSweepDialog(nullptr, initial);
    // A round trip with no edits must give back the whole choice unchanged, including style,
    // caption, projection and overlay bits.
    QVERIFY(SweepDialogChoice(*dialog) == initial);
    QCOMPARE(dialog->findChild<QComboBox*>("SweepStyle")->currentText(), QString("lines"));
    QCOMPARE(dialog->findChild<QComboBox*>("SweepProjection")->currentText(), QString("equal-area"));
    QVERIFY(dialog->findChild<QCheckBox*>("SweepShowHorizon")->isChecked());
    // The initial overlay holds only the horizon and labels bits, so the whole-lines switch starts
    // unchecked.
    QVERIFY(!dialog->findChild<QCheckBox*>("SweepShowWholeLines")->isChecked());

    dialog->findChild<QCheckBox*>("SweepShowWholeLines")->setChecked(true);
    dialog->findChild<QComboBox*>("SweepStyle")->setCurrentText("dots");
    dialog->findChild<QLineEdit*>("SweepCaption")->clear();
    const TSweepChoice shown = SweepDialogChoice(*dialog);
    // Checking a Show switch adds its bit to the bits already set, rather than replacing them.
    QCOMPARE(shown.overlay, unsigned{OverlayHorizon | OverlayLabels | OverlayLines});
    // Choosing "dots" clears the lines flag, and an emptied caption comes back empty rather than
    // as "auto".
    QVERIFY(!shown.lines);
    QVERIFY(shown.caption.isEmpty());

    // A table's frames are drawn without the geometry, as on the command line.
    dialog->findChild<QRadioButton*>("ByTable")->setChecked(true);
    // Only the geometry switches are disabled for a table. The style stays selectable, and
    // choosing one parameter again enables the switches.
    QVERIFY(!dialog->findChild<QCheckBox*>("SweepShowHorizon")->isEnabled());
    QVERIFY(dialog->findChild<QComboBox*>("SweepStyle")->isEnabled());
    dialog->findChild<QRadioButton*>("OneParameter")->setChecked(true);
    QVERIFY(dialog->findChild<QCheckBox*>("SweepShowHorizon")->isEnabled());
  }

  void theSweepWritesTheCommandLinesFiles_data() {
    QTest::addColumn<QString>("name");       // the file, with a counter for frames
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("overlay");    // as --overlay takes it; empty for none
    QTest::addColumn<int>("projection");     // index in kProjections
    // The last column is an index into kProjections, so each row both sets the window's projection
    // and picks the one passed to the command line.
    QTest::newRow("animation, every part, stereographic") << "sweep.gif" << false << "" << "all" << 2;
    QTest::newRow("frames, lines with labels and a caption") << "f-%d.png" << true << "auto" << "lines,labels" << 0;
    QTest::newRow("animation of lines, horizon, gnomonic") << "l.gif" << true << "Rising gaze" << "horizon" << 1;
    QTest::newRow("frames, no geometry, equal-area") << "p-%02d.png" << false << "" << "" << 3;
  }
  void theSweepWritesTheCommandLinesFiles() {
    QFETCH(QString, name);
    QFETCH(bool, lines);
    QFETCH(QString, caption);
    QFETCH(QString, overlay);
    QFETCH(int, projection);
    std::string why;
    // An empty overlay means no parts at all. Otherwise the text is parsed the way --overlay takes
    // it, so both sides start from the same bits.
    const unsigned parts = overlay.isEmpty() ? OverlayNone : *ParseOverlayParts(overlay.toStdString(), why);
    QTemporaryDir windowDir, commandDir;
    TFormHarness harness;
    TForm1& form = harness.Create();
    // The window's projection and Show switches are set before the action runs, because the dialog
    // must open with them; that is checked through sweepRequests.
    form.SetProjection(kProjections[projection]);
    for (const TOverlaySwitch& part : OverlaySwitches())
      if (parts & part.part) form.ToggleOverlayPart(part.part);
    // The command line's parameter texts get the same value below, so both renders draw the same
    // geometry.
    harness.Field("Edit3")->setText("20");
    TSweepChoice chosen = ElevationSweep(QDir(windowDir.path()).filePath(name));
    chosen.lines = lines;
    chosen.caption = caption;
    chosen.projection = kProjections[projection];
    chosen.overlay = parts;
    // The harness answers the dialog with this choice instead of showing it, so the frames are
    // written into windowDir.
    harness.sweepAnswers = {chosen};
    form.Action("ExportSweep")->trigger();
    // The message is built only when an error box exists, since indexing an empty list would be
    // invalid.
    QVERIFY2(harness.errorBoxes.empty(), harness.errorBoxes.empty() ? "" : qPrintable(harness.errorBoxes[0].text));
    // The dialog opened with the window's projection and Show switches.
    QCOMPARE(harness.sweepRequests.size(), size_t{1});
    QVERIFY(harness.sweepRequests[0].projection == kProjections[projection]);
    QCOMPARE(harness.sweepRequests[0].overlay, parts);

    TParamTexts texts = DefaultParamTexts();
    texts[2] = "20";
    TPictureLayout layout;
    layout.projection = kProjections[projection];
    // The command line starts from the same parameters and projection but writes into commandDir.
    // The sweep, style, caption and overlay switches are then added exactly as the row asks.
    std::string line = RenderCommandLine(texts, QDir(commandDir.path()).filePath(name).toStdString(), PEXOLAR_RENDER_PATH,
                                         layout) +
                       " --sweep elevation-deg=0:60:30";
    if (lines) line += " --style lines";
    if (!caption.isEmpty()) line += " --caption " + ShellQuote(caption.toStdString());
    if (!overlay.isEmpty()) line += " --overlay " + overlay.toStdString();
    const TShellRun render = RunInShell(line);
    QVERIFY2(render.exitCode == 0, render.err.constData());
    const QMap<QString, QByteArray> expected = FilesIn(QDir(commandDir.path()));
    // A counter in the name means one file per frame (three); a plain name means a single
    // animation.
    QCOMPARE(expected.size(), name.contains('%') ? 3 : 1);
    QVERIFY(FilesIn(QDir(windowDir.path())) == expected);
  }

  // A 201-character caption is refused before any frame is written: the error names the --caption
  // option as the command line would, and the folder stays empty.
  void aCaptionTheFramesCannotTakeIsRefusedAndNothingIsWritten() {
    QTemporaryDir dir;
    TFormHarness harness;
    TForm1& form = harness.Create();
    TSweepChoice chosen = ElevationSweep(QDir(dir.path()).filePath("sweep.gif"));
    chosen.caption = QString(201, 'x');
    harness.sweepAnswers = {chosen};
    form.Action("ExportSweep")->trigger();
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QVERIFY2(harness.errorBoxes[0].text.startsWith("--caption:"), qPrintable(harness.errorBoxes[0].text));
    QVERIFY(QDir(dir.path()).isEmpty());
  }
};

}  // namespace pexolar::test

// Registers the class under "sweep_options", so the test program runs it when given that name.
PEXOLAR_WINDOW_TEST(sweep_options, pexolar::test::SweepOptionsTest);
#include "sweep_options_test.moc"
