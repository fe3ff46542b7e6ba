#pragma once
// The figure dialog's preview. It is drawn on a worker at the preview's own
// size a short while after the last change, and every change cancels the
// drawing under way, so that typing never waits for a picture.

#include <QObject>
#include <QTimer>
#include <functional>

#include "app/background_job.h"
#include "app/figure_dialog.h"
#include "export/params/param_file.h"

class QLabel;

namespace pexolar {

// The preview's longer side, in pixels.
inline constexpr int kFigurePreviewSide = 240;

class TFigurePreview : public QObject {
 public:
  // Draws into label (and lives as long as it) the picture of texts as the
  // dialog's choice, read through choice, would make it. While it draws,
  // the label's "drawing" property is true; its "shownOptions" property is
  // the options text of the figure it shows.
  TFigurePreview(QLabel& label, const TParamTexts& texts, std::function<TFigureChoice()> choice);

  // The choice changed: cancels the drawing under way and draws anew once
  // the changes pause.
  void Changed();
  // Starts drawing the choice as it is now, without waiting.
  void DrawNow();

 private:
  QLabel& label_;
  const TParamTexts texts_;
  const std::function<TFigureChoice()> choice_;
  QTimer pause_;
  TBackgroundJob job_;
};

// Options that draw the figure of options at preview size: the same picture,
// kFigurePreviewSide pixels wide (a page: on its longer side), opaque.
TFigureOptions PreviewOptions(const TFigureOptions& options);

}  // namespace pexolar
