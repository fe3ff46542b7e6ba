#pragma once
// "Save figure…": the format, the size or page, the style, the projection,
// the colours, what is shown (the picture's parts and the geometry over it)
// and a caption, with a live preview of the result. The choices are kept
// between runs, but for the projection and the geometry shown, which open
// as the window shows them, and the field of view, which opens at full. The dialog can be replaced, so that the rest runs
// without a modal loop.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "export/params/figure_options.h"
#include "export/formats/image_format.h"
#include "export/params/param_file.h"

class QDialog;
class QWidget;

namespace pexolar {

// What the figure dialog shows and gives back.
struct TFigureChoice {
  TImageFormat format = TImageFormat::Png;
  TFigureOptions options;  // with the projection the figure is drawn in
  QString fileName;        // where the figure is written
  unsigned overlay = 0;    // the geometry drawn over it (TOverlayPart bits), as --overlay

  friend bool operator==(const TFigureChoice&, const TFigureChoice&) = default;
};

// Shows the figure dialog filled with a choice, previewing the picture of
// texts; returns the confirmed choice, or nothing when it was cancelled.
using TFigureDialogExecutor =
    std::function<std::optional<TFigureChoice>(QWidget* parent, const TFigureChoice& initial, const TParamTexts& texts)>;

// The dialog, filled with initial, its preview drawn from texts.
std::unique_ptr<QDialog> MakeFigureDialog(QWidget* parent, const TFigureChoice& initial, const TParamTexts& texts);

// The choice that a dialog of MakeFigureDialog shows now.
TFigureChoice FigureDialogChoice(const QDialog& dialog);

// Runs the dialog of MakeFigureDialog.
std::optional<TFigureChoice> ExecuteFigureDialog(QWidget* parent, const TFigureChoice& initial, const TParamTexts& texts);

// The choice kept from the last run (a PNG of the default look in the home
// folder the first time).
TFigureChoice StoredFigureChoice();
// Keeps a choice for the next run.
void StoreFigureChoice(const TFigureChoice& choice);

}  // namespace pexolar
