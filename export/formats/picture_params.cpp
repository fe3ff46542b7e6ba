/*
 * Takes parameters back from a file. The first bytes choose a picture format, whose row reads the
 * parameters; anything unrecognised is read as a parameter file of at most kLargestParamFile
 * bytes, which must not be empty and must name a parameter. The picture entries work on bytes
 * already in memory, while LoadParamFile works on a file opened by name.
 */
#include "export/formats/picture_params.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "export/params/byte_source.h"
#include "export/formats/image_format.h"
#include "export/params/open_file.h"
#include "export/params/param_collector.h"

namespace pexolar {

namespace {

// A parameter file: at most kLargestParamFile bytes, not empty, naming at
// least one parameter.
TParamFile ParamFileParams(TByteSource& source, const std::string& fileName) {
  const std::optional<std::string> read = ReadParamFileText(source);
  if (!read)
    throw EParamsError(fileName + ": too large for a parameter file (over " + std::to_string(kLargestParamFile) + " bytes)");
  const std::string& text = *read;
  // Only white space, or nothing but a UTF-8 byte-order mark, counts as empty.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos || text == "\xEF\xBB\xBF")
    throw EParamsError(fileName + ": is empty");
  if (std::optional<TParamFile> file = ReadParamFile(text, fileName)) return *file;
  throw EParamsError(fileName + ": names no parameter (only comments and blank lines)");
}

}  // namespace

std::optional<std::string> ReadParamFileText(TByteSource& source) {
  // In steps, so that a small file costs a small buffer.
  std::string text;
  uint8_t step[16 * 1024];
  // The requests never total more than kLargestParamFile + 1 bytes. A file of exactly the limit
  // ends on a zero read and is returned; one byte more makes the text too large and stops the
  // reading.
  while (text.size() <= kLargestParamFile) {
    const size_t got = source.Read(step, std::min(sizeof step, kLargestParamFile + 1 - text.size()));
    if (got == 0) return text;
    text.append(reinterpret_cast<const char*>(step), got);
  }
  return std::nullopt;
}

bool LooksLikePicture(const std::vector<uint8_t>& bytes) { return FormatOfHead(bytes) != nullptr; }

TParamFile ReadPictureParamFile(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  const TImageFormatRow* format = FormatOfHead(bytes);
  if (!format) throw EParamsError(fileName + ": not a PNG, SVG, PDF or GIF picture");
  TByteSource source(bytes);
  return format->readParams(source, fileName);
}

TParamTexts ReadPictureParams(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  return ReadPictureParamFile(bytes, fileName).texts;
}

TParamTexts LoadParams(const std::string& fileName, const std::atomic<bool>* stop) {
  return LoadParamFile(fileName, stop).texts;
}

TParamFile LoadParamFile(const std::string& fileName, const std::atomic<bool>* stop) {
  // Opening never waits, even for a FIFO without a writer; reading does, a
  // slice at a time, watching stop.
  TOpenFile file(fileName);
  TByteSource source(file.Get(), stop);
  try {
    const TImageFormatRow* format = FormatOfHead(source.Look(TByteSource::kLookLimit));
    // Only EReadFailure is caught; EParamsError from either reader passes through as it is.
    return format ? format->readParams(source, fileName) : ParamFileParams(source, fileName);
  } catch (const EReadFailure& e) {
    ThrowUnreadable(fileName, e.Error());
  }
}

}  // namespace pexolar
