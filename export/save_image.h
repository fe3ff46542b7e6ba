#pragma once
// Saving the picture as a BMP file.

#include <string>

#include "render/canvas.h"

namespace pexolar {

// Writes the picture as a 24-bit BMP under fileName, whatever its extension,
// through WriteTarget: an existing file is replaced only by a complete new
// one, and links, devices and FIFOs are respected.
// Throws EFCreateError (naming the full file name) when the file cannot be
// created - missing folder, no permission, a read-only file, a folder of that
// name - and EWriteError when a write stores less than asked.
void SaveImage(const TCanvas& canvas, const std::string& fileName);

}  // namespace pexolar
