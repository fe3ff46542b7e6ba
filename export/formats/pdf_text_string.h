#pragma once
// Text strings of a PDF's document information.

#include <string>

namespace pexolar {

// A text string as UTF-8: UTF-16BE after a byte-order mark, else taken as it
// is (ASCII).
std::string PdfTextStringToUtf8(const std::string& s);

}  // namespace pexolar
