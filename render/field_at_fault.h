#pragma once
// Which field a pass's error points at, and the rule that field broke, so
// that the window, the page and the command line can take the user there.

#include <exception>

#include "core/draw_params.h"

namespace pexolar {

// The field at fault, or nothing when no one field is: a text that is not
// a number names its field (the first bad one in reading order); a division
// by zero or an invalid operation in forming a slope names the denominator
// of the family that failed.
const TDrawParamField* FieldAtFault(const TParamTexts& texts, const std::exception& error);

// The rule the field at fault broke, in English.
const char* FaultRule(const std::exception& error);

}  // namespace pexolar
