/*
 * Shows Qt's non-native open dialog in a folder to pick one existing file, with the save dialog's
 * icon provider for the listing, and returns the picked name or nothing.
 */
#include "app/open_dialog.h"

#include <QFileDialog>

#include "app/save_dialog.h"

namespace pexolar {

std::optional<QString> ExecuteOpenFileDialog(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  static TListingIconProvider provider;  // outlives every dialog; it holds no state
  dialog.setIconProvider(&provider);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDirectory(folder);
  // Cancelling, or accepting with no selection, gives nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

}  // namespace pexolar
