#pragma once
// The parameters in a PNG's text chunks, read chunk by chunk without
// decoding the picture: only the text chunks named after parameters are
// read, everything else is skipped by its length.

#include <string>

#include "export/byte_source.h"
#include "export/param_file.h"

namespace pexolar {

// The texts of the PNG that source holds from its first byte. Throws
// EParamsError naming fileName for a damaged file, a parameter chunk that is
// damaged, too long or given twice, or a picture without parameters.
TParamTexts ReadPngParams(TByteSource& source, const std::string& fileName);

}  // namespace pexolar
