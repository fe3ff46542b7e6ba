#pragma once
// Where the readout label goes: near the pointer, wholly on the screen, and
// on the pointer's side where it hides the least of the picture's lines and
// none of the window's controls.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

namespace pexolar {

// How much of what the user looks at a place of the screen would hide;
// lower is better.
using TCrowding = std::function<double(const QRect& place)>;

// The label's top-left corner: one of the four corners around the pointer,
// moved onto the screen, never over the pointer where any place avoids it,
// the least crowded first and, among equals, below right, below left, above
// right, above left.
QPoint ReadoutPlace(const QSize& label, const QPoint& pointer, const QRect& screen, const TCrowding& crowding);

}  // namespace pexolar
