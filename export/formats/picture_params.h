#pragma once
// Taking parameters back: from a picture that Pexolar wrote, or from a
// parameter file. Every reader holds a fixed amount of memory and takes time
// in proportion to the bytes it reads, whatever a file claims about itself.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/params/byte_source.h"
#include "export/params/param_file.h"

namespace pexolar {

// The largest parameter file read: far beyond 18 lines of the longest values.
inline constexpr size_t kLargestParamFile = 1 << 20;

// The whole text of a parameter file, read from source's first byte, or
// nothing once it holds more than kLargestParamFile bytes (read no further).
std::optional<std::string> ReadParamFileText(TByteSource& source);

// True when the bytes start like a PNG, GIF, PDF, SVG or BMP file rather
// than a parameter file.
bool LooksLikePicture(const std::vector<uint8_t>& bytes);

// The 18 texts recorded in a PNG, SVG, PDF or GIF that Pexolar wrote (of an
// animation, its first frame's), without the turn of the gaze. Throws
// EParamsError naming fileName when the bytes are no such picture, hold no
// parameters, or hold damaged ones.
TParamTexts ReadPictureParams(const std::vector<uint8_t>& bytes, const std::string& fileName);

// The same with the turn the picture records (straight when it records none).
TParamFile ReadPictureParamFile(const std::vector<uint8_t>& bytes, const std::string& fileName);

// The 18 texts of a file, without the turn of the gaze: a picture as
// ReadPictureParams takes it, anything else as a parameter file. Throws EParamsError naming the file when it
// cannot be read, is empty, or gives no valid parameters. A FIFO or device
// is waited for without blocking: stop, when given, is looked at every tenth
// of a second, and once it is raised the load throws EPassCancelled.
TParamTexts LoadParams(const std::string& fileName, const std::atomic<bool>* stop = nullptr);

// The same with the turn the file records (straight when it records none);
// a file that names only a turn is taken too.
TParamFile LoadParamFile(const std::string& fileName, const std::atomic<bool>* stop = nullptr);

}  // namespace pexolar
