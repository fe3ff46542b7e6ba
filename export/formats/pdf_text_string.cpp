/*
 * Decodes a PDF text string into UTF-8 by its byte-order mark, joining surrogate pairs.
 */
#include "export/formats/pdf_text_string.h"

#include <cstdint>

#include "export/params/utf8.h"

namespace pexolar {

std::string PdfTextStringToUtf8(const std::string& s) {
  if (s.size() < 2 || static_cast<uint8_t>(s[0]) != 0xFE || static_cast<uint8_t>(s[1]) != 0xFF) return s;
  std::string out;
  // Code units are read two bytes at a time; an odd last byte is dropped.
  for (size_t i = 2; i + 1 < s.size(); i += 2) {
    uint32_t cp = static_cast<uint8_t>(s[i]) << 8 | static_cast<uint8_t>(s[i + 1]);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < s.size()) {
      const uint32_t low = static_cast<uint8_t>(s[i + 2]) << 8 | static_cast<uint8_t>(s[i + 3]);
      if (low >= 0xDC00 && low < 0xE000) {
        // D83D followed by DE00 gives 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace pexolar
