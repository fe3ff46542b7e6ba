#pragma once
// The parameter file that a GIF Pexolar wrote carries in a comment, read
// block by block without decoding a frame: image data is skipped by its
// sub-block lengths, and reading stops at the first comment of ours.

#include <optional>
#include <string>

#include "export/params/byte_source.h"

namespace pexolar {

// The longest parameter file a picture may carry: 18 of the longest values
// with their names fit many times over.
inline constexpr size_t kLongestEmbeddedParams = 64 << 10;

// The first comment of the GIF that source holds from its first byte that is
// a parameter file of ours, or nothing. Throws EParamsError naming fileName
// for a damaged file or such a comment longer than kLongestEmbeddedParams.
std::optional<std::string> ReadGifParamsText(TByteSource& source, const std::string& fileName);

}  // namespace pexolar
