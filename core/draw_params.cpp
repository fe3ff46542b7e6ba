/*
 * Turns field texts into the 18 pass parameters. TextToInteger chooses decimal or hexadecimal from
 * the first non-space character and hands off to ParseDecimal or ParseHex. Each parser rejects bad
 * text through Refuse, which quotes the whole text. ConvertDrawParams walks kDrawParamFields in
 * order and stores through each row's member pointer, so the table alone decides which text fills
 * which member.
 */
#include "core/draw_params.h"

#include "core/errors.h"

namespace pexolar {

namespace {

[[noreturn]] void Refuse(const std::string& text) {
  std::string message = "'";
  // The text as typed, but for NUL bytes, which would cut the message short.
  for (char c : text) c == '\0' ? message.append("\\x00") : message.append(1, c);
  message.append("' は数値ではありません");
  throw EConvertError(message);
}

// Digits from pos to the end; at least one. Beyond 32 bits fails.
int32_t ParseHex(const std::string& text, size_t pos) {
  if (pos >= text.size()) Refuse(text);
  uint32_t value = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = HexDigitValue(text[pos]);
    // Checking before the multiply keeps value in 32 bits: above 0x0FFFFFFF another digit would
    // overflow, so "$FFFFFFFF" passes (giving -1) and "$100000000" fails.
    if (digit < 0 || value > 0x0FFFFFFFu) Refuse(text);
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return static_cast<int32_t>(value);  // two's-complement reinterpretation
}

int32_t ParseDecimal(const std::string& text, size_t pos, bool negative) {
  if (pos >= text.size()) Refuse(text);
  int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    // Refusing once magnitude passes 214748364 caps it at 2147483649, so int64 never overflows and
    // the exact bounds are checked below.
    if (c < '0' || c > '9' || magnitude > 214748364) Refuse(text);
    magnitude = magnitude * 10 + (c - '0');
  }
  if (negative) {
    // The negative side reaches 2147483648, so "-2147483648" gives INT32_MIN while "2147483648"
    // fails.
    if (magnitude > 2147483648LL) Refuse(text);
    return static_cast<int32_t>(-magnitude);
  }
  if (magnitude > 2147483647LL) Refuse(text);
  return static_cast<int32_t>(magnitude);
}

}  // namespace

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int32_t TextToInteger(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  // Empty or all-space text is refused.
  if (pos >= text.size()) Refuse(text);
  const char first = text[pos];
  // A sign leads only into decimal digits: "-$10" and "- 5" are refused.
  if (first == '-') return ParseDecimal(text, pos + 1, true);
  if (first == '+') return ParseDecimal(text, pos + 1, false);
  if (first == '$' || first == 'x' || first == 'X') return ParseHex(text, pos + 1);
  // "0x1F" is hexadecimal 31, while "0" alone and "012" stay decimal (the latter gives 12).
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

TDrawParams ConvertParamTexts(const TParamTexts& texts) {
  // ParamIndex maps each field back to its slot, so texts must be in the table's order.
  return ConvertDrawParams([&texts](const TDrawParamField& field) { return texts[ParamIndex(field)]; });
}

TParamTexts DefaultParamTexts() {
  TParamTexts texts;
  for (const TDrawParamField& field : kDrawParamFields) texts[ParamIndex(field)] = field.defaultText;
  return texts;
}

TDrawParams DefaultDrawParams() { return ConvertParamTexts(DefaultParamTexts()); }

}  // namespace pexolar
