#pragma once
// "Export sweep…": asks which parameter to sweep, from, to, step and the file
// to write. The dialog can be replaced, so that the rest runs without a modal
// loop.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace pexolar {

// What the sweep dialog shows and gives back, as the user typed it.
struct TSweepChoice {
  QString param;     // option name, e.g. "elevation-deg"
  QString from;
  QString to;
  QString step;
  QString fileName;  // a name with a frame counter, or one .gif
};

// Shows the sweep dialog filled with a choice; returns the confirmed choice,
// or nothing when it was cancelled.
using TSweepDialogExecutor = std::function<std::optional<TSweepChoice>(QWidget* parent, const TSweepChoice& initial)>;

// The dialog, filled with initial: a list of the 18 option names, three
// fields, a file name with a "…" button that asks for one, OK and Cancel.
std::unique_ptr<QDialog> MakeSweepDialog(QWidget* parent, const TSweepChoice& initial);

// The choice that a dialog of MakeSweepDialog shows now.
TSweepChoice SweepDialogChoice(const QDialog& dialog);

// Runs the dialog of MakeSweepDialog.
std::optional<TSweepChoice> ExecuteSweepDialog(QWidget* parent, const TSweepChoice& initial);

}  // namespace pexolar
