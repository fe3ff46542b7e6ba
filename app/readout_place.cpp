/*
 * Places the readout label by trying four corners around the pointer, pulling each onto the
 * screen, and keeping the best one.
 */
#include "app/readout_place.h"

#include <algorithm>
#include <array>

namespace pexolar {

namespace {

// The label's distance from the pointer, clear of the pointer's own image.
constexpr int kAside = 16, kBelow = 20, kAbove = 8;

// Slides the rectangle without resizing it until it lies on the screen; the max keeps the clamp's
// range valid when the label is larger than the screen, which pins it to the left or top edge.
QRect OnScreen(QRect place, const QRect& screen) {
  place.moveLeft(std::clamp(place.left(), screen.left(), std::max(screen.left(), screen.right() - place.width() + 1)));
  place.moveTop(std::clamp(place.top(), screen.top(), std::max(screen.top(), screen.bottom() - place.height() + 1)));
  return place;
}

}  // namespace

QPoint ReadoutPlace(const QSize& label, const QPoint& pointer, const QRect& screen, const TCrowding& crowding) {
  const int w = label.width(), h = label.height();
  const std::array<QPoint, 4> corners{
      pointer + QPoint(kAside, kBelow),            // below right
      pointer + QPoint(-kAside - w, kBelow),       // below left
      pointer + QPoint(kAside, -kAbove - h),       // above right
      pointer + QPoint(-kAside - w, -kAbove - h),  // above left
  };
  QRect best;
  double bestScore = 0;
  bool bestClear = false;
  for (const QPoint& corner : corners) {
    const QRect place = OnScreen(QRect(corner, label), screen);
    const bool clear = !place.contains(pointer);
    const double score = crowding ? crowding(place) : 0;
    // A place clear of the pointer beats one that covers it; among equally clear places only a
    // strictly lower score wins, so ties keep the earlier corner, and with no crowding every score
    // is 0.
    if (best.isNull() || (clear && !bestClear) || (clear == bestClear && score < bestScore)) {
      best = place, bestScore = score, bestClear = clear;
    }
  }
  return best.topLeft();
}

}  // namespace pexolar
