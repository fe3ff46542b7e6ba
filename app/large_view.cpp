#include "app/large_view.h"

#include <QAbstractSlider>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/elevation_scroll_bar.h"
#include "app/picture_view.h"

namespace pexolar {

namespace {

// A whole multiple is taken when it falls short of the largest fit by at
// most this share: the blocks stay sharp and the margin hardly shows (a
// 1280 x 1024 screen shows 1000 x 1000 in blocks, 1920 x 1080 fills its
// height smoothly).
constexpr double kWholeShortfall = 0.03;

}  // namespace

TLargeScale LargeScale(QSize area, QSize picture) {
  if (picture.isEmpty() || area.isEmpty()) return {1, true};
  const double fit = std::min(static_cast<double>(area.width()) / picture.width(),
                              static_cast<double>(area.height()) / picture.height());
  const double whole = std::floor(fit);
  if (whole >= 1 && whole >= fit * (1 - kWholeShortfall)) return {whole, true};
  return {fit, false};
}

TLargeView::TLargeView(const TPictureView& source, QAbstractSlider& elevation)
    : QWidget(nullptr, Qt::Window), source_(source), elevation_(elevation) {
  setObjectName("LargeView");
  setWindowTitle("Pexolar picture");
  setAttribute(Qt::WA_QuitOnClose, false);  // closing Pexolar's window still ends the program
  setFocusPolicy(Qt::StrongFocus);
  // A dark surround, as a projector's screen around a slide.
  QPalette dark = palette();
  dark.setColor(QPalette::Window, Qt::black);
  setPalette(dark);
  // A right click lists the commands the view was given, with their keys.
  setContextMenuPolicy(Qt::ActionsContextMenu);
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
    // Blocks where the factor is whole; otherwise every screen pixel takes
    // the picture averaged over the area it covers, so lines keep one weight.
    scaled_ = ScreenImage(picture, static_cast<double>(device.width()) / picture.width());
    scaled_.setDevicePixelRatio(ratio);
    scaledOf_ = picture.cacheKey();
  }
  painter.drawImage(place.topLeft(), scaled_);

  // What Image1 paints over its picture, in picture coordinates scaled with
  // it: lines, rings and labels grow with the picture.
  painter.translate(place.topLeft());
  painter.scale(place.width() / picture.width(), place.height() / picture.height());
  PaintOverPicture(painter, source_);
}

void TLargeView::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close) ||
      event->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_W)) {
    close();
  } else if (event->key() == Qt::Key_F11) {
    setWindowState(windowState() ^ Qt::WindowFullScreen);  // a window of its own, or the screen again
  } else if (const QAbstractSlider::SliderAction step = ElevationStepForKey(event->key());
             plain && step != QAbstractSlider::SliderNoAction) {
    // As on the bar itself: the bar moves, and its move draws the picture.
    elevation_.triggerAction(step);
  } else {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace pexolar
