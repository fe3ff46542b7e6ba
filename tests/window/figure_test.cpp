// "Save figure…": the dialog shows a choice and gives it back, previews it
// on a worker while it goes on taking keys, and the window writes the file
// the command line writes for the same options, on a worker that Cancel
// stops; the choice is kept for the next run.

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QAction>
#include <QTemporaryDir>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QCheckBox>
#include <QColor>
#include <QLineEdit>
#include <QSpinBox>
#include <string_view>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/figure_dialog.h"
#include "app/figure_preview.h"
#include "app/picture_menu.h"
#include "export/params/command_line_text.h"
#include "export/figures/figure_file.h"
#include "export/params/figure_options.h"
#include "tests/window/form_harness.h"
#include "tests/window/shell_run.h"
#include "tests/window/test_files.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// A scattered family whose figure takes a while to draw even at preview size
// on many cores (two seconds on 15, nine on 2), so that a test sees it
// drawing even on a loaded machine.
TParamTexts ScatteredTexts() {
  TParamTexts texts = DefaultParamTexts();
  const std::pair<const char*, const char*> changes[] = {
      {"x-interval", "1000003"}, {"x-number", "480000000"}, {"move-y", "10"}, {"y-number", "0"}};
  // For each change, every field whose optionName equals the option gets the text at its
  // ParamIndex. A name that matches no field leaves the texts unchanged.
  for (const auto& [option, text] : changes) {
    for (const TDrawParamField& field : kDrawParamFields)
      if (std::string_view(field.optionName) == option) texts[ParamIndex(field)] = text;
  }
  return texts;
}

// Starts from default options with the given projection, then applies each argument in order.
// Whatever reason ApplyFigureArg writes into why is never read, so callers rely on their arguments
// being accepted.
TFigureOptions OptionsOf(const std::vector<TFigureArg>& args, TProjection projection = TProjection::Equidistant) {
  TFigureOptions options;
  options.projection = projection;
  std::string why;
  for (const TFigureArg& arg : args) ApplyFigureArg(options, arg, why);
  return options;
}

}  // namespace

