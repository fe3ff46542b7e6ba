#include "app/window_place.h"

#include <algorithm>

namespace pexolar {

namespace {

constexpr int kGap = 8;  // between the two windows' frames

}  // namespace

QPoint CentredPlace(const QSize& window, const QRect& screen) {
  const int left = std::max(0, (screen.width() - window.width()) / 2);
  const int top = std::max(0, (screen.height() - window.height()) / 2);
  return screen.topLeft() + QPoint(left, top);
}

QRect BesidePlace(const QRect& mainFrame, const QSize& window, const QRect& screen) {
  const QSize size = window.boundedTo(screen.size());
  const int screenEnd = screen.left() + screen.width();  // one past the last column
  int left;
  if (mainFrame.left() + mainFrame.width() + kGap + size.width() <= screenEnd) {
    left = mainFrame.left() + mainFrame.width() + kGap;
  } else if (mainFrame.left() - kGap - size.width() >= screen.left()) {
    left = mainFrame.left() - kGap - size.width();
  } else if (screenEnd - (mainFrame.left() + mainFrame.width()) + kGap >= mainFrame.left() - screen.left()) {
    left = screenEnd - size.width();
  } else {
    left = screen.left();
  }
  const int top = std::clamp(mainFrame.top(), screen.top(), screen.top() + screen.height() - size.height());
  return {QPoint(left, top), size};
}

}  // namespace pexolar
