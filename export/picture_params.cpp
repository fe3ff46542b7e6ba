#include "export/picture_params.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

#include "export/byte_source.h"
#include "export/image_format.h"
#include "export/param_collector.h"

namespace pexolar {

namespace {

// The format that a file's first bytes say it is, or nothing for a
// parameter file.
const TImageFormatRow* FormatOf(std::span<const uint8_t> head) {
  for (const TImageFormatRow& row : kImageFormats)
    if (row.startsLike(head)) return &row;
  return nullptr;
}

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

[[noreturn]] void Unreadable(const std::string& fileName, int error) {
  throw EParamsError(fileName + ": cannot be read (" + std::strerror(error) + ")");
}

// Closes a descriptor on every way out.
class TOpenFile {
 public:
  explicit TOpenFile(int fd) : fd_(fd) {}
  ~TOpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool LooksLikePicture(const std::vector<uint8_t>& bytes) { return FormatOf(bytes) != nullptr; }

TParamTexts ReadPictureParams(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  const TImageFormatRow* format = FormatOf(bytes);
  if (!format) throw EParamsError(fileName + ": not a PNG, SVG, PDF or GIF picture");
  TByteSource source(bytes);
  return format->readParams(source, fileName);
}

TParamTexts LoadParams(const std::string& fileName, const std::atomic<bool>* stop) {
  // Opening never waits, even for a FIFO without a writer; reading does, a
  // slice at a time, watching stop.
  TOpenFile file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) Unreadable(fileName, errno);
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0) Unreadable(fileName, errno);
  if (S_ISDIR(st.st_mode)) Unreadable(fileName, EISDIR);
  TByteSource source(file.Get(), stop);
  try {
    const TImageFormatRow* format = FormatOf(source.Look(TByteSource::kLookLimit));
    return format ? format->readParams(source, fileName) : ParamFileParams(source, fileName);
  } catch (const EReadFailure& e) {
    Unreadable(fileName, e.Error());
  }
}

}  // namespace pexolar
