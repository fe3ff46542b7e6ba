/*
 * Keeps the figure dialog's preview in step with its choice. Each Changed cancels the job under
 * way and restarts a single-shot timer, so DrawNow runs only once the edits pause. DrawNow reads
 * the choice through the given function. A choice the format refuses shows its message as text and
 * starts no job. Any other choice starts a background job that draws the figure at preview size,
 * and its completion callback shows the picture or the error. The label's "drawing" property is
 * true only between a job's start and its completion, a cancel, or a refused choice.
 */
#include "app/figure_preview.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <memory>

#include "export/figures/figure_file.h"
#include "render/fast_pass.h"
#include "render/picture_overlay.h"

namespace pexolar {

namespace {

// Long enough to cover the gap between two keys of steady typing.
constexpr std::chrono::milliseconds kPause{150};

// Gives the text stored in the label's "shownOptions" property, so the property names the options
// of the figure on show.
QString OptionsText(const TFigureOptions& options) { return QString::fromUtf8(FigureOptionsText(options).c_str()); }

}  // namespace

TFigureOptions PreviewOptions(const TFigureOptions& options) {
  TFigureOptions small = options;
  if (small.page) {
    const auto [w, h] = PageSizeMm(small);
    // Chooses a dpi so that the page's longer side comes to about kFigurePreviewSide pixels, and
    // never below 10. For a 297 mm side: 240 × 25.4 / 297 ≈ 20.5, which becomes 20 dpi. A 700 mm
    // side would give 8.7, raised to 10.
    small.dpi = std::max(10, static_cast<int>(kFigurePreviewSide * 25.4 / std::max(w, h)));
  } else {
    small.size = kFigurePreviewSide;
    // Only the size is left to set the preview's scale.
    small.pxPerDeg.reset();
    // Scales the line width by the preview side over the figure's side, falling back to
    // PictureSize when the options give no side. A width of 6 on a 1200-pixel side becomes 6 × 240
    // / 1200. The max(1, …) keeps the divisor from being zero.
    if (small.lineWidth)
      small.lineWidth = *small.lineWidth * kFigurePreviewSide / std::max(1, RasterSideOf(options).value_or(PictureSize));
  }
  // The preview image is RGB888, which has no alpha, so it is drawn opaque.
  small.transparent = false;
  return small;
}

TFigurePreview::TFigurePreview(QLabel& label, const TParamTexts& texts, std::function<TFigureChoice()> choice)
    : QObject(&label), label_(label), texts_(texts), choice_(std::move(choice)), job_(this) {
  pause_.setSingleShot(true);
  pause_.setInterval(kPause);
  // The timer is single-shot and each Changed restarts it, so steady typing keeps putting the draw
  // off.
  connect(&pause_, &QTimer::timeout, this, [this] { DrawNow(); });
  label_.setProperty("drawing", false);
}

void TFigurePreview::Changed() {
  job_.Cancel();
  label_.setProperty("drawing", false);
  pause_.start();
}

void TFigurePreview::DrawNow() {
  // Stops a pending pause so that a change made just before this call does not draw the same
  // choice a second time.
  pause_.stop();
  const TFigureChoice choice = choice_();
  // Taken before the job starts, so "shownOptions" names the choice that was drawn even if the
  // dialog changes while it draws.
  const QString shown = OptionsText(choice.options);
  if (const std::optional<std::string> problem = FigureFormatProblem(choice.options, choice.format)) {
    job_.Cancel();
    label_.setProperty("drawing", false);
    label_.setPixmap({});
    label_.setText(QString::fromUtf8(problem->c_str()));
    label_.setProperty("shownOptions", shown);
    return;
  }
  // Shared by the worker, which fills it, and the completion callback, which shows it.
  auto image = std::make_shared<QImage>();
  label_.setProperty("drawing", true);
  job_.Start(
      [image, texts = texts_, small = PreviewOptions(choice.options), parts = choice.overlay](TPassControl& control) {
        const TDrawParams params = ConvertParamTexts(texts);
        TPictureInfo info{texts};
        std::optional<TPictureOverlay> overlay;
        if (parts != OverlayNone) {
          const TPictureLayout layout = FigureLayoutOf(small, PictureSize);
          // The labels keep clear of the picture's dots, as in the file.
          TCanvas picture;
          // A fast pass into a separate canvas, only so that the overlay's labels can be placed
          // clear of its dots.
          RunFastDrawingPass(picture, [&] { return params; }, &control, layout);
          overlay = OverlayOverPicture(params, layout, parts, picture);
          // info keeps only a pointer; overlay outlives its use because it stays in scope until
          // FigureCanvas returns.
          if (overlay) info.overlay = &*overlay;
        }
        // The cancel flag lets Changed stop this drawing part-way. The QImage built next only
        // wraps the canvas's bytes, so it is copied before canvas is destroyed.
        const TCanvas canvas = FigureCanvas(params, small, info, true, std::nullopt, &control.cancelRequested);
        *image = QImage(canvas.Rgb().data(), canvas.Width(), canvas.Height(), canvas.Width() * 3, QImage::Format_RGB888).copy();
      },
      [this, image, shown](std::exception_ptr error) {
        label_.setProperty("drawing", false);
        // Set on success and on error alike, so the property always names the last finished
        // drawing.
        label_.setProperty("shownOptions", shown);
        if (!error) return label_.setPixmap(QPixmap::fromImage(*image));
        label_.setPixmap({});
        try {
          // Rethrown only to read the message. Only std::exception messages are shown; any other
          // exception is not caught here.
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          label_.setText(QString::fromUtf8(e.what()));
        }
      });
}

}  // namespace pexolar
