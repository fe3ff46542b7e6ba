#pragma once
// Help on every parameter field, its captions and the elevation scroll bar:
// the texts their tooltips show, kept together in one table.

#include <QString>

class QWidget;

namespace pexolar {

// The help text for a control of Panel1 by its object name ("Edit4",
// "Label1", "ScrollBar1"); empty for controls without help.
QString ControlHelp(const char* controlName);

// Gives every control of the panel that has help its tooltip.
void ApplyControlHelp(QWidget* panel);

}  // namespace pexolar
