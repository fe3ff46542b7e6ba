#pragma once
// Image1: shows the finished picture at its top-left corner, one picture
// pixel per design pixel. It does no pixel work on the picture itself; the
// pointer readout's marker and a highlighted line are painted over it on the
// screen only.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "render/canvas.h"
#include "render/picture_overlay.h"

namespace pexolar {

// The colours of the overlays: a picked line's dots, and the marker of the
// point shown in the plan view.
inline const QColor kHighlightColour(255, 140, 0);
inline const QColor kMarkerColour(0, 160, 255);

// The face the overlay's labels are drawn in, at a size in pixels.
QFont LabelFont(double size);

// Paints the overlay in picture coordinates: curves, rings, then labels.
void PaintPictureOverlay(QPainter& painter, const TPictureOverlay& overlay);

// A copy of the canvas's pixels as an image.
QImage CanvasImage(const TCanvas& canvas);

// The picture as the screen shows it at a device-pixel ratio: at whole
// ratios every picture pixel becomes an exact block; at others each screen
// pixel averages the picture over the area it covers, so that every line
// keeps one weight.
QImage ScreenImage(const QImage& picture, qreal devicePixelRatio);

class TPictureView;

// Paints what the view shows over its picture (the geometry, a picked line's
// dots, the readout's marker) in picture coordinates: the painter's
// transform takes them to wherever the picture is shown, at any scale.
void PaintOverPicture(QPainter& painter, const TPictureView& view);

class TPictureView : public QWidget {
  Q_OBJECT

 public:
  explicit TPictureView(QWidget* parent = nullptr);

  // Replaces the picture on screen; the widget repaints at the next paint.
  void SetPicture(QImage picture);
  const QImage& Picture() const { return picture_; }

  // Called with the picture pixel under the pointer as it moves, and with
  // nothing when it leaves.
  std::function<void(std::optional<QPoint> pixel, QPoint globalPos)> onPointer;
  // Called for the picture's menu, at a global position: a right click, or
  // the Menu key while the picture has the focus.
  std::function<void(QPoint globalPos)> onMenu;
  // Called as a drag with Shift and the left button moves, with the
  // pointer's offset in pixels from where it was pressed; with nothing
  // once the button is let go.
  std::function<void(std::optional<QPoint> offset)> onTurnDrag;

  // A marker around a dot centre (drawing coordinates), or none.
  void SetMarker(std::optional<QPoint> dotCentre);
  const std::optional<QPoint>& Marker() const { return marker_; }
  // Dots drawn in a highlight colour over the picture (dot centres).
  void SetHighlight(std::vector<QPoint> dotCentres);
  const std::vector<QPoint>& Highlight() const { return highlight_; }
  // The geometry drawn over the picture on the screen, or none.
  void SetOverlay(std::shared_ptr<const TPictureOverlay> overlay);
  const TPictureOverlay* Overlay() const { return overlay_.get(); }

 signals:
  // The picture or anything painted over it changed.
  void Changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QImage picture_;
  QImage screen_;  // picture_ prepared for screenRatio_
  qreal screenRatio_ = 0;
  std::optional<QPoint> marker_;
  std::vector<QPoint> highlight_;
  std::shared_ptr<const TPictureOverlay> overlay_;
  std::optional<QPoint> dragStart_;  // where a turning drag was pressed
};

}  // namespace pexolar
