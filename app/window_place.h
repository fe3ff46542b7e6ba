#pragma once
// Where the main window opens.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace pexolar {

// The top-left corner that centres a window of the given size on the
// screen; an edge that would lie before the screen's start lies at it.
QPoint CentredPlace(const QSize& window, const QRect& screen);

}  // namespace pexolar
