// "Export sweep…" over a conditions table: the dialog's choice, the files
// and manifest it writes (those of pexolar-render --conditions), tables it
// refuses before drawing (also beside a turned gaze), and Cancel while the
// frames are written.

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

#include "app/sweep_dialog.h"
#include "core/draw_params.h"
#include "export/params/command_line_text.h"
#include "export/params/param_file.h"
#include "tests/support/child_process.h"
#include "tests/window/form_harness.h"
#include "tests/window/shell_run.h"
#include "tests/window/test_files.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// The field that holds a parameter, by option name.
QLineEdit* FieldOf(const TFormHarness& harness, const std::string& optionName) {
  return harness.Field(kDrawParamFields[*ParamIndexOf(optionName)].control);
}

TParamTexts FieldTextsOf(const TFormHarness& harness) {
  TParamTexts texts;
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = harness.Field(kDrawParamFields[i].control)->text().toStdString();
  return texts;
}

// Every file of a folder but the table, by name, with its bytes.
QMap<QString, QByteArray> FilesBesideTheTable(const QDir& dir) {
  QMap<QString, QByteArray> files;
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (name != "t.csv") files.insert(name, ReadBytes(dir.filePath(name)));
  }
  return files;
}

// The sweep dialog's answer for a table, its names as given.
TSweepChoice TableChoice(const QString& table, const QString& frameNames, const QString& manifest) {
  TSweepChoice choice;
  choice.param = "elevation-deg";
  choice.byTable = true;
  choice.table = table;
  choice.frameNames = frameNames;
  choice.manifest = manifest;
  return choice;
}

void ExportSweep(TForm1& form) { form.Action("ExportSweep")->trigger(); }

// A manifest CSV's frames: each line's row, file and SHA-256 (the names
// here hold no comma).
struct TListedFrame {
  int row;
  QString file;
  QString sha256;
};
// Read while the manifest is written, a line not yet ended is left out.
std::vector<TListedFrame> ListedFrames(const QString& manifest) {
  std::vector<TListedFrame> frames;
  const QList<QByteArray> lines = ReadBytes(manifest).split('\n');
  for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
    const QList<QByteArray> fields = lines[i].split(',');
    if (fields.size() < 3) return {};
    frames.push_back({fields[0].toInt(), QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2])});
  }
  return frames;
}

}  // namespace

class ConditionsTest : public QObject {
  Q_OBJECT

 private slots:
  void theDialogShowsAndGivesBackTheTableChoice() {
    TSweepChoice initial = TableChoice("/data/trials.csv", "/out/stim-{elevation-deg}-{row:04}.png", "/out/m.jsonl");
    initial.fileName = "/out/sweep.gif";
    const std::unique_ptr<QDialog> dialog = MakeSweepDialog(nullptr, initial);
    auto* byTable = dialog->findChild<QRadioButton*>("ByTable");
    auto* oneParameter = dialog->findChild<QRadioButton*>("OneParameter");
    QVERIFY(byTable->isChecked());
    QVERIFY(!oneParameter->isChecked());
    QVERIFY(dialog->findChild<QWidget*>("TablePage")->isEnabled());
    QVERIFY(!dialog->findChild<QWidget*>("OneParameterPage")->isEnabled());
    QVERIFY(SweepDialogChoice(*dialog) == initial);

    // Switching to the one parameter keeps what the table's rows say.
    oneParameter->setChecked(true);
    QVERIFY(!dialog->findChild<QWidget*>("TablePage")->isEnabled());
    QVERIFY(dialog->findChild<QWidget*>("OneParameterPage")->isEnabled());
    TSweepChoice shown = SweepDialogChoice(*dialog);
    QVERIFY(!shown.byTable);
    shown.byTable = true;
    QVERIFY(shown == initial);

    // Typed texts come back as typed, the manifest may be left empty.
    byTable->setChecked(true);
    dialog->findChild<QLineEdit*>("Table")->setText("other.csv");
    dialog->findChild<QLineEdit*>("Manifest")->clear();
    shown = SweepDialogChoice(*dialog);
    QVERIFY(shown.byTable);
    QCOMPARE(shown.table, QString("other.csv"));
    QCOMPARE(shown.frameNames, initial.frameNames);
    QVERIFY(shown.manifest.isEmpty());

    // A choice of the one parameter opens with the table's rows greyed.
    initial.byTable = false;
    const std::unique_ptr<QDialog> plain = MakeSweepDialog(nullptr, initial);
    QVERIFY(plain->findChild<QRadioButton*>("OneParameter")->isChecked());
    QVERIFY(!plain->findChild<QWidget*>("TablePage")->isEnabled());
    QVERIFY(SweepDialogChoice(*plain) == initial);
  }

