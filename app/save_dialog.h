#pragma once
// SaveDialog1: asks for the name to save the picture under. It keeps its
// initial folder and the last confirmed name for the run; the dialog itself
// can be replaced, so that the rest can run without a modal loop.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace pexolar {

// What the dialog is opened with.
struct TSaveDialogRequest {
  QString folder;    // the folder it opens in
  QString fileName;  // the name it offers; empty for none
};

// Shows a save dialog and returns the confirmed full name, or nothing when
// it was cancelled or could not be shown.
using TSaveDialogExecutor = std::function<std::optional<QString>(QWidget* parent, const TSaveDialogRequest&)>;

// The platform's save dialog: no filter, no default suffix, no question
// when the file exists already.
std::optional<QString> ExecuteFileDialog(QWidget* parent, const TSaveDialogRequest& request);

// The folder the dialog opens in: the initial folder where it exists, else
// the pictures folder where that exists, else the home folder.
QString SaveDialogStartFolder(const QString& initialDir, const QString& picturesDir, const QString& homeDir);

class TSaveDialog {
 public:
  explicit TSaveDialog(TSaveDialogExecutor executor = ExecuteFileDialog);

  QString InitialDir;
  QString FileName;  // empty at start; the last confirmed full name after

  // Shows the dialog; true (with FileName set) when a name was confirmed.
  bool Execute(QWidget* parent);

 private:
  TSaveDialogExecutor executor_;
};

}  // namespace pexolar
