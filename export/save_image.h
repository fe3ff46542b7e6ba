#pragma once
// Saving the picture in the format its file name asks for.

#include <atomic>
#include <string>

#include "export/formats/picture_info.h"
#include "render/canvas.h"

namespace pexolar {

// Writes the picture under fileName in the format its extension names
// (.png, .svg, .pdf, .gif; a 24-bit BMP for every other name, byte for byte
// the same as ever), with info inside where the format can hold it, through
// WriteTarget: an existing file is replaced only by a complete new
// one, and links, devices and FIFOs are respected.
// Throws EFCreateError (naming the full file name) when the file cannot be
// created - missing folder, no permission, a read-only file, a folder of that
// name - and EWriteError when a write stores less than asked. A FIFO
// without a reader is waited for, watching stop (EPassCancelled once raised).
void SaveImage(const TCanvas& canvas, const std::string& fileName, const TPictureInfo& info,
               const std::atomic<bool>* stop = nullptr);

}  // namespace pexolar
