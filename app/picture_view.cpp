#include "app/picture_view.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>
#include <utility>

#include "app/focus_frame.h"

namespace pexolar {

QImage CanvasImage(const TCanvas& canvas) {
  const QImage view(canvas.Rgb().data(), canvas.Width(), canvas.Height(), canvas.Width() * 3,
                    QImage::Format_RGB888);
  return view.copy();  // the view borrows the canvas's bytes; keep our own
}

namespace {

// A channel's sum rounded as std::lround does (halves away from zero) and
// kept to 0..255, without a call per channel: the sums are never negative.
uchar RoundedChannel(double sum) {
  if (!(sum > 0)) return 0;
  if (sum >= 255) return 255;
  auto rounded = static_cast<int>(sum + 0.5);
  if (rounded - 0.5 > sum) --rounded;  // sum + 0.5 itself rounded up
  return static_cast<uchar>(rounded);
}

}  // namespace

QImage ScreenImage(const QImage& picture, qreal ratio) {
  const double whole = std::round(ratio);
  if (std::fabs(ratio - whole) < 1e-9) {
    const int k = std::max(1, static_cast<int>(whole));
    QImage blocks = picture.scaled(picture.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    blocks.setDevicePixelRatio(ratio);
    return blocks;
  }
  // Every screen pixel takes the picture's colour averaged over the area it
  // covers: each picture pixel then gives the same amount of ink wherever it
  // falls, so lines keep one weight instead of alternating widths.
  const QImage source = picture.convertToFormat(QImage::Format_RGB888);
  const int w = source.width(), h = source.height();
  const int ow = static_cast<int>(std::lround(w * ratio)), oh = static_cast<int>(std::lround(h * ratio));
  struct TTap {
    int from;
    double weight;
  };
  auto taps = [ratio](int outCount, int inCount) {
    std::vector<std::vector<TTap>> all(static_cast<size_t>(outCount));
    for (int o = 0; o < outCount; ++o) {
      const double a = o / ratio, b = std::min<double>(inCount, (o + 1) / ratio);
      for (int s = static_cast<int>(std::floor(a)); s < b && s < inCount; ++s) {
        const double weight = std::min<double>(b, s + 1) - std::max<double>(a, s);
        if (weight > 0) all[static_cast<size_t>(o)].push_back({s, weight / (b - a)});
      }
    }
    return all;
  };
  const auto across = taps(ow, w), down = taps(oh, h);
  std::vector<double> rows(static_cast<size_t>(ow) * h * 3);  // resampled across, full height
  for (int y = 0; y < h; ++y) {
    const uchar* line = source.constScanLine(y);
    for (int x = 0; x < ow; ++x)
      for (const TTap& t : across[static_cast<size_t>(x)])
        for (int c = 0; c < 3; ++c) rows[(static_cast<size_t>(y) * ow + x) * 3 + c] += t.weight * line[t.from * 3 + c];
  }
  QImage out(ow, oh, QImage::Format_RGB888);
  const size_t rowLength = static_cast<size_t>(ow) * 3;
  std::vector<double> sum(rowLength);
  for (int y = 0; y < oh; ++y) {
    // Whole rows at a time, each tap in turn: the same sums in the same
    // order as pixel by pixel, in runs the compiler can vectorise.
    std::fill(sum.begin(), sum.end(), 0.0);
    for (const TTap& t : down[static_cast<size_t>(y)]) {
      const double* from = rows.data() + static_cast<size_t>(t.from) * rowLength;
      for (size_t i = 0; i < rowLength; ++i) sum[i] += t.weight * from[i];
    }
    uchar* line = out.scanLine(y);
    for (size_t i = 0; i < rowLength; ++i) line[i] = RoundedChannel(sum[i]);
  }
  out.setDevicePixelRatio(ratio);
  return out;
}

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);  // the readout follows the pointer without a button held
  // A click gives it the focus, so that the Menu key opens its menu; Tab
  // passes it by.
  setFocusPolicy(Qt::ClickFocus);
}

void TPictureView::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  screenRatio_ = 0;
  update();
  emit Changed();
}

void TPictureView::SetMarker(std::optional<QPoint> dotCentre) {
  if (marker_ == dotCentre) return;
  marker_ = dotCentre;
  update();
  emit Changed();
}

