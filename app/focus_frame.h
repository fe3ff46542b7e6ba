#pragma once
// The mark of a control that has the keyboard focus but whose style draws
// none for it (the picture, the plan view, the scroll bar): a frame in the
// highlight colour along its edge, leaving what is inside untouched.

class QPainter;
class QWidget;

namespace pexolar {

// Draws the mark when `widget` has the focus.
void DrawFocusFrame(QPainter& painter, const QWidget& widget);

}  // namespace pexolar