  void aTableWritesWhatTheCommandLineWritesAndIsOfferedAgain_data() {
    QTest::addColumn<QString>("manifest");
    QTest::addColumn<int>("projection");  // index into kProjections
    QTest::newRow("CSV manifest") << "m.csv" << 0;
    QTest::newRow("JSON lines, another projection") << "m.jsonl" << 2;
  }
  void aTableWritesWhatTheCommandLineWritesAndIsOfferedAgain() {
    QFETCH(QString, manifest);
    QFETCH(int, projection);
    QTemporaryDir dir;
    const QString table = dir.filePath("t.csv");
    // Quoted cells, CRLF, an empty cell (the field's text), and a row whose
    // pass fails: it is in the manifest and the others are written.
    QVERIFY(WriteText(table, "elevation-deg,slant1-slope-den,x-number\r\n30,1,\r\n45,0,4\r\n\"60\",1,\"2\"\r\n"));
    const QString names = dir.filePath("stim-{elevation-deg}-{row:02}.png");
    TFormHarness harness;
    harness.sweepAnswers = {TableChoice(table, names, dir.filePath(manifest)), std::nullopt};
    TForm1& form = harness.Create();
    form.SetProjection(kProjections[projection]);
    harness.sweepAnswers.front()->projection = form.Projection();  // as the dialog opens
    FieldOf(harness, "x-number")->setText("3");
    FieldOf(harness, "slant1-number")->setText("2");  // so that a slope's denominator counts
    harness.ResetCounts();
    ExportSweep(form);

    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QCOMPARE(harness.errorBoxes[0].text,
             QString("row 2 (%1/stim-45-02.png): 0 による浮動小数点数除算.\n"
                     "2 of 3 frames written: %1/stim-30-01.png to %1/stim-60-03.png; 1 row failed.")
                 .arg(dir.path()));
    QCOMPARE(harness.passes, 0);  // the window's picture is not redrawn
    const QMap<QString, QByteArray> fromWindow = FilesBesideTheTable(QDir(dir.path()));
    QCOMPARE(fromWindow.keys(), (QStringList{manifest, "stim-30-01.png", "stim-60-03.png"}));

    // The same table and values on the command line, into the same names.
    for (const QString& name : fromWindow.keys()) QVERIFY(QFile::remove(dir.filePath(name)));
    TPictureLayout layout;
    layout.projection = form.Projection();
    const std::string line = RenderCommandLine(FieldTextsOf(harness), names.toStdString(), PEXOLAR_RENDER_PATH, layout) +
                             " --conditions " + ShellQuote(table.toStdString()) + " --manifest " +
                             ShellQuote(dir.filePath(manifest).toStdString());
    QCOMPARE(RunInShell(line).exitCode, 1);  // a row failed
    QCOMPARE(FilesBesideTheTable(QDir(dir.path())), fromWindow);

    // The first dialog offered the one parameter and a template at home;
    // the next offers the table.
    ExportSweep(form);
    QCOMPARE(harness.sweepRequests.size(), size_t{2});
    QVERIFY(!harness.sweepRequests[0].byTable);
    QCOMPARE(harness.sweepRequests[0].frameNames, QDir(QDir::homePath()).filePath("stim-{row:04}.png"));
    QVERIFY(harness.sweepRequests[0].manifest.isEmpty());
    TSweepChoice offered = TableChoice(table, names, dir.filePath(manifest));
    offered.projection = form.Projection();
    QVERIFY(harness.sweepRequests[1] == offered);
  }

