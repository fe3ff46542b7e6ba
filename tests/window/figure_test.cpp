// "Save figure…": the dialog shows a choice and gives it back, previews it,
// and the window writes the file the command line writes for the same
// options; the choice is kept for the next run.

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QAction>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/figure_dialog.h"
#include "app/picture_menu.h"
#include "export/figure_file.h"
#include "export/figure_options.h"
#include "tests/window/form_harness.h"

namespace pexolar::test {

namespace {

TFigureOptions OptionsOf(const std::vector<TFigureArg>& args) {
  TFigureOptions options;
  std::string why;
  for (const TFigureArg& arg : args) ApplyFigureArg(options, arg, why);
  return options;
}

QByteArray ReadBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class FigureTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }  // the kept choice stays out of the user's settings

  void dialogGivesBackTheChoiceItShowsAndPreviewsIt() {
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
    };
    for (const TFigureChoice& choice : choices) {
      const std::unique_ptr<QDialog> dialog = MakeFigureDialog(nullptr, choice, DefaultParamTexts());
      QVERIFY(FigureDialogChoice(*dialog) == choice);
      const auto* preview = dialog->findChild<QLabel*>("FigurePreview");
      QVERIFY(preview);
      QVERIFY(!preview->pixmap().isNull());
    }
  }

  void saveFigureWritesTheCommandLinesBytesAndKeepsTheChoice() {
    QTemporaryDir dir;
    const TFigureChoice choice{TImageFormat::Svg,
                               OptionsOf({{"--style", "lines"}, {"--page", "A4"}, {"--caption", "auto"}}),
                               dir.filePath("figure.svg")};
    TFormHarness harness;
    harness.figureAnswers = {choice, std::nullopt};
    TForm1& form = harness.Create();
    harness.Field("Edit1")->setText("30");
    for (int i = 0; i < 2; ++i) {
      const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
      auto* action = menu->findChild<QAction*>("SaveFigure");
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
    QVERIFY(StoredFigureChoice() == choice);
  }
};

}  // namespace pexolar::test

QTEST_MAIN(pexolar::test::FigureTest)
#include "figure_test.moc"
