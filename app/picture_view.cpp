#include "app/picture_view.h"

#include <QPainter>
#include <utility>

namespace pexolar {

QImage CanvasImage(const TCanvas& canvas) {
  const QImage view(canvas.Rgb().data(), canvas.Width(), canvas.Height(), canvas.Width() * 3,
                    QImage::Format_RGB888);
  return view.copy();  // the view borrows the canvas's bytes; keep our own
}

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPictureView::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  update();
}

void TPictureView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (picture_.isNull()) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  painter.drawImage(QPoint(0, 0), picture_);
}

}  // namespace pexolar
