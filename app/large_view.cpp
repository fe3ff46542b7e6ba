#include "app/large_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/picture_view.h"

namespace pexolar {

TLargeScale LargeScale(QSize area, QSize picture) {
  if (picture.isEmpty() || area.isEmpty()) return {1, true};
  const double fit = std::min(static_cast<double>(area.width()) / picture.width(),
                              static_cast<double>(area.height()) / picture.height());
  if (fit >= 1) return {std::floor(fit), true};
  return {fit, false};
}

TLargeView::TLargeView(const TPictureView& source) : QWidget(nullptr, Qt::Window), source_(source) {
  setObjectName("LargeView");
  setWindowTitle("Pexolar picture");
  setAttribute(Qt::WA_QuitOnClose, false);  // closing Pexolar's window still ends the program
  setFocusPolicy(Qt::StrongFocus);
  resize(520, 520);
  connect(&source, &TPictureView::Changed, this, qOverload<>(&QWidget::update));
}

QRectF TLargeView::PictureRect() const {
  const QSize picture = source_.Picture().isNull() ? QSize(500, 500) : source_.Picture().size();
  // Whole blocks are counted in device pixels, where the screen draws them.
  const qreal ratio = devicePixelRatioF();
  const TLargeScale scale = LargeScale((QSizeF(size()) * ratio).toSize(), picture);
  const QSizeF shown = QSizeF(picture) * (scale.factor / ratio);
  // Centred, with the corner on a device pixel so that blocks stay whole.
  const double left = std::floor((width() - shown.width()) / 2 * ratio) / ratio;
  const double top = std::floor((height() - shown.height()) / 2 * ratio) / ratio;
  return {QPointF(left, top), shown};
}

void TLargeView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const QImage& picture = source_.Picture();
  if (picture.isNull()) return;
  const QRectF place = PictureRect();
  const qreal ratio = devicePixelRatioF();
  const QSize device = (place.size() * ratio).toSize();
  if (scaled_.size() != device || scaledOf_ != picture.cacheKey()) {
    const bool whole = LargeScale((QSizeF(size()) * ratio).toSize(), picture.size()).whole;
    scaled_ = picture.scaled(device, Qt::IgnoreAspectRatio, whole ? Qt::FastTransformation : Qt::SmoothTransformation);
    scaled_.setDevicePixelRatio(ratio);
    scaledOf_ = picture.cacheKey();
  }
  painter.drawImage(place.topLeft(), scaled_);

  // The overlays of Image1, in picture coordinates.
  painter.translate(place.topLeft());
  painter.scale(place.width() / picture.width(), place.height() / picture.height());
  if (const TPictureOverlay* overlay = source_.Overlay()) PaintPictureOverlay(painter, *overlay);
  for (const QPoint& d : source_.Highlight()) painter.fillRect(d.x() - 1, d.y() - 1, 2, 2, kHighlightColour);
  if (const std::optional<QPoint>& marker = source_.Marker()) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kMarkerColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(*marker), 6, 6);
  }
}

void TLargeView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close) ||
      event->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_W)) {
    close();
  } else if (event->key() == Qt::Key_F11) {
    setWindowState(windowState() ^ Qt::WindowFullScreen);  // for a projector
  } else {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace pexolar
