#pragma once
// "Export sweep…": asks which parameter to sweep, from, to, step and the file
// to write; or, instead, for a conditions table whose rows are the frames,
// the frames' names and a manifest; and how every frame is drawn: its
// style, projection, caption and the geometry shown over it. The dialog can be replaced, so that the
// rest runs without a modal loop.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "render/picture_layout.h"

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
  // A conditions table instead of the one parameter: a frame per row.
  bool byTable = false;
  QString table{};       // the table's file (CSV)
  QString frameNames{};  // the frames' name template, e.g. stim-{row:04}.png
  QString manifest{};    // the manifest's file (.csv or .jsonl); empty for none
  // How every frame is drawn, as pexolar-render's --style, --caption,
  // --projection and --overlay (one parameter's frames only) say.
  bool lines = false;    // --style lines
  QString caption{};     // empty for none; "auto" names the view and the swept value
  TProjection projection = TProjection::Equidistant;
  unsigned overlay = 0;  // TOverlayPart bits

  friend bool operator==(const TSweepChoice&, const TSweepChoice&) = default;
};

// Shows the sweep dialog filled with a choice; returns the confirmed choice,
// or nothing when it was cancelled.
using TSweepDialogExecutor = std::function<std::optional<TSweepChoice>(QWidget* parent, const TSweepChoice& initial)>;

// The dialog, filled with initial: a choice between one parameter (a list of
// the 18 option names, three fields, a file name with a "…" button that asks
// for one) and a conditions table (its file, the frames' names and the
// manifest's, each with a "…" button), the frames' style, projection,
// caption and geometry shown, OK and Cancel.
std::unique_ptr<QDialog> MakeSweepDialog(QWidget* parent, const TSweepChoice& initial);

// The choice that a dialog of MakeSweepDialog shows now.
TSweepChoice SweepDialogChoice(const QDialog& dialog);

// Runs the dialog of MakeSweepDialog.
std::optional<TSweepChoice> ExecuteSweepDialog(QWidget* parent, const TSweepChoice& initial);

}  // namespace pexolar