  void aBadTableIsRefusedBeforeAnythingIsWritten_data() {
    QTest::addColumn<QByteArray>("tableText");
    QTest::addColumn<QString>("table");       // in the folder; empty: none named
    QTest::addColumn<QString>("frameNames");  // in the folder
    QTest::addColumn<QString>("manifest");    // in the folder; empty: none
    QTest::addColumn<QString>("moveX");       // the field's text
    QTest::addColumn<QString>("message");     // %1 is the folder
    const QByteArray good = "elevation-deg\n30\n45\n";
    QTest::newRow("an unknown column")
        << QByteArray("elevation-deg,brightness\n30,1\n") << "t.csv" << "s-{row}.png" << "m.csv" << "100"
        << "%1/t.csv: column 2: 'brightness' is not an option a column can give (a parameter such as elevation-deg, "
           "or a figure option such as style)";
    QTest::newRow("a bad value")
        << QByteArray("elevation-deg,x-number\n30,3\n45,three\n") << "t.csv" << "s-{row}.png" << "m.csv" << "100"
        << "%1/t.csv: row 2, column x-number: 'three' is not a whole number in a form the fields take.";
    QTest::newRow("a field's text that the table does not replace")
        << QByteArray("elevation-deg\n30\n") << "t.csv" << "s-{row}.png" << "" << "1e3"
        << "%1/t.csv: row 1, column move-x (from the fields): '1e3' is not a whole number in a form the fields take.";
    QTest::newRow("two rows, one name")
        << QByteArray("elevation-deg\n30\n30\n") << "t.csv" << "s-{elevation-deg}.png" << "m.csv" << "100"
        << "%1/t.csv: the frame of row 2 and the frame of row 1 would both write '%1/s-30.png'; put {row} in the "
           "names to give every row its own.";
    QTest::newRow("a row and the manifest, one name")
        << good << "t.csv" << "m{row}.csv" << "m1.csv" << "100"
        << "%1/t.csv: the frame of row 1 and the manifest would both write '%1/m1.csv'; put {row} in the names to "
           "give every row its own.";
    QTest::newRow("a field no template has")
        << good << "t.csv" << "s-{colour}.png" << "" << "100"
        << "conditions: frame names: {colour} is not a field: write {row} or a parameter's name, such as "
           "{elevation-deg}.";
    QTest::newRow("a manifest of no format") << good << "t.csv" << "s-{row}.png" << "m.txt" << "100"
                                             << "conditions: manifest: '%1/m.txt' names neither a .csv nor a .jsonl file.";
    QTest::newRow("no table named") << good << "" << "s-{row}.png" << "" << "100" << "conditions: name the table to read.";
  }
  void aBadTableIsRefusedBeforeAnythingIsWritten() {
    QFETCH(QByteArray, tableText);
    QFETCH(QString, table);
    QFETCH(QString, frameNames);
    QFETCH(QString, manifest);
    QFETCH(QString, moveX);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(WriteText(dir.filePath("t.csv"), tableText));
    TFormHarness harness;
    harness.sweepAnswers = {TableChoice(table.isEmpty() ? "" : dir.filePath(table), dir.filePath(frameNames),
                                        manifest.isEmpty() ? "" : dir.filePath(manifest))};
    TForm1& form = harness.Create();
    FieldOf(harness, "move-x")->setText(moveX);
    harness.ResetCounts();
    ExportSweep(form);
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QCOMPARE(harness.errorBoxes[0].text, message.replace("%1", dir.path()));
    QCOMPARE(harness.passes, 0);
    QVERIFY(harness.sweepProgressDialogs.empty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.csv"});
  }

  void aTurnedGazeIsRefusedBeforeAnythingIsWritten() {
    // A manifest records no turn: as pexolar-render --conditions beside --yaw-deg.
    QTemporaryDir dir;
    QVERIFY(WriteText(dir.filePath("t.csv"), "elevation-deg\n30\n45\n"));
    TFormHarness harness;
    harness.sweepAnswers = {TableChoice(dir.filePath("t.csv"), dir.filePath("s-{row}.png"), dir.filePath("m.csv"))};
    TForm1& form = harness.Create();
    form.SetGazeTurn({20, 0});
    harness.ResetCounts();
    ExportSweep(form);
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QCOMPARE(harness.errorBoxes[0].text,
             QString("The geometry a table's manifest holds of a turned gaze is not worked out yet; put the gaze "
                     "straight ahead (View…) to draw it."));
    QCOMPARE(harness.passes, 0);
    QVERIFY(harness.sweepProgressDialogs.empty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.csv"});
    QCOMPARE(form.GazeTurn(), (TGazeTurn{20, 0}));
  }

  void cancelKeepsTheWholeFramesWrittenAndAManifestOfExactlyThem() {
    constexpr int kRows = 400;
    QTemporaryDir dir;
    QByteArray tableText = "elevation-deg\n";
    for (int row = 0; row < kRows; ++row) tableText += QByteArray::number(row % 91) + "\n";
    QVERIFY(WriteText(dir.filePath("t.csv"), tableText));
    const QString manifest = dir.filePath("m.csv");
    TFormHarness harness;
    harness.progressDelay = std::chrono::milliseconds(0);
    harness.sweepAnswers = {TableChoice(dir.filePath("t.csv"), dir.filePath("stim-{row:04}.png"), manifest)};
    QString labelAtCancel;
    harness.inSweepProgressDialog = [&](TPassControl& control) {
      // Cancel once a few frames are listed, with many still to come.
      testing_support::WaitFor([&] { return ListedFrames(manifest).size() >= 3; });
      labelAtCancel = harness.sweepProgressLabel();
      control.cancelRequested = true;
    };
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    harness.ResetCounts();
    ExportSweep(form);

    QVERIFY(harness.errorBoxes.empty());
    // Reading the table may be over before its dialog would show.
    for (const TShownProgressDialog& shown : harness.progressDialogs)
      QCOMPARE(shown.label, QString("Checking the conditions table…"));
    QCOMPARE(harness.sweepProgressDialogs.size(), size_t{1});
    QVERIFY(harness.sweepProgressDialogs[0].overForm);
    const QRegularExpression counted(QString("^Drawing frames…\nframe \\d+ of %1$").arg(kRows));
    QVERIFY2(counted.match(harness.sweepProgressDialogs[0].label).hasMatch(), qPrintable(harness.sweepProgressDialogs[0].label));
    QVERIFY2(counted.match(labelAtCancel).hasMatch(), qPrintable(labelAtCancel));

    // Rows 1 to N, each file whole (its hash as listed), and no other file.
    const std::vector<TListedFrame> listed = ListedFrames(manifest);
    QVERIFY(listed.size() >= 3);
    QVERIFY(listed.size() < size_t{kRows});
    QStringList expected{"m.csv", "t.csv"};
    for (size_t i = 0; i < listed.size(); ++i) {
      QCOMPARE(listed[i].row, static_cast<int>(i + 1));
      QCOMPARE(listed[i].file, dir.filePath(QString("stim-%1.png").arg(i + 1, 4, 10, QChar('0'))));
      QCOMPARE(QString(QCryptographicHash::hash(ReadBytes(listed[i].file), QCryptographicHash::Sha256).toHex()),
               listed[i].sha256);
      expected << QFileInfo(listed[i].file).fileName();
    }
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

    // The window takes its handlers again afterwards.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(harness.passes, 1);
  }
};

PEXOLAR_WINDOW_TEST(conditions, ConditionsTest);

}  // namespace pexolar::test

#include "conditions_test.moc"
