/*
 * Parses a file-name template into pieces, each a literal text followed by an optional field, then
 * fills the fields in for each row. Parse walks the text once, adding literal characters to the
 * current piece and closing the piece at each field. The text after the last field becomes a final
 * piece with no field, so NameOf only has to join literals and padded numbers.
 */
#include "export/sweeps/name_template.h"

#include <algorithm>

#include "export/params/param_file.h"
#include "export/sweeps/sweep.h"

namespace pexolar {

namespace {

// The number in at least `width` characters, zeros after the sign, as
// printf's %0Nd writes it.
std::string Padded(int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // The sign takes one of the width's characters: -30 at width 5 gives room 4 and "-0030".
  const size_t room = static_cast<size_t>(std::max(0, width - (value < 0 ? 1 : 0)));
  if (digits.size() < room) digits.insert(0, room - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::optional<TNameTemplate> TNameTemplate::Parse(const std::string& text, std::string& why) {
  TNameTemplate result;
  TPiece piece;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A doubled brace is a literal brace; this is checked before the lone-brace cases, so "}}" is
    // not an error.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      piece.literal += c;
      ++i;
      continue;
    }
    if (c == '}') {
      why = "a } without its { (write }} for a brace)";
      return std::nullopt;
    }
    if (c != '{') {
      piece.literal += c;
      continue;
    }
    // The field runs to the next }, so a { inside it becomes part of the name and makes the field
    // unknown.
    const size_t close = text.find('}', i);
    if (close == std::string::npos) {
      why = "a { without its } (write {{ for a brace)";
      return std::nullopt;
    }
    const std::string inside = text.substr(i + 1, close - i - 1);
    const size_t colon = inside.find(':');
    // With no colon, substr(0, npos) is the whole inside.
    const std::string name = inside.substr(0, colon);
    if (name != "row") {
      piece.param = ParamIndexOf(name);
      if (!piece.param) {
        why = "{" + inside + "} is not a field: write {row} or a parameter's name, such as {elevation-deg}";
        return std::nullopt;
      }
    }
    if (colon != std::string::npos) {
      const std::string width = inside.substr(colon + 1);
      // A width is a 0 followed by one to three digits: ":04" passes, while ":4" and ":00004" are
      // refused.
      const bool digits = width.size() >= 2 && width.size() <= 4 && width[0] == '0' &&
                          std::all_of(width.begin(), width.end(), [](char d) { return d >= '0' && d <= '9'; });
      if (!digits || std::stoi(width) > kLongestFileName) {
        why = "{" + inside + "}: the width after : is a 0 and a number of digits up to " +
              std::to_string(kLongestFileName) + ", as in {row:04}";
        return std::nullopt;
      }
      piece.width = std::stoi(width);
    }
    piece.field = true;
    result.pieces_.push_back(piece);
    // The next piece starts empty, and setting i to close resumes the scan after the }.
    piece = TPiece{};
    i = close;
  }
  // The final piece is always added, even when empty, with field false.
  result.pieces_.push_back(piece);
  return result;
}

std::string TNameTemplate::NameOf(int64_t row, const TDrawParams& params) const {
  std::string name;
  for (const TPiece& piece : pieces_) {
    name += piece.literal;
    if (!piece.field) continue;
    name += Padded(piece.param ? params.*kDrawParamFields[*piece.param].member : row, piece.width);
  }
  return name;
}

}  // namespace pexolar
