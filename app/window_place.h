#pragma once
// Where the program's windows open.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace pexolar {

// The top-left corner that centres a window of the given size on the
// screen; an edge that would lie before the screen's start lies at it.
QPoint CentredPlace(const QSize& window, const QRect& screen);

// Where a second window (its frame, of the given size) opens by the main
// window's frame, wholly on the screen's free area: beside it on the right
// when there is room, else on the left, else overlapping the main window at
// the edge of the screen where more of it stays free (the right one when
// about as much is free on either side). Level with the main
// window's top where that fits. A window larger than the screen is made as
// large as the screen.
QRect BesidePlace(const QRect& mainFrame, const QSize& window, const QRect& screen);

// Where a second window (its frame, of the given size) opens by the main
// window's frame, wholly on the screen's free area, covering as few of the
// controls (their places on the screen) as it can: beside the main window
// where there is room (as BesidePlace), else at an edge of the screen or of
// the main window, level with its top or at the screen's top or bottom,
// wherever it covers the fewest controls, then the least of the main
// window's width, then as BesidePlace would place it.
QRect LeastCoveringPlace(const QRect& mainFrame, const QSize& window, const QRect& screen,
                         const std::vector<QRect>& controls);

// The client size a window keeps on a screen's free area: its own where it
// fits with its frame's decorations, else in each direction as much as fits.
QSize FittingClientSize(const QSize& client, const QSize& decorations, const QRect& available);

// How much of content of the size whole a scroll area shows where it may be
// at most most: all of it where it fits; else as much as fits, with room
// for a scroll bar (bars: a vertical one's width, a horizontal one's
// height) beside the side that scrolls, where there is room, so that
// scrolling one way never hides a strip the other way too.
QSize ScrollingSize(const QSize& whole, const QSize& most, const QSize& bars);

}  // namespace pexolar
