#pragma once
// SaveDialog1: asks for the name to save the picture under. It keeps its
// initial folder and the last confirmed name for the run; the dialog itself
// can be replaced, so that the rest can run without a modal loop.

#include <QAbstractFileIconProvider>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace pexolar {

// What the dialog is opened with.
struct TSaveDialogRequest {
  QString folder;    // the folder it opens in
  QString fileName;  // the name it offers; empty for none
  QStringList nameFilters = {};  // the file types it offers, the first chosen at start; none: no choice
};

// Shows a save dialog and returns the confirmed full name, or nothing when
// it was cancelled or could not be shown.
using TSaveDialogExecutor = std::function<std::optional<QString>(QWidget* parent, const TSaveDialogRequest&)>;

// Icons and type names from what a listing knows without opening a file
// (folder or not, the name's suffix), so that no entry - a FIFO, a device,
// a file under /proc that blocks when read - can make the dialog wait.
class TListingIconProvider : public QAbstractFileIconProvider {
 public:
  QIcon icon(IconType type) const override;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};

// The picture's file types for the save dialog: "All files (*)" first, which
// saves as the name asks (a BMP unless it ends in .png, .svg, .pdf or .gif),
// then one per format.
QStringList PictureNameFilters();

// A name chosen under a file type: a name without an extension takes the
// type's; any other name, and any name under "All files (*)", stays as it is.
QString NameWithFilterExtension(const QString& fileName, const QString& nameFilter);

// The save dialog, ready to run: the request's file types if any, no default
// suffix, no question when the file exists already, and no look into the
// files it lists.
std::unique_ptr<QFileDialog> MakeSaveFileDialog(QWidget* parent, const TSaveDialogRequest& request);

// The name a save dialog of MakeSaveFileDialog was confirmed with, with the
// chosen file type's extension where it needs one; empty for none.
QString ChosenFileName(const QFileDialog& dialog);

// Runs the save dialog of MakeSaveFileDialog.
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
