#pragma once
// The parameter file that a PDF Pexolar wrote carries as its document
// information's Subject, read in one pass over the file's objects: strings
// are read once each, streams passed over, and no string is kept beyond a
// fixed length.

#include <optional>
#include <string>

#include "export/params/byte_source.h"

namespace pexolar {

// The Subject of the document information that the trailer names (the last
// Subject found, when no trailer names one), as UTF-8; nothing when there is
// none. Throws EParamsError naming fileName when that Subject is longer
// than kLongestEmbeddedParams.
std::optional<std::string> ReadPdfParamsText(TByteSource& source, const std::string& fileName);

}  // namespace pexolar
