#pragma once
// The elevation scroll bar: a horizontal bar whose thumb keeps the standard
// size whatever its range and page step, and which takes the keyboard focus.

#include <QScrollBar>
#include <QStyle>

namespace pexolar {

// The bar's step for a key: Left and Up towards the start, Right and Down
// towards the end, Page Up and Page Down by a page, Home and End to the
// ends; SliderNoAction for any other key. The large view steps the bar with
// the same keys.
QAbstractSlider::SliderAction ElevationStepForKey(int key);

class TElevationScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit TElevationScrollBar(QWidget* parent = nullptr);

  // Ends a thumb drag or a held arrow or track click at once, without
  // changing the position, as when the mouse button is let go.
  void CancelMouseMode();

  // Where a part of the bar (arrow, track, thumb) lies, in its own pixels.
  QRect SubControlRect(QStyle::SubControl part) const;

 protected:
  void initStyleOption(QStyleOptionSlider* option) const override;
  void keyPressEvent(QKeyEvent* event) override;
  // Draws a focus frame around the bar while it has the focus, which not
  // every style does for a scroll bar.
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace pexolar