void TPictureView::SetHighlight(std::vector<QPoint> dotCentres) {
  highlight_ = std::move(dotCentres);
  update();
  emit Changed();
}

void TPictureView::SetOverlay(std::shared_ptr<const TPictureOverlay> overlay) {
  overlay_ = std::move(overlay);
  update();
  emit Changed();
}

namespace {

QColor QtColour(TColor c) { return QColor(c.r, c.g, c.b); }

}  // namespace

QFont LabelFont(double size) {
  QFont font(QString::fromLatin1(kLabelFontFamily));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  // The advances of the face's own design, unkerned, as the placement measured them.
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferOutline);
  return font;
}

void PaintPictureOverlay(QPainter& painter, const TPictureOverlay& overlay) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  for (const TOverlayStroke& stroke : overlay.strokes) {
    painter.setPen(QPen(QtColour(stroke.colour), 1));
    for (const TPolyline& piece : stroke.curve) {
      QPolygonF line;
      line.reserve(static_cast<qsizetype>(piece.size()));
      for (const TPicturePoint& p : piece) line << QPointF(p.x, p.y);
      painter.drawPolyline(line);
    }
  }
  for (const TOverlayMark& mark : overlay.marks) {
    painter.setPen(QPen(QtColour(mark.colour), 1.5));
    painter.drawEllipse(QPointF(mark.at.x, mark.at.y), kMarkRadius, kMarkRadius);
  }
  for (const TOverlayLabel& label : overlay.labels) {
    // A size of whole pixels is drawn as it is; any other as a whole size scaled.
    const double whole = std::max(1.0, std::round(label.size));
    painter.setFont(LabelFont(whole));
    painter.setPen(QtColour(label.colour));
    for (const TLabelLine& line : LabelLines(label)) {
      painter.save();
      painter.translate(line.baseline.x, line.baseline.y);
      painter.scale(label.size / whole, label.size / whole);
      painter.drawText(QPointF(0, 0), QString::fromUtf8(line.text.data(), static_cast<qsizetype>(line.text.size())));
      painter.restore();
    }
  }
  painter.restore();
}

void PaintOverPicture(QPainter& painter, const TPictureView& view) {
  if (const TPictureOverlay* overlay = view.Overlay()) PaintPictureOverlay(painter, *overlay);
  for (const QPoint& d : view.Highlight()) painter.fillRect(d.x() - 1, d.y() - 1, 2, 2, kHighlightColour);
  if (const std::optional<QPoint>& marker = view.Marker()) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kMarkerColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(*marker), 6, 6);
    painter.restore();
  }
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
  PaintOverPicture(painter, *this);
  DrawFocusFrame(painter, *this);
}

void TPictureView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) && onTurnDrag) {
    if (dragStart_) onTurnDrag(std::nullopt);  // one whose release never came
    dragStart_ = event->position().toPoint();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void TPictureView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  const QPoint p(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
  // The drag goes on whether Shift is still held or not, until the button
  // is let go; a release a modal box took ends it at the next move.
  if (dragStart_ && !(event->buttons() & Qt::LeftButton)) {
    dragStart_.reset();
    if (onTurnDrag) onTurnDrag(std::nullopt);
  }
  if (dragStart_ && onTurnDrag) onTurnDrag(at.toPoint() - *dragStart_);
  if (onPointer) {
    if (rect().contains(p)) onPointer(p, event->globalPosition().toPoint());
    else onPointer(std::nullopt, {});
  }
  QWidget::mouseMoveEvent(event);
}

void TPictureView::mouseReleaseEvent(QMouseEvent* event) {
  if (dragStart_ && event->button() == Qt::LeftButton) {
    dragStart_.reset();
    if (onTurnDrag) onTurnDrag(std::nullopt);
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void TPictureView::leaveEvent(QEvent* event) {
  if (onPointer) onPointer(std::nullopt, {});
  QWidget::leaveEvent(event);
}

void TPictureView::contextMenuEvent(QContextMenuEvent* event) {
  // From the keyboard the menu opens near the picture's corner, not at
  // wherever the pointer happens to be.
  if (onMenu) onMenu(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(16, 16)) : event->globalPos());
}

}  // namespace pexolar
