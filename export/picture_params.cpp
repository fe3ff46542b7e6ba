#include "export/picture_params.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "export/gif_file.h"
#include "export/pdf_file.h"
#include "export/png_file.h"
#include "export/program_version.h"
#include "export/svg_file.h"

namespace pexolar {

namespace {

enum class TKind { Png, Gif, Pdf, Svg, Bmp, Other };

TKind KindOf(const std::vector<uint8_t>& bytes) {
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

// The texts of a PNG's chunks keyed by option names.
TParamTexts PngParams(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  TDecodedPng png;
  try {
    png = DecodePng(bytes);
  } catch (const std::runtime_error& e) {
    throw EParamsError(fileName + ": " + e.what());
  }
  TParamTexts texts = DefaultParamTexts();
  bool any = false;
  for (const auto& [key, value] : png.texts) {
    const std::optional<size_t> index = ParamIndexOf(key);
    if (!index) continue;
    try {
      texts[*index] = ParseParamValue(value);
    } catch (const std::invalid_argument& e) {
      throw EParamsError(fileName + ": bad value of \"" + key + "\": " + e.what());
    }
    any = true;
  }
  if (!any) throw EParamsError(fileName + ": the picture holds no Pexolar parameters");
  return texts;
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

std::optional<std::string> FirstGifComment(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  try {
    const TDecodedGif gif = DecodeGif(bytes);
    for (const std::string& comment : gif.comments)
      if (comment.starts_with(std::string("# ") + kProgramName + " ")) return comment;  // a parameter file of ours
  } catch (const std::runtime_error& e) {
    throw EParamsError(fileName + ": " + e.what());
  }
  return std::nullopt;
}

constexpr size_t kLargestFile = 64u << 20;  // far beyond any picture Pexolar writes

std::vector<uint8_t> ReadWholeFile(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EParamsError(fileName + ": cannot be read (" + std::strerror(errno) + ")");
  std::vector<uint8_t> bytes;
  uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw EParamsError(fileName + ": cannot be read (" + std::strerror(error) + ")");
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (bytes.size() > kLargestFile) {
      ::close(fd);
      throw EParamsError(fileName + ": too large for a parameter file or a picture");
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace

bool LooksLikePicture(const std::vector<uint8_t>& bytes) { return KindOf(bytes) != TKind::Other; }

TParamTexts ReadPictureParams(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  switch (KindOf(bytes)) {
    case TKind::Png: return PngParams(bytes, fileName);
    case TKind::Gif: return EmbeddedParams(FirstGifComment(bytes, fileName), fileName);
    case TKind::Pdf: return EmbeddedParams(PdfParamsText(bytes), fileName);
    case TKind::Svg: return EmbeddedParams(SvgParamsText(bytes), fileName);
    case TKind::Bmp: throw EParamsError(fileName + ": a BMP holds no parameters");
    case TKind::Other: break;
  }
  throw EParamsError(fileName + ": not a PNG, SVG, PDF or GIF picture");
}

TParamTexts LoadParams(const std::string& fileName) {
  const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
  if (LooksLikePicture(bytes)) return ReadPictureParams(bytes, fileName);
  return ParseParamFile(std::string(bytes.begin(), bytes.end()), fileName);
}

}  // namespace pexolar
