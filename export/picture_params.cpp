#include "export/picture_params.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

#include "export/byte_source.h"
#include "export/gif_params_reader.h"
#include "export/param_collector.h"
#include "export/pdf_params_reader.h"
#include "export/png_params_reader.h"
#include "export/svg_params_reader.h"

namespace pexolar {

namespace {

enum class TKind { Png, Gif, Pdf, Svg, Bmp, Other };

// What the first bytes of a file say it is.
TKind KindOf(std::span<const uint8_t> bytes) {
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 8));
  if (head.starts_with("\x89PNG\r\n\x1A\n")) return TKind::Png;
  if (head.starts_with("GIF87a") || head.starts_with("GIF89a")) return TKind::Gif;
  if (head.starts_with("%PDF-")) return TKind::Pdf;
  if (head.starts_with("BM")) return TKind::Bmp;
  // XML starts with "<", perhaps after a byte-order mark and blanks; no
  // parameter file line can.
  size_t pos = head.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (pos < bytes.size() && std::strchr(" \t\r\n", bytes[pos]) && bytes[pos] != 0) ++pos;
  if (pos < bytes.size() && bytes[pos] == '<') return TKind::Svg;
  return TKind::Other;
}

// A parameter file carried inside a picture; it must name at least one parameter.
TParamTexts EmbeddedParams(const std::optional<std::string>& text, const std::string& fileName) {
  if (text) {
    const auto entries = ReadParamEntries(*text, fileName);
    TParamTexts texts = DefaultParamTexts();
    bool any = false;
    for (size_t i = 0; i < texts.size(); ++i) {
      if (!entries[i]) continue;
      texts[i] = *entries[i];
      any = true;
    }
    if (any) return texts;
  }
  throw EParamsError(fileName + ": the picture holds no Pexolar parameters");
}

// The parameters of a picture, its kind known from its first bytes.
TParamTexts PictureParams(TKind kind, TByteSource& source, const std::string& fileName) {
  switch (kind) {
    case TKind::Png: return ReadPngParams(source, fileName);
    case TKind::Gif: return EmbeddedParams(ReadGifParamsText(source, fileName), fileName);
    case TKind::Pdf: return EmbeddedParams(ReadPdfParamsText(source, fileName), fileName);
    case TKind::Svg: return EmbeddedParams(ReadSvgParamsText(source, fileName), fileName);
    case TKind::Bmp: throw EParamsError(fileName + ": a BMP holds no parameters");
    case TKind::Other: break;
  }
  throw EParamsError(fileName + ": not a PNG, SVG, PDF or GIF picture");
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
  const auto entries = ReadParamEntries(text, fileName);
  TParamTexts texts = DefaultParamTexts();
  bool any = false;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!entries[i]) continue;
    texts[i] = *entries[i];
    any = true;
  }
  if (!any) throw EParamsError(fileName + ": names no parameter (only comments and blank lines)");
  return texts;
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

bool LooksLikePicture(const std::vector<uint8_t>& bytes) { return KindOf(bytes) != TKind::Other; }

TParamTexts ReadPictureParams(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  TByteSource source(bytes);
  return PictureParams(KindOf(bytes), source, fileName);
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
    const TKind kind = KindOf(source.Look(TByteSource::kLookLimit));
    if (kind == TKind::Other) return ParamFileParams(source, fileName);
    return PictureParams(kind, source, fileName);
  } catch (const EReadFailure& e) {
    Unreadable(fileName, e.Error());
  }
}

}  // namespace pexolar
