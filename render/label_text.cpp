/*
 * Measures a UTF-8 label line by summing per-character advances in font units, then scaling them
 * to the font size.
 */
#include "render/label_text.h"

namespace pexolar {

double LabelTextWidth(std::string_view text, double size) {
  double units = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f) units += kLabelAdvances[byte - 0x20];
    else if ((byte & 0xc0) != 0x80) units += kLabelOtherAdvance;  // one per character, not per byte
  }
  // For example, "A" at size 10 gives 1401 / 2048 * 10, about 6.84.
  return units / kLabelUnitsPerEm * size;
}

}  // namespace pexolar
