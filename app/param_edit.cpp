#include "app/param_edit.h"

#include <QFocusEvent>

namespace pexolar {

void TParamEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // A click places the caret; a return from a popup or from another window
  // keeps the selection the field had. Every other arrival selects all.
  switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
      break;
    default:
      selectAll();
      break;
  }
}

}  // namespace pexolar
