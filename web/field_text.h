#pragma once
// What the page takes into a field: the texts that parameter files and the
// parameters inside pictures can carry and read back, nothing longer.

#include <string>

namespace pexolar {

// Why the text of the named field (its option name) cannot be taken: too
// long for a parameter file's reader, or not well-formed UTF-8 of characters
// XML allows. Empty when it can.
std::string FieldTextFault(const std::string& option, const std::string& text);

}  // namespace pexolar
