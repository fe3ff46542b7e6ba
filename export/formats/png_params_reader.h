#pragma once
// The parameters in a PNG's text chunks, read chunk by chunk without
// decoding the picture: only the text chunks asked for are read, everything
// else is skipped by its length.

#include <optional>
#include <string>

#include "export/params/byte_source.h"
#include "export/params/param_file.h"

namespace pexolar {

// The texts and turn of the PNG that source holds from its first byte. Throws
// EParamsError naming fileName for a damaged file, a parameter chunk that is
// damaged, too long or given twice, or a picture without parameters.
TParamFile ReadPngParams(TByteSource& source, const std::string& fileName);

// The keyword of the text chunk that holds a figure's options.
inline constexpr const char* kFigureKeyword = "figure";

// The text of the first figure-options chunk of the PNG that source holds
// from its first byte; nothing when there is none. Throws EParamsError naming
// fileName for a damaged file or chunk, or a text longer than
// kLongestEmbeddedParams.
std::optional<std::string> ReadPngFigureText(TByteSource& source, const std::string& fileName);

}  // namespace pexolar
