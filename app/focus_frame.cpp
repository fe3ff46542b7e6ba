/*
 * Draws a 2-pixel highlight-coloured rectangle inside a focused widget's edge, using the painter's
 * own state saved and restored around it.
 */
#include "app/focus_frame.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace pexolar {

void DrawFocusFrame(QPainter& painter, const QWidget& widget) {
  if (!widget.hasFocus()) return;
  painter.save();
  // Drops any scale or offset the caller set, so the frame lies on the widget's edge. The 1-pixel
  // inset keeps the whole 2-pixel pen inside the rect.
  painter.resetTransform();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(widget.palette().color(QPalette::Active, QPalette::Highlight), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(widget.rect()).adjusted(1, 1, -1, -1));
  painter.restore();
}

}  // namespace pexolar
