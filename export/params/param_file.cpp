/*
 * Reads and writes parameter files as "name = value" lines. Writing emits a comment header, each
 * table text through FormatParamValue, then the nonzero turn angles and the seven numbers of each
 * face that is present. FormatParamValue quotes and escapes a text only when its bare form would
 * not read back the same through ParseParamValue. Reading splits the text into lines, skips blank
 * and comment lines, and hands each name and raw value to a TParamCollector, which unquotes the
 * values and applies the rules; the readers then merge the entries over the defaults.
 */
#include "export/params/param_file.h"

#include <stdexcept>
#include <vector>

#include "export/params/param_collector.h"
#include "export/params/program_version.h"
#include "export/params/write_target.h"

namespace pexolar {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// C0 control bytes and DEL; bytes from 0x80 up are left to the UTF-8 check.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Length of the well-formed UTF-8 sequence starting at text[pos] with a
// non-ASCII lead byte, or 0 when it is not one.
size_t Utf8SequenceLength(const std::string& text, size_t pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  size_t length = 0;
  // low and high narrow the second byte's range for the leads where UTF-8 forbids overlong forms,
  // surrogates or values past U+10FFFF; later continuation bytes always span 0x80 to 0xBF. For
  // example, E2 82 AC gives length 3, since 82 and AC both fit 80 to BF.
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 could only begin overlong forms, so they fall through to the final else along
  // with stray continuation bytes and 0xF5 and up.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is not well formed, and this check keeps the byte
  // reads below inside the text.
  if (pos + length > text.size()) return 0;
  if (byte(pos + 1) < low || byte(pos + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF) return 0;
  return length;
}

bool NeedsQuotes(const std::string& text) {
  // A bare value is trimmed on reading, so leading or trailing blanks force quotes; "#" would
  // start a comment, and a leading quote would start a quoted value.
  if (text.empty() || IsBlank(text.front()) || IsBlank(text.back())) return true;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '#' || c == '"' || c == '\'' || c == '\\' || IsControl(c)) return true;
    if (c >= 0x80) {
      const size_t length = Utf8SequenceLength(text, i);
      if (length == 0) return true;
      // Steps over the rest of a valid sequence so its continuation bytes are not taken for lone
      // high bytes.
      i += length - 1;
    }
  }
  return false;
}

void AppendHexEscape(std::string& out, unsigned char c) {
  static const char kDigits[] = "0123456789ABCDEF";
  // Always two upper-case digits, so byte 0x07 becomes \x07.
  out.append("\\x").push_back(kDigits[c >> 4]);
  out.push_back(kDigits[c & 15]);
}

// After a closing quote only blanks and a comment may follow.
void CheckRest(const std::string& value, size_t pos) {
  while (pos < value.size() && IsBlank(value[pos])) ++pos;
  // So "\"a\" # note" is accepted, but "\"a\"b" is refused.
  if (pos < value.size() && value[pos] != '#') throw std::invalid_argument("text after the closing quote");
}

std::string ParseDoubleQuoted(const std::string& value) {
  std::string text;
  // Starts after the opening quote. Running out of text, also right after a trailing backslash,
  // leaves the loop and ends in "no closing quote".
  for (size_t pos = 1; pos < value.size(); ++pos) {
    const char c = value[pos];
    if (c == '"') {
      CheckRest(value, pos + 1);
      return text;
    }
    if (c != '\\') {
      text.push_back(c);
      continue;
    }
    if (++pos >= value.size()) break;
    switch (value[pos]) {
      case '\\': text.push_back('\\'); break;
      case '"': text.push_back('"'); break;
      case 't': text.push_back('\t'); break;
      case 'n': text.push_back('\n'); break;
      case 'r': text.push_back('\r'); break;
      case 'x': {
        // Each digit is read only when it lies inside the text, so a "\x4" at the end is refused;
        // "\x4F" gives 4*16+15 = 79.
        const int high = pos + 1 < value.size() ? HexDigitValue(value[pos + 1]) : -1;
        const int low = pos + 2 < value.size() ? HexDigitValue(value[pos + 2]) : -1;
        if (high < 0 || low < 0) throw std::invalid_argument("\\x needs two hexadecimal digits");
        text.push_back(static_cast<char>(high * 16 + low));
        // Steps over the two digits, and the loop's increment moves past the second one.
        pos += 2;
        break;
      }
      default:
        throw std::invalid_argument("unknown escape \\" + ShownInMessage(std::string(1, value[pos])));
    }
  }
  throw std::invalid_argument("no closing quote");
}

std::string ParseSingleQuoted(const std::string& value) {
  // The first ' after the opening one closes the value; nothing inside is unescaped, so such a
  // value cannot hold a '.
  const size_t close = value.find('\'', 1);
  if (close == std::string::npos) throw std::invalid_argument("no closing quote");
  CheckRest(value, close + 1);
  return value.substr(1, close - 1);
}

std::string Trimmed(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

}  // namespace

std::optional<size_t> ParamIndexOf(const std::string& optionName) {
  for (size_t i = 0; i < kDrawParamFields.size(); ++i)
    if (optionName == kDrawParamFields[i].optionName) return i;
  return std::nullopt;
}

