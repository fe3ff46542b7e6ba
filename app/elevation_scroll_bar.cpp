#include "app/elevation_scroll_bar.h"

#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace pexolar {

TElevationScrollBar::TElevationScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  setFocusPolicy(Qt::StrongFocus);  // Tab reaches it like the fields
}

void TElevationScrollBar::CancelMouseMode() {
  if (QWidget::mouseGrabber() != nullptr) QWidget::mouseGrabber()->releaseMouse();
  // The bar's own release handling drops the pressed part, stops the repeat
  // timer and ends a drag without moving the position; with nothing pressed
  // it does nothing.
  const QPointF at(-1, -1);
  QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  mouseReleaseEvent(&release);
  setSliderDown(false);
}

QRect TElevationScrollBar::SubControlRect(QStyle::SubControl part) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
}

void TElevationScrollBar::initStyleOption(QStyleOptionSlider* option) const {
  QScrollBar::initStyleOption(option);
  // A page step of 0 makes the style draw (and hit-test) its standard thumb
  // instead of one sized to the page step. Stepping still uses pageStep().
  option->pageStep = 0;
}

void TElevationScrollBar::wheelEvent(QWheelEvent* event) {
  // The wheel is not one of the bar's scroll requests.
  event->ignore();
}

}  // namespace pexolar
