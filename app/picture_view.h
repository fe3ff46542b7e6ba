#pragma once
// Image1: shows the finished picture unscaled at its top-left corner. It does
// no pixel work of its own; it only paints the image it was last given.

#include <QImage>
#include <QWidget>

#include "render/canvas.h"

namespace pexolar {

// A copy of the canvas's pixels as an image.
QImage CanvasImage(const TCanvas& canvas);

class TPictureView : public QWidget {
 public:
  explicit TPictureView(QWidget* parent = nullptr);

  // Replaces the picture on screen; the widget repaints at the next paint.
  void SetPicture(QImage picture);
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace pexolar