std::string FormatParamValue(const std::string& text) {
  if (!NeedsQuotes(text)) return text;
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\': out.append("\\\\"); continue;
      case '"': out.append("\\\""); continue;
      case '\t': out.append("\\t"); continue;
      case '\n': out.append("\\n"); continue;
      case '\r': out.append("\\r"); continue;
      default: break;
    }
    if (IsControl(c)) {
      AppendHexEscape(out, c);
    } else if (c >= 0x80) {
      const size_t length = Utf8SequenceLength(text, i);
      if (length == 0) {
        AppendHexEscape(out, c);
      } else {
        out.append(text, i, length);
        i += length - 1;
      }
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
  return out;
}

std::string ParseParamValue(const std::string& value) {
  const std::string trimmed = Trimmed(value);
  if (trimmed.empty()) return {};
  if (trimmed.front() == '"') return ParseDoubleQuoted(trimmed);
  if (trimmed.front() == '\'') return ParseSingleQuoted(trimmed);
  // A bare value ends at its first "#", so a text holding "#" has to be written quoted, which
  // NeedsQuotes ensures.
  return Trimmed(trimmed.substr(0, trimmed.find('#')));
}

std::string WriteParamFile(const TParamTexts& texts, const TGazeTurn& turn, const TRoomWalls& walls) {
  std::string out = std::string("# ") + kProgramName + " " + ProgramVersion() + " drawing parameters\n";
  for (size_t i = 0; i < texts.size(); ++i)
    out.append(kDrawParamFields[i].optionName).append(" = ").append(FormatParamValue(texts[i])).push_back('\n');
  if (turn.yawDeg != 0) out.append(kYawEntryName).append(" = ").append(std::to_string(turn.yawDeg)).push_back('\n');
  if (turn.rollDeg != 0) out.append(kRollEntryName).append(" = ").append(std::to_string(turn.rollDeg)).push_back('\n');
  for (TRoomFace face : kWallFaces) {
    const std::optional<TFaceLines>& lines = walls.Of(face);
    if (!lines) continue;
    for (const TFaceNumber& number : kFaceNumbers)
      out.append(FaceNumberName(face, number)).append(" = ")
          .append(std::to_string((*lines).*number.member)).push_back('\n');
  }
  return out;
}

void SaveParamFile(const std::string& fileName, const TParamTexts& texts, const std::atomic<bool>* stop) {
  // Texts alone are written with a straight turn and no faces.
  SaveParamFile(fileName, TParamFile{texts, {}}, stop);
}

void SaveParamFile(const std::string& fileName, const TParamFile& file, const std::atomic<bool>* stop) {
  const std::string text = WriteParamFile(file.texts, file.turn, file.walls);
  WriteTarget(fileName, std::vector<uint8_t>(text.begin(), text.end()), stop);
}

namespace {

// Every entry of a file, the turn's among them.
TParamCollector CollectEntries(const std::string& text, const std::string& fileName) {
  TParamCollector collector;
  // A byte-order mark is skipped only at the very start of the text.
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte-order mark says nothing
  // Because the test is <=, a text ending in a line break still runs once more on the empty
  // remainder, which is skipped as blank; an empty text runs once.
  for (int lineNumber = 1; start <= text.size(); ++lineNumber) {
    // A line ends at LF, CR LF or a lone CR, whichever system wrote it.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string trimmed = Trimmed(text.substr(start, end - start));
    // A CR LF pair is consumed as one break and so counts as one line; a lone CR or a lone LF
    // moves one byte.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (trimmed.empty() || trimmed.front() == '#') continue;

    const TEntryPlace place = LinePlace(fileName, lineNumber);
    const size_t equals = trimmed.find('=');
    const std::string name = Trimmed(trimmed.substr(0, equals));
    // Refuses a line with no "=" and a line such as "= 5", whose name trims to empty.
    if (equals == std::string::npos || name.empty())
      throw EParamsError(place.prefix + "expected a line \"name = value\", e.g. \"elevation-deg = 30\"");
    collector.Add(name, trimmed.substr(equals + 1), place);
  }
  return collector;
}

}  // namespace

std::array<std::optional<std::string>, kDrawParamCount> ReadParamEntries(const std::string& text,
                                                                         const std::string& fileName) {
  return CollectEntries(text, fileName).Entries();
}

TParamTexts ParseParamFile(const std::string& text, const std::string& fileName) {
  // The collector still checks any turn and face entries, but only the table entries are kept
  // here.
  const auto entries = ReadParamEntries(text, fileName);
  TParamTexts texts = DefaultParamTexts();
  for (size_t i = 0; i < texts.size(); ++i)
    if (entries[i]) texts[i] = *entries[i];
  return texts;
}

std::optional<TParamFile> ReadParamFile(const std::string& text, const std::string& fileName) {
  const TParamCollector collector = CollectEntries(text, fileName);
  // A file of nothing but blanks and comments gives nothing rather than the defaults.
  if (!collector.Any() && !collector.AnyTurn() && !collector.AnyWall()) return std::nullopt;
  return TParamFile{collector.Texts(), collector.Turn(), collector.Walls()};
}

}  // namespace pexolar
