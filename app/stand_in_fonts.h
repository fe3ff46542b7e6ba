#pragma once
// The window was designed with Windows faces that a Linux desktop lacks;
// these are the installed faces of the same kind that stand in for them.

#include <QColor>
#include <QFont>

#include "app/form_layout.h"

namespace pexolar {

// The font for a designed face at a character height in pixels: Impact
// becomes a bold condensed sans, the heavy Japanese gothic a bold Noto CJK
// gothic, Courier New a metric-compatible mono face.
QFont StandInFont(TFontFace face, int pixels);

// The window's own font (MS Sans Serif, 11 pixels); only Panel1 uses it.
QFont FormFont();

// A text colour; WindowText follows the palette of the current style.
QColor TextColor(TTextColor color);

}  // namespace pexolar
