#include "export/formats/png_params_reader.h"

#include <zlib.h>

#include <array>
#include <cstring>

#include "export/formats/gif_params_reader.h"
#include "export/params/param_collector.h"

namespace pexolar {

namespace {

constexpr size_t kLongestKeyword = 79;  // PNG's own limit
constexpr size_t kLongestCompressed = 64 << 10;

[[noreturn]] void Damaged(const std::string& fileName, const std::string& why) {
  throw EParamsError(fileName + ": not a readable PNG: " + why);
}

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The zlib stream as text, at most limit + 1 bytes of it (one more than
// allowed tells the caller it is too long); nothing when it is damaged.
std::optional<std::string> Inflated(const std::string& compressed, size_t limit) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  std::string out(limit + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  const size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  if (status == Z_STREAM_END || (z.avail_out == 0 && (status == Z_OK || status == Z_BUF_ERROR))) {
    out.resize(produced);
    return out;
  }
  return std::nullopt;
}

// A parameter chunk's data after its keyword and NUL: its text, or nothing
// when the chunk is damaged. Compressed texts longer than limit come back one
// byte longer than that, for the caller to refuse by length.
std::optional<std::string> ChunkText(const std::string& type, const std::string& rest, size_t limit) {
  if (type == "tEXt") return rest;
  size_t pos = 0;
  bool compressed = true;
  if (type == "iTXt") {
    if (rest.size() < 2) return std::nullopt;
    compressed = rest[0] != 0;
    pos = 2;
    for (int field = 0; field < 2; ++field) {  // language tag, translated keyword
      pos = rest.find('\0', pos);
      if (pos == std::string::npos) return std::nullopt;
      ++pos;
    }
  } else {  // zTXt: the compression method, then the stream
    if (rest.empty() || rest[0] != 0) return std::nullopt;
    pos = 1;
  }
  if (!compressed) return rest.substr(pos);
  if (rest[type == "iTXt" ? 1 : 0] != 0) return std::nullopt;  // only deflate exists
  return Inflated(rest.substr(pos), limit);
}

// The text chunks of a PNG, walked up to IEND without decoding anything
// else: each chunk's keyword is read first, so a chunk nobody asked for is
// skipped by its length, unread.
class TTextChunkWalk {
 public:
  // Reads the signature; throws when there is none.
  TTextChunkWalk(TByteSource& source, const std::string& fileName) : source_(source), fileName_(fileName) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t signature[8];
    if (!source_.ReadExact(signature, 8) || std::memcmp(signature, kSignature, 8) != 0) Damaged(fileName_, "no PNG signature");
  }

  // Moves to the next text chunk whose keyword wanted accepts, with its
  // keyword read; false at IEND.
  template <typename Wanted>
  bool Next(Wanted wanted) {
    for (;;) {
      const size_t got = source_.Read(head_, 8);
      if (got == 0) Damaged(fileName_, "it ends before its IEND chunk");
      if (got < 8) Damaged(fileName_, "it ends inside a chunk");
      ++number_;
      length_ = BigEndian32(head_);
      type_.assign(reinterpret_cast<const char*>(head_ + 4), 4);
      if (length_ > 0x7FFFFFFFu) Damaged(fileName_, "chunk " + std::to_string(number_) + " claims " + std::to_string(length_) + " bytes");
      for (char c : type_)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) Damaged(fileName_, "chunk " + std::to_string(number_) + " has no name");
      if (type_ == "IEND") return false;
      if (type_ != "tEXt" && type_ != "zTXt" && type_ != "iTXt") {
        SkipRest(0);
        continue;
      }
      keyword_.clear();
      bool ended = false;
      while (keyword_.size() < std::min<size_t>(length_, kLongestKeyword + 1)) {
        const int c = source_.Get();
        if (c < 0) Damaged(fileName_, "it ends inside a chunk");
        if (c == 0) {
          ended = true;
          break;
        }
        keyword_.push_back(static_cast<char>(c));
      }
      if (ended && wanted(keyword_)) return true;
      SkipRest(keyword_.size() + ended);
    }
  }

