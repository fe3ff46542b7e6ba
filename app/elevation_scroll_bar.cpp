#include "app/elevation_scroll_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include "app/focus_frame.h"

namespace pexolar {

namespace {

// Some desktop styles make a click in the track jump the thumb there; here a
// track click always moves one page, whatever style the desktop has.
class TPagingStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

QAbstractSlider::SliderAction ElevationStepForKey(int key) {
  // Qt's own mapping differs for a horizontal bar, so each key names its
  // request here.
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      return QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_Right:
    case Qt::Key_Down:
      return QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_PageUp:
      return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown:
      return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_Home:
      return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End:
      return QAbstractSlider::SliderToMaximum;
    default:
      return QAbstractSlider::SliderNoAction;
  }
}

TElevationScrollBar::TElevationScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  setFocusPolicy(Qt::StrongFocus);  // Tab reaches it like the fields
  auto* style = new TPagingStyle;
  style->setParent(this);
  setStyle(style);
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

void TElevationScrollBar::keyPressEvent(QKeyEvent* event) {
  const SliderAction action = ElevationStepForKey(event->key());
  if (action == SliderNoAction) {
    QScrollBar::keyPressEvent(event);
    return;
  }
  triggerAction(action);
  event->accept();
}

void TElevationScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  QPainter painter(this);
  DrawFocusFrame(painter, *this);
}

void TElevationScrollBar::wheelEvent(QWheelEvent* event) {
  // The wheel is not one of the bar's scroll requests.
  event->ignore();
}

}  // namespace pexolar
