#pragma once
// How wide and tall the overlay's labels are. Every writer draws them in
// DejaVu Sans Book without kerning or hinted advances, so the advances of
// that face, in its own units, tell the placement where each label ends
// whichever front end draws it: the window, cairo (raster files and PDF),
// SVG and the page all agree with this table.

#include <array>
#include <cstdint>
#include <string_view>

namespace pexolar {

// The face every writer names for the labels.
inline constexpr const char* kLabelFontFamily = "DejaVu Sans";

// DejaVu Sans: units per em, and its ascender and descender (hhea).
inline constexpr double kLabelUnitsPerEm = 2048;
inline constexpr double kLabelAscent = 1901 / kLabelUnitsPerEm;   // of the size, above the baseline
inline constexpr double kLabelDescent = 483 / kLabelUnitsPerEm;   // below it
inline constexpr double kLabelLineSpacing = kLabelAscent + kLabelDescent;  // baseline to baseline

// Advances of the printable ASCII characters, U+0020 to U+007E, in font units.
inline constexpr std::array<uint16_t, 95> kLabelAdvances{
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716,
};
// Any other character is taken as a full em wide, so that its box holds it
// whatever face stands in for it.
inline constexpr uint16_t kLabelOtherAdvance = 2048;

// The width of a line of UTF-8 text at a font size (em), in the size's units.
double LabelTextWidth(std::string_view text, double size);

}  // namespace pexolar
