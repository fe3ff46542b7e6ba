/*
 * Scans a GIF's blocks for the first comment extension that starts with "# ", the program's name
 * and a space, without decoding any image. It reads the header and logical screen descriptor, then
 * identifies each block by its introducer byte and skips it by its declared lengths. Reaching the
 * trailer gives nothing, but truncation or an unknown block throws EParamsError through Damaged. A
 * GIF without our parameters is therefore kept apart from a broken file.
 */
#include "export/formats/gif_params_reader.h"

#include <cstring>

#include "export/params/param_file.h"
#include "export/params/program_version.h"

namespace pexolar {

namespace {

[[noreturn]] void Damaged(const std::string& fileName, const std::string& why) {
  throw EParamsError(fileName + ": not a readable GIF: " + why);
}

// Passes over a colour table whose size the flags byte gives, if it has one.
bool SkipColourTable(TByteSource& source, int flags) {
  // Bit 7 of the flags says a table follows, and the low three bits n give 2^(n+1) entries of 3
  // bytes each; flags 0x87, for example, give 3 << 8 = 768 bytes.
  return (flags & 0x80) == 0 || source.Skip(3u << ((flags & 7) + 1));
}

// Passes over data sub-blocks up to their terminator; false at the end.
bool SkipSubBlocks(TByteSource& source) {
  for (;;) {
    const int size = source.Get();
    if (size < 0) return false;
    if (size == 0) return true;
    if (!source.Skip(static_cast<uint64_t>(size))) return false;
  }
}

}  // namespace

std::optional<std::string> ReadGifParamsText(TByteSource& source, const std::string& fileName) {
  uint8_t head[13];  // the header, then the logical screen descriptor
  if (!source.ReadExact(head, 13) || (std::memcmp(head, "GIF87a", 6) != 0 && std::memcmp(head, "GIF89a", 6) != 0))
    Damaged(fileName, "no GIF header");
  // Byte 10 is the screen descriptor's packed field: six signature bytes, then width and height of
  // two bytes each.
  if (!SkipColourTable(source, head[10])) Damaged(fileName, "it ends early");
  const std::string ours = std::string("# ") + kProgramName + " ";
  for (;;) {
    const int block = source.Get();
    if (block == 0x3B) return std::nullopt;  // the trailer
    if (block == 0x2C) {                     // an image: its descriptor, colours and data
      uint8_t descriptor[9];
      // After the 9-byte descriptor, whose packed field is its last byte, a single byte (the LZW
      // minimum code size) comes before the image's sub-blocks.
      if (!source.ReadExact(descriptor, 9) || !SkipColourTable(source, descriptor[8]) || source.Get() < 0 ||
          !SkipSubBlocks(source))
        Damaged(fileName, "it ends early");
      continue;
    }
    if (block != 0x21) Damaged(fileName, block < 0 ? "it ends early" : "a block of unknown kind");
    const int label = source.Get();
    if (label != 0xFE) {
      if (label < 0 || !SkipSubBlocks(source)) Damaged(fileName, "it ends early");
      continue;
    }
    std::string comment;
    for (;;) {
      const int size = source.Get();
      if (size < 0) Damaged(fileName, "it ends early");
      if (size == 0) break;
      const size_t at = comment.size();
      // A comment over the limit is an error only if it already starts with the marker, or is
      // still a prefix of it and so could become ours.
      if (at + static_cast<size_t>(size) > kLongestEmbeddedParams) {
        if (comment.starts_with(ours) || (at < ours.size() && ours.starts_with(comment)))
          throw EParamsError(fileName + ": the parameters in the picture are longer than " +
                             std::to_string(kLongestEmbeddedParams) + " bytes");
        // Any other over-long comment loses what was collected, and its remaining sub-blocks are
        // skipped so the scan can go on.
        comment.clear();  // someone else's long comment: passed over
        if (!source.Skip(static_cast<uint64_t>(size)) || !SkipSubBlocks(source)) Damaged(fileName, "it ends early");
        break;
      }
      comment.resize(at + static_cast<size_t>(size));
      if (!source.ReadExact(reinterpret_cast<uint8_t*>(comment.data() + at), static_cast<size_t>(size)))
        Damaged(fileName, "it ends early");
    }
    // A finished comment that is not ours is dropped, and the loop reads the next block.
    if (comment.starts_with(ours)) return comment;
  }
}

}  // namespace pexolar
