#pragma once
// "View large": the picture for a projector. It opens filling the screen the
// main window is on and shows what Image1 shows (the ghost, the geometry
// with its labels, the readout's markers), scaled with the picture so that
// it reads from the back of a room, and follows every pass. Picture pixels
// become whole blocks of screen pixels when a whole multiple nearly fills
// the screen; otherwise the picture is smoothly scaled to the largest size
// that fits. A presenter steps the elevation from it with the scroll bar's
// keys (a clicker's Page Up and Page Down among them), and the window's
// commands it is given run with their own keys there.

#include <QImage>
#include <QWidget>

class QAbstractSlider;

namespace pexolar {

class TPictureView;

// How a picture of `picture` pixels fits into `area` screen pixels: how many
// screen pixels one picture pixel takes, and whether that is a whole number.
struct TLargeScale {
  double factor;
  bool whole;
};
TLargeScale LargeScale(QSize area, QSize picture);

class TLargeView : public QWidget {
  Q_OBJECT

 public:
  // Shows what `source` shows and steps `elevation` with the arrow and page
  // keys; the view must outlive neither.
  TLargeView(const TPictureView& source, QAbstractSlider& elevation);

  // Where the picture lies in the window, in the window's own pixels.
  QRectF PictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const TPictureView& source_;
  QAbstractSlider& elevation_;
  QImage scaled_;     // the source picture at the size last painted
  qint64 scaledOf_ = 0;  // the cache key of the picture it was made from
};

}  // namespace pexolar
