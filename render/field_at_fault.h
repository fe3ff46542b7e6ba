#pragma once
// Which field a pass's error points at, so that the window can take the user
// there after the error box and the page can mark it.

#include <exception>

#include "core/draw_params.h"

namespace pexolar {

// The control name of the field at fault ("Edit13"), or nothing when no one
// field is: a text that is not a number names its field; a division by zero
// in forming a slope names the denominator of the family that failed.
const char* FieldAtFault(const TParamTexts& texts, const std::exception& error);

// The rule the field at fault broke, in English.
const char* FaultRule(const std::exception& error);

}  // namespace pexolar
