/*
 * Reads the Pexolar parameters out of a PNG by walking its chunks in order, from the signature to
 * IEND, without decoding the picture. Each chunk's length and type are checked first. Chunks that
 * are not text, and text chunks whose keyword names no parameter, are skipped by their length, so
 * at most their keyword bytes are read. A parameter chunk is read whole and checked against its
 * CRC. ChunkText then decodes it, and a TParamCollector gathers its text and refuses over-long
 * ones. Damage to the file's structure throws through Damaged, and so does a file without a single
 * parameter.
 */
#include "export/png_params_reader.h"

#include <zlib.h>

#include <array>
#include <cstring>

#include "export/param_collector.h"

namespace pexolar {

namespace {

// The keyword loop reads at most 80 bytes, room for a 79-byte keyword and its NUL; a chunk with no
// NUL in that span is skipped as naming no parameter.
constexpr size_t kLongestKeyword = 79;  // PNG's own limit
// Caps the data a zTXt or iTXt chunk may store after its keyword; a longer chunk goes to
// RefuseTooLong before any of that data is read.
constexpr size_t kLongestCompressed = 64 << 10;

// Every structural failure ends here, with the file name and the reason in one message;
// [[noreturn]] lets callers use it as the last step of a branch.
[[noreturn]] void Damaged(const std::string& fileName, const std::string& why) {
  throw EParamsError(fileName + ": not a readable PNG: " + why);
}

// Most significant byte first, as PNG stores lengths and CRCs: the bytes 00 00 01 02 give 258.
uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The zlib stream as text, at most limit + 1 bytes of it (one more than
// allowed tells the caller it is too long); nothing when it is damaged.
std::optional<std::string> Inflated(const std::string& compressed, size_t limit) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  // One byte more than the limit, so that a stream longer than allowed fills the buffer exactly
  // and comes back with size limit + 1.
  std::string out(limit + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // A single inflate call over the whole input into the fixed buffer; output never grows past it.
  const int status = inflate(&z, Z_FINISH);
  const size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  // A finished stream is accepted, and so is one stopped because the buffer filled, which only
  // means it is too long; any other status, such as input ending with room left, counts as damage.
  if (status == Z_STREAM_END || (z.avail_out == 0 && (status == Z_OK || status == Z_BUF_ERROR))) {
    out.resize(produced);
    return out;
  }
  return std::nullopt;
}

// A parameter chunk's data after its keyword and NUL: its text, or nothing
// when the chunk is damaged. Texts longer than kLongestValueText come back one
// byte longer than that, for the collector to refuse by length.
std::optional<std::string> ChunkText(const std::string& type, const std::string& rest) {
  // A tEXt chunk holds its text directly after the keyword's NUL.
  if (type == "tEXt") return rest;
  size_t pos = 0;
  bool compressed = true;
  // The iTXt layout is a compression flag, a method byte, the language tag and the translated
  // keyword (each ended by NUL), then the text.
  if (type == "iTXt") {
    if (rest.size() < 2) return std::nullopt;
    // Any nonzero flag counts as compressed.
    compressed = rest[0] != 0;
    pos = 2;
    for (int field = 0; field < 2; ++field) {  // language tag, translated keyword
      pos = rest.find('\0', pos);
      if (pos == std::string::npos) return std::nullopt;
      ++pos;
    }
  } else {  // zTXt: the compression method, then the stream
    // A zTXt chunk is always compressed, and its single method byte must be 0.
    if (rest.empty() || rest[0] != 0) return std::nullopt;
    pos = 1;
  }
  // Uncompressed iTXt text comes back whole, even past kLongestValueText, for the caller to refuse
  // by its length.
  if (!compressed) return rest.substr(pos);
  // The method byte sits at 1 in iTXt and at 0 in zTXt; for zTXt this repeats the check above.
  if (rest[type == "iTXt" ? 1 : 0] != 0) return std::nullopt;  // only deflate exists
  return Inflated(rest.substr(pos), kLongestValueText);
}

}  // namespace

TParamTexts ReadPngParams(TByteSource& source, const std::string& fileName) {
  // Any other first 8 bytes are refused before a chunk is read.
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t signature[8];
  if (!source.ReadExact(signature, 8) || std::memcmp(signature, kSignature, 8) != 0) Damaged(fileName, "no PNG signature");
  TParamCollector collector;
  // The chunk counter starts at 1 and is used only in messages.
  for (int chunk = 1;; ++chunk) {
    uint8_t head[8];
    // Read may return fewer than 8 bytes: none means the data ended cleanly with no IEND, and 1 to
    // 7 means a header cut short.
    const size_t got = source.Read(head, 8);
    if (got == 0) Damaged(fileName, "it ends before its IEND chunk");
    if (got < 8) Damaged(fileName, "it ends inside a chunk");
    const uint32_t length = BigEndian32(head);
    const std::string type(reinterpret_cast<const char*>(head + 4), 4);
    // PNG lengths stop at 2^31 - 1; larger ones are refused before anything is skipped or
    // allocated.
    if (length > 0x7FFFFFFFu) Damaged(fileName, "chunk " + std::to_string(chunk) + " claims " + std::to_string(length) + " bytes");
    // Every type byte must be an ASCII letter.
    for (char c : type)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) Damaged(fileName, "chunk " + std::to_string(chunk) + " has no name");
    // Nothing after IEND is read.
    if (type == "IEND") break;
    const bool text = type == "tEXt" || type == "zTXt" || type == "iTXt";
    if (!text) {
      // Skips the data and its 4-byte CRC without checking them; the 64-bit sum cannot wrap.
      if (!source.Skip(uint64_t{length} + 4)) Damaged(fileName, "it ends inside a chunk");
      continue;
    }
    // The keyword first: a chunk that names no parameter is skipped unread.
    std::string data;
    size_t keywordEnd = std::string::npos;
    // Reads byte by byte, stopping at the NUL or after min(length, 80) bytes, so it never reads
    // past a short chunk: with length 10 and data "abc\0...", it stops after 4 bytes with
    // keywordEnd 3.
    while (data.size() < std::min<size_t>(length, kLongestKeyword + 1)) {
      const int c = source.Get();
      if (c < 0) Damaged(fileName, "it ends inside a chunk");
      data.push_back(static_cast<char>(c));
      if (c == 0) {
        keywordEnd = data.size() - 1;
        break;
      }
    }
    const std::string keyword = data.substr(0, keywordEnd);
    if (keywordEnd == std::string::npos || !ParamIndexOf(keyword)) {
      // Skips the bytes not yet read plus the CRC.
      if (!source.Skip(uint64_t{length} - data.size() + 4)) Damaged(fileName, "it ends inside a chunk");
      continue;
    }
    const TEntryPlace place{fileName + ": text chunk " + std::to_string(chunk) + ": ", "in chunk " + std::to_string(chunk)};
    // A tEXt chunk stores its text as it is, so the text limit applies; compressed chunks may
    // store up to kLongestCompressed.
    const size_t limit = type == "tEXt" ? kLongestValueText : kLongestCompressed;
    // Judged by the declared length alone: a 9-byte keyword leaves length - 10 stored bytes,
    // refused when that exceeds limit.
    if (length > keywordEnd + 1 + limit) collector.RefuseTooLong(keyword, length - keywordEnd - 1, place);  // unread
    // Everything after the keyword's NUL, since data holds keywordEnd + 1 bytes at this point.
    const size_t restLength = length - data.size();
    std::string rest(restLength, '\0');
    uint8_t crc[4];
    if (!source.ReadExact(reinterpret_cast<uint8_t*>(rest.data()), restLength) || !source.ReadExact(crc, 4))
      Damaged(fileName, "it ends inside a chunk");
    data += rest;
    // The CRC covers the type and the data, not the length.
    uLong sum = crc32(0, head + 4, 4);
    sum = crc32(sum, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    if (sum != BigEndian32(crc)) throw EParamsError(place.prefix + "the chunk of \"" + keyword + "\" is damaged");
    const std::optional<std::string> value = ChunkText(type, rest);
    if (!value) throw EParamsError(place.prefix + "the chunk of \"" + keyword + "\" is damaged");
    // Inflated output is cut one byte past the limit, so its real length is unknown; the limit
    // stands in as the length.
    if (value->size() > kLongestValueText) collector.RefuseTooLong(keyword, kLongestValueText, place, true);
    collector.Add(keyword, *value, place);
  }
  // No parameter chunk was added.
  if (!collector.Any()) throw EParamsError(fileName + ": the picture holds no Pexolar parameters");
  return collector.Texts();
}

}  // namespace pexolar
