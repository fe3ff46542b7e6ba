#pragma once
// The parameter file that an SVG Pexolar wrote carries in its metadata, read
// in one pass over the XML: comments, CDATA sections, processing
// instructions and the document type are passed over, and only the text of
// a <pexolar:params> element inside <metadata> is kept.

#include <optional>
#include <string>

#include "export/params/byte_source.h"

namespace pexolar {

// The text of the first <pexolar:params> element inside a <metadata>
// element, with the five predefined entities and character references
// decoded; nothing when there is none. Throws EParamsError naming fileName
// for an entity the text may not hold, a text longer than
// kLongestEmbeddedParams, or a file that ends inside it.
std::optional<std::string> ReadSvgParamsText(TByteSource& source, const std::string& fileName);

}  // namespace pexolar
