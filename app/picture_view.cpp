#include "app/picture_view.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <utility>

namespace pexolar {

namespace {

const QColor kHighlight(255, 140, 0);   // a picked line's dots
const QColor kMarker(0, 160, 255);      // the point shown in the plan view

}  // namespace

QImage CanvasImage(const TCanvas& canvas) {
  const QImage view(canvas.Rgb().data(), canvas.Width(), canvas.Height(), canvas.Width() * 3,
                    QImage::Format_RGB888);
  return view.copy();  // the view borrows the canvas's bytes; keep our own
}

QImage ScreenImage(const QImage& picture, qreal ratio) {
  const int whole = static_cast<int>(std::ceil(ratio - 1e-9));
  QImage blocks = picture.scaled(picture.size() * whole, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (std::fabs(ratio - whole) > 1e-9) {
    const QSize device(static_cast<int>(std::lround(picture.width() * ratio)),
                       static_cast<int>(std::lround(picture.height() * ratio)));
    blocks = blocks.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  blocks.setDevicePixelRatio(ratio);
  return blocks;
}

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);  // the readout follows the pointer without a button held
}

void TPictureView::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  screenRatio_ = 0;
  update();
}

void TPictureView::SetMarker(std::optional<QPoint> dotCentre) {
  if (marker_ == dotCentre) return;
  marker_ = dotCentre;
  update();
}

void TPictureView::SetHighlight(std::vector<QPoint> dotCentres) {
  highlight_ = std::move(dotCentres);
  update();
}

void TPictureView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (picture_.isNull()) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  const qreal ratio = devicePixelRatioF();
  if (ratio != screenRatio_) {
    screen_ = ScreenImage(picture_, ratio);
    screenRatio_ = ratio;
  }
  painter.drawImage(QPoint(0, 0), screen_);

  // Overlays: the screen's only; the picture itself never holds them.
  for (const QPoint& d : highlight_) painter.fillRect(d.x() - 1, d.y() - 1, 2, 2, kHighlight);
  if (marker_) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kMarker, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(*marker_), 6, 6);
  }
}

void TPictureView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  const QPoint p(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
  if (onPointer) {
    if (rect().contains(p)) onPointer(p, event->globalPosition().toPoint());
    else onPointer(std::nullopt, {});
  }
  QWidget::mouseMoveEvent(event);
}

void TPictureView::leaveEvent(QEvent* event) {
  if (onPointer) onPointer(std::nullopt, {});
  QWidget::leaveEvent(event);
}

void TPictureView::contextMenuEvent(QContextMenuEvent* event) {
  if (onMenu) onMenu(event->globalPos());
}

}  // namespace pexolar
