#pragma once
// "View large": the picture in a window of its own that can be made as large
// as a projector's screen. It shows what Image1 shows, overlays included,
// and follows every pass. Picture pixels become whole blocks of screen
// pixels when the window holds the picture at least once; a smaller window
// shows the picture smoothly scaled down.

#include <QImage>
#include <QWidget>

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
  // Shows what `source` shows; the view must not outlive it.
  explicit TLargeView(const TPictureView& source);

  // Where the picture lies in the window, in the window's own pixels.
  QRectF PictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const TPictureView& source_;
  QImage scaled_;     // the source picture at the size last painted
  qint64 scaledOf_ = 0;  // the cache key of the picture it was made from
};

}  // namespace pexolar
