#pragma once
// The dialog that picks an existing file to read, replaceable like the save
// dialog so that the rest runs without a modal loop.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace pexolar {

// Shows an open dialog in a folder; returns the chosen full name, or nothing
// when it was cancelled.
using TOpenDialogExecutor = std::function<std::optional<QString>(QWidget* parent, const QString& folder)>;

// Qt's own open dialog for one existing file, with the save dialog's listing
// that never looks into the files.
std::optional<QString> ExecuteOpenFileDialog(QWidget* parent, const QString& folder);

}  // namespace pexolar
