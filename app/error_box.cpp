/*
 * Runs a stop-icon message box in its own event loop until the user dismisses it.
 */
#include "app/error_box.h"

#include <QMessageBox>

namespace pexolar {

void ShowErrorBox(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace pexolar
