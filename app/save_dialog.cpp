#include "app/save_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <utility>

#include "export/formats/image_format.h"

namespace pexolar {

QIcon TListingIconProvider::icon(IconType type) const {
  // The style's own icons: the base class asks the desktop's icon theme,
  // which may have none, and the dialog then scales null pixmaps.
  QStyle::StandardPixmap pixmap = QStyle::SP_FileIcon;
  switch (type) {
    case Computer: pixmap = QStyle::SP_ComputerIcon; break;
    case Desktop: pixmap = QStyle::SP_DesktopIcon; break;
    case Trashcan: pixmap = QStyle::SP_TrashIcon; break;
    case Network: pixmap = QStyle::SP_DriveNetIcon; break;
    case Drive: pixmap = QStyle::SP_DriveHDIcon; break;
    case Folder: pixmap = QStyle::SP_DirIcon; break;
    case File: pixmap = QStyle::SP_FileIcon; break;
  }
  return QApplication::style()->standardIcon(pixmap);
}

QIcon TListingIconProvider::icon(const QFileInfo& info) const { return icon(info.isDir() ? Folder : File); }

QString TListingIconProvider::type(const QFileInfo& info) const {
  if (info.isDir()) return QStringLiteral("Folder");
  const QString suffix = info.suffix();
  return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
}

QStringList PictureNameFilters() {
  QStringList filters{"All files (*)"};
  // The formats that carry the parameters first, the plain BMP (the table's
  // first row, the default) last.
  for (size_t i = 1; i <= kImageFormats.size(); ++i) {
    const TImageFormatRow& row = kImageFormats[i % kImageFormats.size()];
    filters << QString("%1 (*.%2)").arg(QString::fromUtf8(row.description), QString::fromUtf8(row.name));
  }
  return filters;
}

QString NameWithFilterExtension(const QString& fileName, const QString& nameFilter) {
  // "PNG image (*.png)" gives "png"; "All files (*)" gives nothing.
  static const QRegularExpression extension(R"(\(\*\.(\w+)\)$)");
  const QRegularExpressionMatch match = extension.match(nameFilter);
  if (!match.hasMatch() || fileName.isEmpty() || QFileInfo(fileName).fileName().contains('.')) return fileName;
  return fileName + '.' + match.captured(1);
}

std::unique_ptr<QFileDialog> MakeSaveFileDialog(QWidget* parent, const TSaveDialogRequest& request) {
  auto dialog = std::make_unique<QFileDialog>(parent);
  // The platform's own dialog may guess types from content; Qt's dialog
  // takes the listing's icons from the provider below.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  static TListingIconProvider provider;  // outlives every dialog; it holds no state
  dialog->setIconProvider(&provider);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setDirectory(request.folder);
  if (!request.nameFilters.isEmpty()) dialog->setNameFilters(request.nameFilters);
  if (!request.fileName.isEmpty()) dialog->selectFile(request.fileName);
  return dialog;
}

QString ChosenFileName(const QFileDialog& dialog) {
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  return NameWithFilterExtension(chosen.first(), dialog.selectedNameFilter());
}

std::optional<QString> ExecuteFileDialog(QWidget* parent, const TSaveDialogRequest& request) {
  const std::unique_ptr<QFileDialog> dialog = MakeSaveFileDialog(parent, request);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  const QString chosen = ChosenFileName(*dialog);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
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
      FileName, PictureNameFilters()};
  const std::optional<QString> chosen = executor_(parent, request);
  if (!chosen || chosen->isEmpty()) return false;
  FileName = *chosen;
  return true;
}

}  // namespace pexolar