// Each private slot runs as one Qt test. A slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class FigureTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogGivesBackTheChoiceItShowsAndPreviewsIt() {
    // These cover all five formats, sizes, pages, colours, flags, captions, fields of view, four
    // projections and several overlay masks. Each choice must come back unchanged from a dialog
    // opened on it.
    const std::vector<TFigureChoice> choices = {
        {TImageFormat::Svg,
         OptionsOf({{"--style", "lines"}, {"--page", "A4,landscape"}, {"--color", "slant1=#112233"},
                    {"--no-circles", std::nullopt}, {"--caption", "auto"}}),
         "/tmp/figure.svg"},
        {TImageFormat::Png,
         OptionsOf({{"--size", "800"}, {"--color", "mark=#00ff00"}, {"--no-mark", std::nullopt},
                    {"--background", "transparent"}}),
         "figure.png"},
        {TImageFormat::Gif, OptionsOf({{"--page", "A5"}, {"--dpi", "72"}}), "f.gif"},
        {TImageFormat::Bmp, OptionsOf({{"--size", "16000"}}), "large.bmp"},
        {TImageFormat::Pdf, OptionsOf({{"--page", "A4"}, {"--background", "#336699"}}), "grey.pdf"},
        {TImageFormat::Png, OptionsOf({{"--style", "lines"}, {"--size", "500"}}, TProjection::Gnomonic), "shown.png",
         OverlayHorizon | OverlayLabels},
        {TImageFormat::Svg, OptionsOf({}, TProjection::Orthographic), "all.svg", OverlayAll},
        {TImageFormat::Pdf, OptionsOf({{"--style", "lines"}, {"--page", "A3"}, {"--field-of-view", "90"}}), "a3.pdf",
         OverlayAll},
        {TImageFormat::Png, OptionsOf({{"--size", "400"}, {"--field-of-view", "60"}}, TProjection::Gnomonic), "g.png"},
    };
    for (const TFigureChoice& choice : choices) {
      // The unique_ptr owns the dialog, so each iteration's dialog is destroyed before the next
      // one is made.
      const std::unique_ptr<QDialog> dialog = MakeFigureDialog(nullptr, choice, DefaultParamTexts());
      // Reading the choice back before any edit checks that every widget took the value it was
      // given. The comparison uses TFigureChoice's operator==.
      QVERIFY(FigureDialogChoice(*dialog) == choice);
      const auto* preview = dialog->findChild<QLabel*>("FigurePreview");
      QVERIFY(preview);
      // The preview arrives asynchronously, so QTRY keeps spinning the event loop for up to 60 s
      // until a pixmap is set.
      QTRY_VERIFY_WITH_TIMEOUT(!preview->pixmap().isNull(), 60000);
      // Drawn at the preview's size, whatever size the file will have.
      QVERIFY(preview->pixmap().width() <= kFigurePreviewSide);
      // The height is allowed up to twice the side, leaving room for figures taller than they are
      // wide.
      QVERIFY(preview->pixmap().height() <= 2 * kFigurePreviewSide);
    }
  }

  void backgroundColourIsChosenUnlessTransparentAndPreviewed() {
    // With no --background option, the field starts empty and shows white only as its placeholder.
    const TFigureChoice choice{TImageFormat::Png, OptionsOf({{"--size", "300"}}), "figure.png"};
    const TColor chosen{0x33, 0x66, 0x99};
    const std::unique_ptr<QDialog> dialog = MakeFigureDialog(nullptr, choice, DefaultParamTexts());
    auto* background = dialog->findChild<QLineEdit*>("FigureBackground");
    auto* transparent = dialog->findChild<QCheckBox*>("FigureTransparent");
    auto* preview = dialog->findChild<QLabel*>("FigurePreview");
    QVERIFY(background && transparent && preview);
    QVERIFY(background->isEnabled());
    QCOMPARE(background->placeholderText(), QString("#ffffff"));
    // The dialog's choice follows the edit at once, so the next read already carries the colour.
    background->setText("#336699");
    QVERIFY(FigureDialogChoice(*dialog).options.background == chosen);
    // The wait requires a finished preview whose shownOptions names the new colour. An earlier
    // preview drawn on the default white therefore cannot pass.
    QTRY_VERIFY_WITH_TIMEOUT(!preview->property("drawing").toBool() && !preview->pixmap().isNull() &&
                                 preview->property("shownOptions").toString().contains("336699"),
                             60000);
    // The corner pixel is background, so its colour proves the chosen colour reached the drawn
    // preview.
    QCOMPARE(preview->pixmap().toImage().pixelColor(0, 0), QColor(0x33, 0x66, 0x99));
    // Transparent leaves no colour to choose.
    transparent->setChecked(true);
    QVERIFY(!background->isEnabled());
    // With transparency on, the options hold the flag and no background colour, not even the one
    // typed.
    const TFigureOptions options = FigureDialogChoice(*dialog).options;
    QVERIFY(options.transparent);
    QVERIFY(!options.background);
    // Unchecking restores the typed colour, so it survives a round trip through transparent.
    transparent->setChecked(false);
    QVERIFY(background->isEnabled());
    QVERIFY(FigureDialogChoice(*dialog).options.background == chosen);
  }

  void typingNeverWaitsForASlowPreviewWhichEndsShowingTheLastText() {
    // The scattered family at 800 pixels keeps each preview drawing long enough to overlap the
    // typing below.
    const TFigureChoice choice{TImageFormat::Png, OptionsOf({{"--size", "800"}}), "figure.png"};
    const std::unique_ptr<QDialog> dialog = MakeFigureDialog(nullptr, choice, ScatteredTexts());
    auto* preview = dialog->findChild<QLabel*>("FigurePreview");
    auto* caption = dialog->findChild<QLineEdit*>("FigureCaption");
    QVERIFY(preview && caption);
    // The dialog is there before its first preview is.
    QVERIFY(preview->property("drawing").toBool());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // A 5 ms timer counts turns of the event loop. If drawing blocked the GUI thread, ticks would
    // stop rising.
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start();
    QString typed;
    // For each key, the caption must show the key at once, a new preview must start, and at least
    // three ticks must pass while it is still drawing.
    for (const char key : {'a', 'b', 'c'}) {
      QTest::keyClick(caption, key);
      typed += key;
      QCOMPARE(caption->text(), typed);
      // The next preview starts once the typing pauses; the window goes on
      // handling events while it draws.
      QTRY_VERIFY_WITH_TIMEOUT(preview->property("drawing").toBool(), 10000);
      const int before = ticks;
      // Three more ticks need at least 15 ms of a running event loop during the drawing. This
      // shows the window did not wait for the preview.
      QTRY_VERIFY_WITH_TIMEOUT(ticks >= before + 3, 10000);
      // If the preview already ended, the ticks prove nothing about responsiveness. The test then
      // fails with that reason instead of passing by chance.
      QVERIFY2(preview->property("drawing").toBool(), "the preview took less time than the test needs");
    }
    // This is the options text of the final choice, which carries the typed caption "abc". The
    // last preview must show exactly this text, not that of an earlier key.
    const QString last = QString::fromUtf8(FigureOptionsText(FigureDialogChoice(*dialog).options).c_str());
    QVERIFY(last.contains("abc"));
    // Two minutes leaves room for a slow machine to finish the final, still-scattered preview.
    QTRY_VERIFY_WITH_TIMEOUT(!preview->property("drawing").toBool(), 120000);
    QCOMPARE(preview->property("shownOptions").toString(), last);
    QVERIFY(!preview->pixmap().isNull());
    // The finished preview spans the full preview side, not merely something within it.
    QCOMPARE(preview->pixmap().width(), kFigurePreviewSide);
  }

  void cancelDuringTheDrawingWritesNoFileAndSaysNothing() {
    QTemporaryDir dir;
    TFormHarness harness;
    // A zero delay opens the progress dialog as soon as saving starts. The recorder therefore sees
    // it, and cancels, while the figure is still drawing.
    harness.progressDelay = std::chrono::milliseconds(0);
    TForm1& form = harness.Create();
    // Building the form may itself run passes. Clearing the records here leaves only what the save
    // does.
    harness.ResetCounts();
    const TParamTexts texts = ScatteredTexts();
    harness.figureAnswers = {TFigureChoice{TImageFormat::Png, OptionsOf({{"--size", "600"}}), dir.filePath("figure.png")}};
    // The recorded progress dialog requests a cancel at once, while the figure's worker is still
    // running.
    harness.inProgressDialog = [](TPassControl& control) { control.cancelRequested = true; };
    // The scattered texts in the form's fields make the figure slow enough for the cancel to land
    // mid-drawing.
    for (const TDrawParamField& field : kDrawParamFields)
      harness.Field(field.control)->setText(QString::fromStdString(texts[ParamIndex(field)]));
    // The window draws nothing of these texts: only the figure does.
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    MenuAction(*menu, "SaveFigure")->trigger();
    // passes counts only the form's drawing passes, which the harness wraps. Zero shows the figure
    // was not drawn through them.
    QCOMPARE(harness.passes, 0);
    QCOMPARE(harness.progressDialogs.size(), size_t{1});
    QCOMPARE(harness.progressDialogs[0].label, QString("Saving figure…"));
    QVERIFY(harness.progressDialogs[0].busy);  // a figure cannot say how far it is
    QVERIFY(harness.errorBoxes.empty());
    // An empty directory means no partial or temporary file was left behind after the cancel.
    QVERIFY(QDir(dir.path()).isEmpty());
  }

  void saveFigureWritesTheChosenFormat_data() {
    // The format is stored as an int and cast back to TImageFormat in the test.
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("png") << int(TImageFormat::Png) << QStringList{"--size", "300"} << QByteArray("\x89PNG\r\n\x1a\n");
    QTest::newRow("gif") << int(TImageFormat::Gif) << QStringList{"--size", "300"} << QByteArray("GIF89a");
    QTest::newRow("bmp") << int(TImageFormat::Bmp) << QStringList{"--size", "300"} << QByteArray("BM");
    // The vector rows use a style or a page instead of a pixel size, since only the raster rows
    // are decoded for width.
    QTest::newRow("svg") << int(TImageFormat::Svg) << QStringList{"--style", "lines"} << QByteArray("<?xml");
    QTest::newRow("pdf") << int(TImageFormat::Pdf) << QStringList{"--page", "A5"} << QByteArray("%PDF-");
  }
  void saveFigureWritesTheChosenFormat() {
    QFETCH(int, format);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const auto chosen = static_cast<TImageFormat>(format);
    // FormatName supplies the extension, so name and format agree and no renaming applies here.
    const QString name = dir.filePath(QString("figure.") + FormatName(chosen));
    TFormHarness harness;
    // There is one answer for the one dialog the action opens. It carries a single option and its
    // value from the row.
    harness.figureAnswers = {TFigureChoice{chosen, OptionsOf({{args[0].toStdString(), args[1].toStdString()}}), name}};
    TForm1& form = harness.Create();
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    MenuAction(*menu, "SaveFigure")->trigger();
    // On failure, the message is the first error box's text. The ternary avoids indexing an empty
    // vector.
    QVERIFY2(harness.errorBoxes.empty(), harness.errorBoxes.empty() ? "" : qPrintable(harness.errorBoxes[0].text));
    const QByteArray bytes = ReadBytes(name);
    // On failure, the first 16 bytes are printed in hex.
    QVERIFY2(bytes.startsWith(start), bytes.left(16).toHex().constData());
    // Raster files are decoded to check that --size 300 gave an image 300 pixels wide. SVG and PDF
    // have no pixel width to check.
    if (chosen != TImageFormat::Svg && chosen != TImageFormat::Pdf) QCOMPARE(QImage::fromData(bytes).width(), 300);
    // Exactly one file may exist: the chosen one, with nothing beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(name).fileName()});
  }

  // Never a file whose content contradicts its name: in the dialog the
  // format follows a typed extension and the extension a chosen format; a
  // contradicting choice is written under the format's extension, and a
  // kept pairing of that kind opens mended.
  void theFormatAndTheNamesExtensionNeverDisagree() {
    const TFigureChoice initial{TImageFormat::Png, OptionsOf({{"--size", "300"}}), "/tmp/figure.png"};
    const std::unique_ptr<QDialog> dialog = MakeFigureDialog(nullptr, initial, DefaultParamTexts());
    auto* file = dialog->findChild<QLineEdit*>("FigureFile");
    auto* format = dialog->findChild<QComboBox*>("FigureFormat");
    QVERIFY(file && format);
    // Typing a name ending in .pdf switches the format combo to pdf.
    file->setText("/tmp/slide.pdf");
    QCOMPARE(format->currentText(), QString("pdf"));
    // Choosing svg rewrites the extension, so slide.pdf becomes slide.svg.
    format->setCurrentText("svg");
    QCOMPARE(file->text(), QString("/tmp/slide.svg"));
    file->setText("/tmp/notes");  // no extension: the format stays
    QCOMPARE(format->currentText(), QString("svg"));
    QCOMPARE(FigureDialogChoice(*dialog).format, TImageFormat::Svg);

    QTemporaryDir dir;
    TFormHarness harness;
    // The answer pairs svg with a name ending in .pdf. The save must write f.svg with SVG content
    // instead.
    harness.figureAnswers = {TFigureChoice{TImageFormat::Svg, OptionsOf({{"--style", "lines"}}), dir.filePath("f.pdf")}};
    TForm1& form = harness.Create();
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    MenuAction(*menu, "SaveFigure")->trigger();
    QVERIFY(harness.errorBoxes.empty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"f.svg"});
    QVERIFY(ReadBytes(dir.filePath("f.svg")).startsWith("<?xml"));
    // The stored choice keeps the mended name, so the next dialog opens on f.svg.
    QCOMPARE(StoredFigureChoice().fileName, dir.filePath("f.svg"));

    // A pairing kept by an earlier version opens with the name's format.
    StoreFigureChoice(TFigureChoice{TImageFormat::Svg, {}, dir.filePath("old.pdf")});
    // On reading back, the name's extension wins: svg stored with old.pdf comes back as pdf, and
    // the name is left untouched.
    QCOMPARE(StoredFigureChoice().format, TImageFormat::Pdf);
    QCOMPARE(StoredFigureChoice().fileName, dir.filePath("old.pdf"));
  }

  // The field of view opens at full, which crops nothing; a field chosen
  // is the figure's and is not kept for the next one.
  void fieldOfViewOpensAtFullAndIsNotKept() {
    QTemporaryDir dir;
    const TFigureChoice plain{TImageFormat::Png, OptionsOf({{"--size", "300"}}), dir.filePath("f.png")};
    const std::unique_ptr<QDialog> dialog = MakeFigureDialog(nullptr, plain, DefaultParamTexts());
    auto* field = dialog->findChild<QSpinBox*>("FigureFieldOfView");
    QVERIFY(field);
    // The field opens showing "full" and the options hold no fieldDeg. Setting 0 below restores
    // the plain choice, so 0 is that "full" value.
    QCOMPARE(field->text(), QString("full"));
    QVERIFY(!FigureDialogChoice(*dialog).options.fieldDeg);
    field->setValue(75);
    // A value of 75 is the same as passing --field-of-view 75 on top of the size.
    QVERIFY(FigureDialogChoice(*dialog).options == OptionsOf({{"--size", "300"}, {"--field-of-view", "75"}}));
    field->setValue(0);
    QVERIFY(FigureDialogChoice(*dialog) == plain);

    TFigureChoice cropped = plain;
    cropped.options.fieldDeg = 75;
    TFormHarness harness;
    // The first dialog saves the cropped figure. The second is cancelled and is there only to
    // record what it opens with.
    harness.figureAnswers = {cropped, std::nullopt};
    TForm1& form = harness.Create();
    for (int i = 0; i < 2; ++i) {
      const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
      MenuAction(*menu, "SaveFigure")->trigger();
    }
    QVERIFY(harness.errorBoxes.empty());
    // The expected bytes are encoded in-process from the default parameters, since the form's
    // fields are left as they open.
    const std::vector<uint8_t> expected = EncodeFigure(TImageFormat::Png, DefaultDrawParams(), cropped.options,
                                                       TPictureInfo{DefaultParamTexts()});
    QCOMPARE(ReadBytes(cropped.fileName), QByteArray(reinterpret_cast<const char*>(expected.data()),
                                                     static_cast<qsizetype>(expected.size())));
    QCOMPARE(harness.figureRequests.size(), size_t{2});
    // The second dialog opens on plain: the rest of the choice is kept, but the 75 degree field is
    // dropped.
    QVERIFY(harness.figureRequests[1] == plain);
  }

  // A field the projection cannot show is said in the preview and refused
  // on saving, naming the option.
  void aFieldWiderThanTheProjectionShowsIsRefused() {
    QTemporaryDir dir;
    const TFigureChoice choice{TImageFormat::Png, OptionsOf({{"--field-of-view", "120"}}, TProjection::Gnomonic),
                               dir.filePath("f.png")};
    const std::unique_ptr<QDialog> dialog = MakeFigureDialog(nullptr, choice, DefaultParamTexts());
    const auto* preview = dialog->findChild<QLabel*>("FigurePreview");
    // The refusal appears as text in the preview label and names the offending option.
    QTRY_VERIFY_WITH_TIMEOUT(preview->text().contains("--field-of-view"), 60000);
    TFormHarness harness;
    harness.figureAnswers = {choice};
    TForm1& form = harness.Create();
    // The window is given the same gnomonic projection as the choice.
    form.SetProjection(TProjection::Gnomonic);
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    MenuAction(*menu, "SaveFigure")->trigger();
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QVERIFY(harness.errorBoxes[0].text.contains("--field-of-view"));
    // After the refusal, nothing is written under the chosen name.
    QVERIFY(!QFileInfo::exists(choice.fileName));
  }

  // A lesson's room within a field of view, dots and lines with the
  // geometry over them: pexolar-render's bytes for the same preset.
  void aRoomWithinAFieldIsSavedAsPexolarRenderSavesIt_data() {
    QTest::addColumn<QString>("style");
    QTest::newRow("dots") << "dots";
    QTest::newRow("lines") << "lines";
  }
  void aRoomWithinAFieldIsSavedAsPexolarRenderSavesIt() {
    QFETCH(QString, style);
    QTemporaryDir dir;
    TFormHarness harness;
    TForm1& form = harness.Create();
    // The window loads the same lesson that --preset names for the renderer below.
    form.LoadLesson("five-point-grid");
    const TFigureChoice chosen{TImageFormat::Png,
                               OptionsOf({{"--style", style.toStdString()}, {"--size", "400"}, {"--field-of-view", "75"}}),
                               dir.filePath("window.png"), OverlayVanishingPoints | OverlayLabels};
    harness.figureAnswers = {chosen};
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    MenuAction(*menu, "SaveFigure")->trigger();
    QVERIFY2(harness.errorBoxes.empty(), harness.errorBoxes.empty() ? "" : qPrintable(harness.errorBoxes[0].text));
    const QString expected = dir.filePath("cli.png");
    // The renderer runs through the shell with the same preset, style, size, field and overlay.
    // Paths are shell-quoted.
    const TShellRun render = RunInShell(ShellQuote(PEXOLAR_RENDER_PATH) + " --preset five-point-grid --style " +
                                        style.toStdString() + " --size 400 --field-of-view 75" +
                                        " --overlay vanishing-points,labels -o " + ShellQuote(expected.toStdString()));
    QVERIFY2(render.exitCode == 0, render.err.constData());
    // The non-empty check keeps two missing or empty files from comparing equal.
    QVERIFY(!ReadBytes(expected).isEmpty());
    QVERIFY(ReadBytes(dir.filePath("window.png")) == ReadBytes(expected));
  }

  void saveFigureWritesTheCommandLinesBytesAndKeepsTheChoice() {
    QTemporaryDir dir;
    const TFigureChoice choice{TImageFormat::Svg,
                               OptionsOf({{"--style", "lines"}, {"--page", "A4"}, {"--caption", "auto"}}),
                               dir.filePath("figure.svg")};
    TFormHarness harness;
    // The second answer is a cancel, so the second dialog only reveals the choice it opens with.
    harness.figureAnswers = {choice, std::nullopt};
    TForm1& form = harness.Create();
    // Edit1 corresponds to texts[0] below. Both are set to "30", so the window and the expected
    // bytes use the same parameters.
    harness.Field("Edit1")->setText("30");
    for (int i = 0; i < 2; ++i) {
      const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
      auto* action = MenuAction(*menu, "SaveFigure");
      QVERIFY(action);
      action->trigger();
    }
    QVERIFY(harness.errorBoxes.empty());
    TParamTexts texts = DefaultParamTexts();
    texts[0] = "30";
    const std::vector<uint8_t> expected =
        EncodeFigure(TImageFormat::Svg, ConvertParamTexts(texts), choice.options, TPictureInfo{texts});
    QCOMPARE(ReadBytes(choice.fileName), QByteArray(reinterpret_cast<const char*>(expected.data()),
                                                    static_cast<qsizetype>(expected.size())));
    // The second dialog opens with the first one's choice, as the next run's would.
    QCOMPARE(harness.figureRequests.size(), size_t{2});
    QVERIFY(harness.figureRequests[1] == choice);
    // The stored choice, which a new run would read, equals the saved one.
    QVERIFY(StoredFigureChoice() == choice);
  }

  // The geometry shown and the projection open as the window shows them,
  // and the file has pexolar-render's bytes for the same --overlay,
  // --projection and figure options: the plain picture's encoders with the
  // overlay in it, and the figure's. The rows run in one process, each after
  // the others' text: the GIF's unsmoothed labels come before a PNG's
  // caption, which still has the pixels of a process of its own.
  void showAndProjectionOpenAsTheWindowHasThemAndWriteTheCommandLinesBytes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("figureArgs");  // option, value ("" for a flag), ...
    QTest::addColumn<QString>("overlay");         // as --overlay takes it
    QTest::addColumn<int>("projection");          // index in kProjections
    QTest::newRow("plain png, horizon and vanishing points, gnomonic")
        << "f.png" << QStringList{} << "horizon,vanishing-points" << 1;
    QTest::newRow("plain gif, every part, stereographic") << "f.gif" << QStringList{} << "all" << 2;
    QTest::newRow("lines png with labels and a caption, equal-area")
        << "f.png" << QStringList{"--style", "lines", "--size", "300", "--caption", "Horizon and lines"}
        << "lines,labels" << 3;
    QTest::newRow("lines svg on a page, every part, equidistant")
        << "f.svg" << QStringList{"--style", "lines", "--page", "A5", "--caption", "auto"} << "all" << 0;
    QTest::newRow("dots pdf without circles, labels, orthographic")
        << "f.pdf" << QStringList{"--page", "A4", "--no-circles", ""} << "labels,horizon" << 4;
    QTest::newRow("lines pdf on A3 at 90 degrees, every part, equidistant")
        << "f.pdf" << QStringList{"--style", "lines", "--page", "A3", "--field-of-view", "90"} << "all" << 0;
    QTest::newRow("dots png at 60 degrees, labels and lines, stereographic")
        << "f.png" << QStringList{"--size", "700", "--field-of-view", "60"} << "lines,labels" << 2;
    QTest::newRow("lines svg at 45 degrees, vanishing points, gnomonic")
        << "f.svg" << QStringList{"--style", "lines", "--field-of-view", "45"} << "vanishing-points,labels" << 1;
  }
  void showAndProjectionOpenAsTheWindowHasThemAndWriteTheCommandLinesBytes() {
    QFETCH(QString, file);
    QFETCH(QStringList, figureArgs);
    QFETCH(QString, overlay);
    QFETCH(int, projection);
    QTemporaryDir dir;
    std::string why;
    // The overlay text is parsed into a bit mask as --overlay parses it. Text it rejects fails the
    // test.
    const std::optional<unsigned> parts = ParseOverlayParts(overlay.toStdString(), why);
    QVERIFY(parts);
    std::vector<TFigureArg> args;
    // Items are read in option-value pairs; an unpaired last item is dropped. An empty value
    // becomes nullopt, so the option is passed as a flag.
    for (qsizetype i = 0; i + 1 < figureArgs.size(); i += 2)
      args.push_back({figureArgs[i].toStdString(),
                      figureArgs[i + 1].isEmpty() ? std::nullopt : std::optional(figureArgs[i + 1].toStdString())});
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.SetProjection(kProjections[projection]);
    // Each overlay switch whose bit is set in parts is toggled, so the window shows that geometry
    // before the dialog opens.
    for (const TOverlaySwitch& part : OverlaySwitches())
      if (*parts & part.part) form.ToggleOverlayPart(part.part);
    harness.Field("Edit1")->setText("30");
    harness.Field("Edit2")->setText("40");
    const QString fromWindow = dir.filePath("window-" + file);
    // FormatOfExtension is dereferenced without a check, so every row's file must carry an
    // extension it knows.
    const TFigureChoice chosen{*FormatOfExtension(file.toStdString()), OptionsOf(args, kProjections[projection]),
                               fromWindow, *parts};
    harness.figureAnswers = {chosen};
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    MenuAction(*menu, "SaveFigure")->trigger();
    QVERIFY2(harness.errorBoxes.empty(), harness.errorBoxes.empty() ? "" : qPrintable(harness.errorBoxes[0].text));
    QCOMPARE(harness.figureRequests.size(), size_t{1});
    // The dialog was opened with the window's overlay mask and projection, which is what "open as
    // the window has them" means.
    QCOMPARE(harness.figureRequests[0].overlay, *parts);
    QVERIFY(harness.figureRequests[0].options.projection == kProjections[projection]);

    TParamTexts texts = DefaultParamTexts();
    texts[0] = "30";
    texts[1] = "40";
    // The layout carries only the projection, the one thing the command line needs beyond the
    // texts here.
    TPictureLayout layout;
    layout.projection = kProjections[projection];
    const QString fromCommandLine = dir.filePath("command-" + file);
    // The renderer's command line for these texts and this projection is built first. The overlay
    // and every figure option are then appended, with values shell-quoted.
    std::string line = RenderCommandLine(texts, fromCommandLine.toStdString(), PEXOLAR_RENDER_PATH, layout) +
                       " --overlay " + ShellQuote(overlay.toStdString());
    for (const TFigureArg& arg : args) {
      line += " " + arg.option;
      if (arg.value) line += " " + ShellQuote(*arg.value);
    }
    const TShellRun render = RunInShell(line);
    QVERIFY2(render.exitCode == 0, render.err.constData());
    // Both files pass through WithoutCreationDate before comparing, since they were written at
    // different moments.
    const QByteArray expected = WithoutCreationDate(ReadBytes(fromCommandLine));
    QVERIFY(!expected.isEmpty());
    QVERIFY(WithoutCreationDate(ReadBytes(fromWindow)) == expected);
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(figure, pexolar::test::FigureTest);
#include "figure_test.moc"
