/*
 * Gathers the entries of one parameter source into three stores: the table's texts by index, the
 * turn's yaw and roll, and the room's face numbers. Add tries the turn names first, then the face
 * numbers, then the table, so names outside the table still reach their own slot. Each slot
 * remembers the phrase of its first place, so a repeat is refused with a message that points back
 * to it. Every name or value echoed in a message goes through Quoted.
 */
#include "export/params/param_collector.h"

#include <stdexcept>

namespace pexolar {

namespace {

// Puts the form ShownInMessage gives for kShownBytes between double quotes, so a long or odd name
// cannot flood a message.
std::string Quoted(const std::string& text) {
  std::string quoted(1, '"');
  quoted += ShownInMessage(text, kShownBytes);
  quoted += '"';
  return quoted;
}

}  // namespace

TEntryPlace LinePlace(const std::string& fileName, int line) {
  return {fileName + ":" + std::to_string(line) + ": ", "on line " + std::to_string(line)};
}

size_t TParamCollector::IndexOf(const std::string& name, const TEntryPlace& place) const {
  const std::optional<size_t> index = ParamIndexOf(name);
  if (!index) throw EParamsError(place.prefix + "unknown parameter " + Quoted(name));
  if (entries_[*index]) throw EParamsError(place.prefix + Quoted(name) + " is given twice (first " + firstPlace_[*index] + ")");
  return *index;
}

void TParamCollector::RefuseTooLong(const std::string& name, uint64_t bytes, const TEntryPlace& place, bool atLeast) const {
  // An unknown name, or a parameter given before, is refused as such first;
  // the turn's and the faces' names are known without the table.
  if (!IsTurnName(name) && !IsFaceNumberName(name)) IndexOf(name, place);
  // atLeast adds "over" when only part of the value was measured, e.g. "(over 1088 bytes; at most
  // 256)".
  throw EParamsError(place.prefix + "the value of " + Quoted(name) + " is too long (" + (atLeast ? "over " : "") +
                     std::to_string(bytes) + " bytes; at most " + std::to_string(kMaxParamValueBytes) + ")");
}

bool TParamCollector::IsTurnName(const std::string& name) { return name == kYawEntryName || name == kRollEntryName; }

bool TParamCollector::IsFaceNumberName(const std::string& name) { return FaceNumberNamed(name).has_value(); }

int32_t TParamCollector::WholeNumberOf(const std::string& name, const std::string& valueText, const TEntryPlace& place,
                                       const char* what) const {
  // The raw text is measured before it is unescaped, so an oversized value is refused without
  // being read.
  if (valueText.size() > kLongestValueText) RefuseTooLong(name, valueText.size(), place);
  std::string value;
  try {
    value = ParseParamValue(valueText);
    return TextToInteger(value);
  } catch (const std::invalid_argument& e) {
    throw EParamsError(place.prefix + "bad value of " + Quoted(name) + ": " + e.what());
  } catch (const EConvertError&) {
    throw EParamsError(place.prefix + "bad value of " + Quoted(name) + ": " + Quoted(value) + " is not " + what);
  }
}

void TParamCollector::AddTurn(const std::string& name, const std::string& valueText, const TEntryPlace& place) {
  // Index 0 is yaw and 1 is roll, in step with turnGiven_ and turnFirstPlace_.
  const size_t which = name == kYawEntryName ? 0 : 1;
  if (turnGiven_[which]) throw EParamsError(place.prefix + Quoted(name) + " is given twice (first " + turnFirstPlace_[which] + ")");
  (which == 0 ? turn_.yawDeg : turn_.rollDeg) = WholeNumberOf(name, valueText, place, "a whole number of degrees");
  // The angle is marked as given only after its value has been taken without a throw.
  turnGiven_[which] = true;
  turnFirstPlace_[which] = place.phrase;
}

bool TParamCollector::AddFaceNumber(const std::string& name, const std::string& valueText, const TEntryPlace& place) {
  const std::optional<TFaceNumberRef> named = FaceNumberNamed(name);
  if (!named) return false;
  // The face's value less 1 indexes the face arrays, so the face with value 1 is slot 0; n is the
  // number's position in kFaceNumbers, found by pointer difference.
  const size_t w = static_cast<size_t>(named->face) - 1, n = static_cast<size_t>(named->number - kFaceNumbers.data());
  std::string& first = faceFirstPlace_[w][n];
  // An empty phrase means the number has not been given yet.
  if (!first.empty()) throw EParamsError(place.prefix + Quoted(name) + " is given twice (first " + first + ")");
  const int32_t number = WholeNumberOf(name, valueText, place, "a whole number");
  std::optional<TFaceLines>& face = walls_.faces[w];
  // A face first named here starts from a default-constructed TFaceLines, so numbers the source
  // leaves out keep those values.
  if (!face) face.emplace();
  (*face).*named->number->member = number;
  first = place.phrase;
  return true;
}

void TParamCollector::Add(const std::string& name, const std::string& valueText, const TEntryPlace& place) {
  if (IsTurnName(name)) return AddTurn(name, valueText, place);
  if (AddFaceNumber(name, valueText, place)) return;
  const size_t index = IndexOf(name, place);
  // A value written with an escape for every byte is four times as long,
  // plus its quotes and blanks; anything longer is refused before it is read.
  if (valueText.size() > kLongestValueText) RefuseTooLong(name, valueText.size(), place);
  std::string value;
  try {
    value = ParseParamValue(valueText);
  } catch (const std::invalid_argument& e) {
    throw EParamsError(place.prefix + "bad value of " + Quoted(name) + ": " + e.what());
  }
  // The read value is measured again, because a text within 1088 bytes can still read to more than
  // 256 bytes.
  if (value.size() > kMaxParamValueBytes) RefuseTooLong(name, value.size(), place);
  entries_[index] = std::move(value);
  firstPlace_[index] = place.phrase;
}

bool TParamCollector::Any() const {
  for (const auto& entry : entries_)
    if (entry) return true;
  return false;
}

// Starts from the defaults and lays each given entry over its slot; the turn and the faces are not
// part of these texts.
TParamTexts TParamCollector::Texts() const {
  TParamTexts texts = DefaultParamTexts();
  for (size_t i = 0; i < texts.size(); ++i)
    if (entries_[i]) texts[i] = *entries_[i];
  return texts;
}

}  // namespace pexolar
