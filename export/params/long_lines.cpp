/*
 * Switches the line families between their own half-lengths and lines long enough to reach their
 * vanishing points, working on the parameter texts alone. Each of the four families pairs a count
 * field with a half-length field, both found by table index at compile time. A family counts only
 * when its count text parses to a number above 0. SwitchLongLines tests the texts, then either
 * raises each short half-length to kLongLineMove and keeps the old text in before, or puts long
 * ones back and empties before.
 */
#include "export/params/long_lines.h"

#include "core/errors.h"

namespace pexolar {

namespace {

// A family's count and half-length fields, by table index.
struct TFamilyFields {
  size_t number, move;
};

// Linear search of the field table, run at compile time for kFamilies; a member not in the table
// yields kDrawParamCount.
constexpr size_t IndexOf(int32_t TDrawParams::*member) {
  for (const TDrawParamField& field : kDrawParamFields)
    if (field.member == member) return ParamIndex(field);
  return kDrawParamCount;
}

constexpr std::array<TFamilyFields, 4> kFamilies{{
    {IndexOf(&TDrawParams::XNumber), IndexOf(&TDrawParams::MoveY)},
    {IndexOf(&TDrawParams::YNumber), IndexOf(&TDrawParams::MoveX)},
    {IndexOf(&TDrawParams::Slant1Number), IndexOf(&TDrawParams::Slant1MoveX)},
    {IndexOf(&TDrawParams::Slant2Number), IndexOf(&TDrawParams::Slant2MoveX)},
}};

std::optional<int32_t> NumberIn(const std::string& text) {
  try {
    return TextToInteger(text);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

bool DrawsLines(const TParamTexts& texts, const TFamilyFields& family) {
  const std::optional<int32_t> number = NumberIn(texts[family.number]);
  return number && *number > 0;
}

bool IsLong(const std::string& moveText) {
  const std::optional<int32_t> move = NumberIn(moveText);
  return move && *move >= kLongLineMove;
}

const std::string kLongText = std::to_string(kLongLineMove);

}  // namespace

bool LinesReachVanishingPoints(const TParamTexts& texts) {
  bool any = false;
  for (const TFamilyFields& family : kFamilies) {
    if (!DrawsLines(texts, family)) continue;
    if (!IsLong(texts[family.move])) return false;
    any = true;
  }
  return any;
}

TParamTexts LengthenLines(const TParamTexts& texts, TShortLineTexts& before) {
  TParamTexts lengthened = texts;
  for (size_t f = 0; f < kFamilies.size(); ++f) {
    std::string& move = lengthened[kFamilies[f].move];
    // Families that draw no lines and fields already long are skipped, so before records only
    // fields this call replaced; the entries of skipped families are left as they were.
    if (!DrawsLines(texts, kFamilies[f]) || IsLong(move)) continue;
    before[f] = move;
    move = kLongText;
  }
  return lengthened;
}

TParamTexts ShortenLines(const TParamTexts& texts, TShortLineTexts& before) {
  TParamTexts shortened = texts;
  for (size_t f = 0; f < kFamilies.size(); ++f) {
    std::string& move = shortened[kFamilies[f].move];
    if (!DrawsLines(texts, kFamilies[f]) || !IsLong(move)) continue;
    // The saved text comes back only while the field still holds exactly kLongText. A field later
    // set to, say, 200000 is still long, but it goes to the default, because the saved text no
    // longer matches what it replaced.
    move = before[f] && move == kLongText ? *before[f] : kDrawParamFields[kFamilies[f].move].defaultText;
  }
  before = {};
  return shortened;
}

TParamTexts SwitchLongLines(const TParamTexts& texts, TShortLineTexts& before) {
  return LinesReachVanishingPoints(texts) ? ShortenLines(texts, before) : LengthenLines(texts, before);
}

}  // namespace pexolar
