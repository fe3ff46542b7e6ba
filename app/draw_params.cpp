/*
 * Parses the eighteen parameter texts into one TDrawParams. The field table pairs each text source
 * with a pointer to the member it fills, so ConvertDrawParams only walks the table and assigns.
 * TextToInteger picks decimal or hexadecimal from the first non-space character and hands the rest
 * to ParseDecimal or ParseHex. Both of these throw through Refuse at the first bad character.
 */
#include "app/draw_params.h"

#include "app/errors.h"

namespace pexolar {

// Row order is reading order, and each row's member pointer names a different member, so one pass
// over the table sets every member exactly once.
const std::array<TDrawParamField, kDrawParamCount> kDrawParamFields{{
    {"ElevationDeg", "Edit1", "elevation-deg", "0",
     "elevation of the gaze above the plane's normal, in whole degrees", &TDrawParams::ElevationDeg},
    {"PlaneDistance", "Edit2", "plane-distance", "50",
     "distance from the eye to the plane (negative: the plane is behind the eye)", &TDrawParams::PlaneDistance},
    {"XInterval", "Edit3", "x-interval", "10",
     "spacing in x of the lines parallel to the y axis", &TDrawParams::XInterval},
    {"XNumber", "Edit4", "x-number", "10",
     "lines parallel to the y axis on each side of the axis (0 or less: none)", &TDrawParams::XNumber},
    {"MoveY", "Edit5", "move-y", "100",
     "half-length in y of the lines parallel to the y axis", &TDrawParams::MoveY},
    {"YInterval", "Edit6", "y-interval", "10",
     "spacing in y of the lines parallel to the x axis", &TDrawParams::YInterval},
    {"YNumber", "Edit7", "y-number", "10",
     "lines parallel to the x axis on each side of the axis (0 or less: none)", &TDrawParams::YNumber},
    {"MoveX", "Edit8", "move-x", "100",
     "half-length in x of the lines parallel to the x axis", &TDrawParams::MoveX},
    {"Slant1Interval", "Edit9", "slant1-interval", "20",
     "step of the intercept b between lines y = ax + b of the first slanted family", &TDrawParams::Slant1Interval},
    {"Slant1Number", "Edit10", "slant1-number", "0",
     "lines of the first slanted family on each side of its centre line (0: family off)", &TDrawParams::Slant1Number},
    {"Slant1SlopeNum", "Edit11", "slant1-slope-num", "1",
     "numerator of the first family's slope a", &TDrawParams::Slant1SlopeNum},
    {"Slant1SlopeDen", "Edit13", "slant1-slope-den", "1",
     "denominator of the first family's slope a", &TDrawParams::Slant1SlopeDen},
    {"Slant1MoveX", "Edit12", "slant1-move-x", "1000",
     "half-length in x of the first family's lines", &TDrawParams::Slant1MoveX},
    {"Slant2Interval", "Edit14", "slant2-interval", "20",
     "step of the intercept b between lines of the second slanted family", &TDrawParams::Slant2Interval},
    {"Slant2Number", "Edit15", "slant2-number", "0",
     "lines of the second slanted family on each side of its centre line (0: family off)", &TDrawParams::Slant2Number},
    {"Slant2SlopeNum", "Edit16", "slant2-slope-num", "-1",
     "numerator of the second family's slope a", &TDrawParams::Slant2SlopeNum},
    {"Slant2SlopeDen", "Edit17", "slant2-slope-den", "1",
     "denominator of the second family's slope a", &TDrawParams::Slant2SlopeDen},
    {"Slant2MoveX", "Edit18", "slant2-move-x", "1000",
     "half-length in x of the second family's lines", &TDrawParams::Slant2MoveX},
}};

namespace {

[[noreturn]] void Refuse(const std::string& text) {
  // The message quotes the whole text as given, leading spaces included, not just the offending
  // character.
  std::string message = "'";
  message.append(text).append("' は数値ではありません");
  throw EConvertError(message);
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // -1 marks any non-hexadecimal character, so that ParseHex refuses it.
  return -1;
}

// Digits from pos to the end; at least one. Beyond 32 bits fails.
int32_t ParseHex(const std::string& text, size_t pos) {
  if (pos >= text.size()) Refuse(text);
  uint32_t value = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = HexDigitValue(text[pos]);
    // The check comes before the shift, because a value above 0x0FFFFFFF would lose its top digit.
    // Leading zeros keep value at 0, so "$000000001" is accepted while "$100000000" (nine
    // significant digits) is refused.
    if (digit < 0 || value > 0x0FFFFFFFu) Refuse(text);
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  // So "$FFFFFFFF" gives -1 and "$80000000" gives -2147483648.
  return static_cast<int32_t>(value);  // two's-complement reinterpretation
}

int32_t ParseDecimal(const std::string& text, size_t pos, bool negative) {
  if (pos >= text.size()) Refuse(text);
  int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    // Checking before multiplying keeps magnitude at most 2147483649, so the int64 never overflows
    // and the exact limits are tested after the loop. "2147483648" passes here and is refused
    // below unless it is negative.
    if (c < '0' || c > '9' || magnitude > 214748364) Refuse(text);
    magnitude = magnitude * 10 + (c - '0');
  }
  if (negative) {
    // "-2147483648" is the one accepted value whose magnitude is above the positive limit.
    if (magnitude > 2147483648LL) Refuse(text);
    return static_cast<int32_t>(-magnitude);
  }
  if (magnitude > 2147483647LL) Refuse(text);
  return static_cast<int32_t>(magnitude);
}

}  // namespace

int32_t TextToInteger(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  // Empty or all-space text is refused. Only code 32 counts as a space, so a tab is a bad
  // character.
  if (pos >= text.size()) Refuse(text);
  const char first = text[pos];
  // The sign must touch the digits: "- 5", "-$5" and "5 " all fail, because ParseDecimal takes
  // every remaining character as a digit.
  if (first == '-') return ParseDecimal(text, pos + 1, true);
  if (first == '+') return ParseDecimal(text, pos + 1, false);
  if (first == '$' || first == 'x' || first == 'X') return ParseHex(text, pos + 1);
  // "0x" alone reaches ParseHex with nothing left and is refused, while a plain "0" falls through
  // to decimal.
  if (first == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    return ParseHex(text, pos + 2);
  }
  return ParseDecimal(text, pos, false);
}

TDrawParams ConvertDrawParams(const std::function<std::string(const TDrawParamField&)>& textOf) {
  TDrawParams params;
  for (const TDrawParamField& field : kDrawParamFields) {
    params.*field.member = TextToInteger(textOf(field));
  }
  return params;
}

TDrawParams DefaultDrawParams() {
  // The defaults go through the same parser as typed text, so a bad default text would throw here
  // as well.
  return ConvertDrawParams([](const TDrawParamField& field) { return std::string(field.defaultText); });
}

}  // namespace pexolar
