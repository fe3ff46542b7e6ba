#include "app/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <utility>

namespace pexolar {

std::optional<QString> ExecuteFileDialog(QWidget* parent, const TSaveDialogRequest& request) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDirectory(request.folder);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first();
}

QString SaveDialogStartFolder(const QString& initialDir, const QString& picturesDir, const QString& homeDir) {
  // The initial folder is a drive path that no system without drive letters
  // has; it is still taken where such a folder does exist.
  if (!initialDir.isEmpty() && QDir(initialDir).exists()) return initialDir;
  if (!picturesDir.isEmpty() && QDir(picturesDir).exists()) return picturesDir;
  return homeDir;
}

TSaveDialog::TSaveDialog(TSaveDialogExecutor executor) : executor_(std::move(executor)) {}

bool TSaveDialog::Execute(QWidget* parent) {
  const TSaveDialogRequest request{
      SaveDialogStartFolder(InitialDir, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                            QDir::homePath()),
      FileName};
  const std::optional<QString> chosen = executor_(parent, request);
  if (!chosen || chosen->isEmpty()) return false;
  FileName = *chosen;
  return true;
}

}  // namespace pexolar
