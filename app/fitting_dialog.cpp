/*
 * Puts the content in a frameless, resizable scroll area above the buttons. It then gives the area
 * a minimum size worked out from the content's size hint and the room left on the parent's screen,
 * or on the primary screen when there is no parent. That room is the screen's free area less the
 * window frame, the layout's margins, its spacing and the button row.
 */
#include "app/fitting_dialog.h"

#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/window_place.h"

namespace pexolar {

void LayOutFitting(QDialog& dialog, QWidget* content, QWidget* buttons) {
  auto* area = new QScrollArea(&dialog);
  area->setObjectName("DialogContent");
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setWidget(content);
  auto* outer = new QVBoxLayout(&dialog);
  outer->addWidget(area, 1);
  outer->addWidget(buttons);

  const QWidget* parent = dialog.parentWidget();
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // With no screen, the layout stays but the area gets no minimum size.
  if (!screen) return;
  // The dialog's frame is not known before it is shown: take the parent's.
  const QSize decorations = parent ? parent->frameGeometry().size() - parent->size() : QSize();
  const QMargins margins = outer->contentsMargins();
  const QSize around(margins.left() + margins.right(),
                     margins.top() + margins.bottom() + outer->spacing() + buttons->sizeHint().height());
  // expandedTo keeps the limit at least 1×1 even when the screen is smaller than everything around
  // the content.
  const QSize most = (screen->availableGeometry().size() - decorations - around).expandedTo(QSize(1, 1));
  const QSize bars(area->verticalScrollBar()->sizeHint().width(), area->horizontalScrollBar()->sizeHint().height());
  area->setMinimumSize(ScrollingSize(content->sizeHint(), most, bars));
}

}  // namespace pexolar
