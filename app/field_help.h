#pragma once
// Help on every parameter field, its captions, the elevation scroll bar, the
// buttons and the picture: the texts their tooltips show and screen readers
// read, kept together in one table.

#include <QString>

class QWidget;

namespace pexolar {

// The help text for a control of Panel1 by its object name ("Edit4",
// "Label1", "ScrollBar1"); empty for controls without help.
QString ControlHelp(const char* controlName);

// A control's short name for screen readers ("number of y, first family
// y = ax + b"); empty for controls without help.
QString ControlName(const char* controlName);

// Gives every control of the panel that has help its tooltip.
void ApplyControlHelp(QWidget* panel);

// Gives every field, button, the scroll bar and the picture its accessible
// name and description from the same table, and links each caption to the
// control it labels.
void ApplyControlAccess(QWidget* panel);

}  // namespace pexolar
