#pragma once
// Saving the picture as a BMP file, atomically.

#include <string>

#include "render/canvas.h"

namespace pexolar {

// Writes the picture as a 24-bit BMP under fileName, whatever its extension.
// The data goes to a temporary file in the same folder, which replaces the
// target only once it is complete and flushed, so a failed save leaves an
// existing file as it was and no partial file behind.
// Throws EFCreateError (naming the full file name) when the file cannot be
// created - missing folder, no permission, a read-only file, a folder of that
// name - and EWriteError when a write stores less than asked.
void SaveImage(const TCanvas& canvas, const std::string& fileName);

}  // namespace pexolar
