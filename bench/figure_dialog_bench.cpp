// The figure dialog over heavy parameters: how long the window waits for it
// to open, to close while its preview draws, and for a key typed into its
// caption (the preview draws on a worker meanwhile), and how long a preview
// of a scattered family takes to appear, on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/figure_dialog.h"

namespace pexolar {
namespace {

TParamTexts TextsWith(const std::vector<std::pair<std::string_view, const char*>>& changes) {
  TParamTexts texts = DefaultParamTexts();
  for (const auto& [option, text] : changes)
    for (const TDrawParamField& field : kDrawParamFields)
      if (field.optionName == option) texts[ParamIndex(field)] = text;
  return texts;
}

// A pass of a hundred million lines, whose full figure takes many seconds.
TParamTexts HeavyTexts() { return TextsWith({{"x-interval", "1000000007"}, {"x-number", "100000000"}, {"move-y", "10"}}); }

// A family scattered over the picture: seconds per preview.
TParamTexts ScatteredTexts() {
  return TextsWith({{"x-interval", "1000003"}, {"x-number", "30000000"}, {"move-y", "10"}, {"y-number", "0"}});
}

void FigureDialogOpens(benchmark::State& state) {
  const TParamTexts texts = HeavyTexts();
  for (auto _ : state) {
    std::unique_ptr<QDialog> dialog = MakeFigureDialog(nullptr, TFigureChoice{}, texts);
    state.PauseTiming();
    dialog.reset();  // cancels its preview
    state.ResumeTiming();
  }
}
BENCHMARK(FigureDialogOpens)->Unit(benchmark::kMillisecond);

// Closing the dialog while its preview draws: the drawing is cancelled and
// waited for, in the dots and in the lines style.
void FigureDialogClosesWhilePreviewDraws(benchmark::State& state) {
  const TParamTexts texts = HeavyTexts();
  TFigureChoice choice;
  std::string why;
  if (state.range(0) == 1) ApplyFigureArg(choice.options, {"--style", "lines"}, why);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<QDialog> dialog = MakeFigureDialog(nullptr, choice, texts);
    QTest::qWait(100);  // well into the drawing
    state.ResumeTiming();
    dialog.reset();
  }
}
BENCHMARK(FigureDialogClosesWhilePreviewDraws)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void FigureDialogCaptionKey(benchmark::State& state) {
  const std::unique_ptr<QDialog> dialog = MakeFigureDialog(nullptr, TFigureChoice{}, HeavyTexts());
  auto* caption = dialog->findChild<QLineEdit*>("FigureCaption");
  int typed = 0;
  for (auto _ : state) {
    QTest::keyClick(caption, ++typed % 20 == 0 ? Qt::Key_Backspace : Qt::Key_A);
    QApplication::processEvents();
  }
}
BENCHMARK(FigureDialogCaptionKey)->Unit(benchmark::kMillisecond);

// From a change to the preview on the screen: the pause after typing and the
// whole drawing at preview size.
void FigureDialogScatteredPreviewAppears(benchmark::State& state) {
  const std::unique_ptr<QDialog> dialog = MakeFigureDialog(nullptr, TFigureChoice{}, ScatteredTexts());
  auto* caption = dialog->findChild<QLineEdit*>("FigureCaption");
  auto* preview = dialog->findChild<QLabel*>("FigurePreview");
  int n = 0;
  for (auto _ : state) {
    caption->setText(QString::number(++n));
    const bool shown = QTest::qWaitFor([&] { return !preview->property("drawing").toBool() && !preview->pixmap().isNull() &&
                                 preview->property("shownOptions").toString().contains(QString::number(n)); },
                    120000);
    if (!shown) state.SkipWithError("the preview never appeared");
  }
}
BENCHMARK(FigureDialogScatteredPreviewAppears)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace pexolar
