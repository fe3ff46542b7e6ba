#pragma once
// A dialog laid out to fit its screen: its content above its buttons, the
// content in a scroll area that shows it whole where the screen's free area
// has room and scrolls where it has not, the buttons always in view.

class QDialog;
class QWidget;

namespace pexolar {

// Lays out dialog (which has no layout yet) with content and buttons, both
// taken over by it, sized for the free area of its parent's screen.
void LayOutFitting(QDialog& dialog, QWidget* content, QWidget* buttons);

}  // namespace pexolar
