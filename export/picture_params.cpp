#include "export/picture_params.h"

#include <span>
#include <string_view>

#include "export/byte_source.h"
#include "export/image_format.h"
#include "export/open_file.h"
#include "export/param_collector.h"

namespace pexolar {

namespace {

// A parameter file: at most kLargestParamFile bytes, not empty, naming at
// least one parameter.
TParamTexts ParamFileParams(TByteSource& source, const std::string& fileName) {
  std::string text(kLargestParamFile + 1, '\0');
  text.resize(source.Read(reinterpret_cast<uint8_t*>(text.data()), text.size()));
  if (text.size() > kLargestParamFile)
    throw EParamsError(fileName + ": too large for a parameter file (over " + std::to_string(kLargestParamFile) + " bytes)");
  if (text.find_first_not_of(" \t\r\n") == std::string::npos || text == "\xEF\xBB\xBF")
    throw EParamsError(fileName + ": is empty");
  if (std::optional<TParamTexts> texts = ParseParamFileNamingOne(text, fileName)) return *texts;
  throw EParamsError(fileName + ": names no parameter (only comments and blank lines)");
}

}  // namespace

bool LooksLikePicture(const std::vector<uint8_t>& bytes) { return FormatOfHead(bytes) != nullptr; }

TParamTexts ReadPictureParams(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  const TImageFormatRow* format = FormatOfHead(bytes);
  if (!format) throw EParamsError(fileName + ": not a PNG, SVG, PDF or GIF picture");
  TByteSource source(bytes);
  return format->readParams(source, fileName);
}

TParamTexts LoadParams(const std::string& fileName, const std::atomic<bool>* stop) {
  // Opening never waits, even for a FIFO without a writer; reading does, a
  // slice at a time, watching stop.
  TOpenFile file(fileName);
  TByteSource source(file.Get(), stop);
  try {
    const TImageFormatRow* format = FormatOfHead(source.Look(TByteSource::kLookLimit));
    return format ? format->readParams(source, fileName) : ParamFileParams(source, fileName);
  } catch (const EReadFailure& e) {
    ThrowUnreadable(fileName, e.Error());
  }
}

}  // namespace pexolar
