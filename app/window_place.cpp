/*
 * Works out where windows go on a screen rectangle. CentredPlace centres a window. BesidePlace
 * tries right of the main frame, then left, then flush against the screen edge on the roomier
 * side. When that place still overlaps the main frame, LeastCoveringPlace scores more candidates.
 * FittingClientSize and ScrollingSize bound sizes to the space available.
 */
#include "app/window_place.h"

#include <algorithm>
#include <tuple>

namespace pexolar {

namespace {

constexpr int kGap = 8;  // between the two windows' frames

}  // namespace

QPoint CentredPlace(const QSize& window, const QRect& screen) {
  // Clamped at 0 so that a window bigger than the screen starts at its top-left corner.
  const int left = std::max(0, (screen.width() - window.width()) / 2);
  const int top = std::max(0, (screen.height() - window.height()) / 2);
  return screen.topLeft() + QPoint(left, top);
}

QRect BesidePlace(const QRect& mainFrame, const QSize& window, const QRect& screen) {
  // Shrunk to the screen first, so every placement below fits inside it.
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
  // lo never exceeds hi here because size's height is at most the screen's.
  const int top = std::clamp(mainFrame.top(), screen.top(), screen.top() + screen.height() - size.height());
  return {QPoint(left, top), size};
}

QRect LeastCoveringPlace(const QRect& mainFrame, const QSize& window, const QRect& screen,
                         const std::vector<QRect>& controls) {
  const QRect beside = BesidePlace(mainFrame, window, screen);
  if (!beside.intersects(mainFrame)) return beside;
  const QSize size = beside.size();
  const int lastLeft = screen.left() + screen.width() - size.width();
  const int lastTop = screen.top() + screen.height() - size.height();
  const auto onScreen = [&](int left, int top) {
    return QRect(QPoint(std::clamp(left, screen.left(), lastLeft), std::clamp(top, screen.top(), lastTop)), size);
  };
  // BesidePlace's choice first, so that it wins every tie.
  std::vector<QRect> candidates{beside};
  // Four lefts times three tops give twelve more candidates, each pulled onto the screen.
  for (const int left : {lastLeft, screen.left(), mainFrame.left(), mainFrame.left() + mainFrame.width() - size.width()})
    for (const int top : {beside.top(), screen.top(), lastTop}) candidates.push_back(onScreen(left, top));
  const auto cost = [&](const QRect& place) {
    int covered = 0;
    for (const QRect& control : controls) covered += place.intersects(control) ? 1 : 0;
    // Across, not down: level with the main window's top is worth more
    // than a little less of it covered.
    const QRect overlap = place & mainFrame;
    // Tuples compare in order: fewer controls covered wins first, then the narrower overlap with
    // the main frame.
    return std::make_tuple(covered, overlap.width());
  };
  // min_element keeps the first of equal costs, which is why beside goes first.
  return *std::min_element(candidates.begin(), candidates.end(),
                           [&](const QRect& a, const QRect& b) { return cost(a) < cost(b); });
}

QSize FittingClientSize(const QSize& client, const QSize& decorations, const QRect& available) {
  // expandedTo keeps the size at least 1×1 even when the decorations exceed the available space.
  return client.boundedTo((available.size() - decorations).expandedTo(QSize(1, 1)));
}

QSize ScrollingSize(const QSize& whole, const QSize& most, const QSize& bars) {
  QSize shown = whole.boundedTo(most);
  // A cut height brings a vertical bar, so the width grows by the bar's width. Whole 500×900, most
  // 800×600, bars 16×16 gives 516×600.
  if (shown.height() < whole.height()) shown.setWidth(std::min(most.width(), whole.width() + bars.width()));
  if (shown.width() < whole.width()) shown.setHeight(std::min(most.height(), whole.height() + bars.height()));
  return shown;
}

}  // namespace pexolar
