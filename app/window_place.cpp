#include "app/window_place.h"

#include <algorithm>

namespace pexolar {

QPoint CentredPlace(const QSize& window, const QRect& screen) {
  const int left = std::max(0, (screen.width() - window.width()) / 2);
  const int top = std::max(0, (screen.height() - window.height()) / 2);
  return screen.topLeft() + QPoint(left, top);
}

}  // namespace pexolar