  const std::string& Type() const { return type_; }
  const std::string& Keyword() const { return keyword_; }
  int Number() const { return number_; }
  // The bytes of the current chunk after its keyword and NUL.
  size_t RestLength() const { return length_ - keyword_.size() - 1; }

  // The rest of the current chunk, its CRC checked: nothing when it does not match.
  std::optional<std::string> ReadRest() {
    std::string rest(RestLength(), '\0');
    uint8_t crc[4];
    if (!source_.ReadExact(reinterpret_cast<uint8_t*>(rest.data()), rest.size()) || !source_.ReadExact(crc, 4))
      Damaged(fileName_, "it ends inside a chunk");
    uLong sum = crc32(0, head_ + 4, 4);
    sum = crc32(sum, reinterpret_cast<const Bytef*>(keyword_.data()), static_cast<uInt>(keyword_.size()));
    sum = crc32(sum, reinterpret_cast<const Bytef*>(""), 1);  // the keyword's NUL
    sum = crc32(sum, reinterpret_cast<const Bytef*>(rest.data()), static_cast<uInt>(rest.size()));
    if (sum != BigEndian32(crc)) return std::nullopt;
    return rest;
  }

 private:
  void SkipRest(size_t taken) {
    if (!source_.Skip(uint64_t{length_} - taken + 4)) Damaged(fileName_, "it ends inside a chunk");
  }

  TByteSource& source_;
  const std::string& fileName_;
  uint8_t head_[8];
  uint32_t length_ = 0;
  std::string type_, keyword_;
  int number_ = 0;
};

}  // namespace

TParamFile ReadPngParams(TByteSource& source, const std::string& fileName) {
  TTextChunkWalk walk(source, fileName);
  TParamCollector collector;
  const auto isEntry = [](const std::string& keyword) {
    return ParamIndexOf(keyword).has_value() || TParamCollector::IsTurnName(keyword) ||
           TParamCollector::IsFaceNumberName(keyword);
  };
  while (walk.Next(isEntry)) {
    const std::string& keyword = walk.Keyword();
    const TEntryPlace place{fileName + ": text chunk " + std::to_string(walk.Number()) + ": ", "in chunk " + std::to_string(walk.Number())};
    const size_t limit = walk.Type() == "tEXt" ? kLongestValueText : kLongestCompressed;
    if (walk.RestLength() > limit) collector.RefuseTooLong(keyword, walk.RestLength(), place);  // unread
    const std::optional<std::string> rest = walk.ReadRest();
    const std::optional<std::string> value = rest ? ChunkText(walk.Type(), *rest, kLongestValueText) : std::nullopt;
    if (!value) throw EParamsError(place.prefix + "the chunk of \"" + keyword + "\" is damaged");
    if (value->size() > kLongestValueText) collector.RefuseTooLong(keyword, kLongestValueText, place, true);
    collector.Add(keyword, *value, place);
  }
  if (!collector.Any() && !collector.AnyTurn() && !collector.AnyWall()) throw EParamsError(fileName + ": the picture holds no Pexolar parameters");
  return {collector.Texts(), collector.Turn(), collector.Walls()};
}

std::optional<std::string> ReadPngFigureText(TByteSource& source, const std::string& fileName) {
  TTextChunkWalk walk(source, fileName);
  if (!walk.Next([](const std::string& keyword) { return keyword == kFigureKeyword; })) return std::nullopt;
  const std::string place = fileName + ": text chunk " + std::to_string(walk.Number()) + ": ";
  if (walk.RestLength() > kLongestEmbeddedParams)
    throw EParamsError(place + "the figure options are too long (" + std::to_string(walk.RestLength()) + " bytes)");
  const std::optional<std::string> rest = walk.ReadRest();
  const std::optional<std::string> text = rest ? ChunkText(walk.Type(), *rest, kLongestEmbeddedParams) : std::nullopt;
  if (!text) throw EParamsError(place + "the chunk of the figure options is damaged");
  if (text->size() > kLongestEmbeddedParams) throw EParamsError(place + "the figure options are too long");
  return text;
}

}  // namespace pexolar
