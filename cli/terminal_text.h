#pragma once
// Text that comes from the user, made safe to print on a terminal.

#include <string>

namespace pexolar {

// Shows control characters as escapes ("\x1b", "\n", "\u009b") so that a
// value echoed in a message cannot move the cursor, change colours or set the
// window's title. Other text, Japanese included, is kept as it is.
std::string EscapeControls(const std::string& text);

}  // namespace pexolar
