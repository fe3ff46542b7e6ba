#include "export/params/command_line_text.h"

#include "core/draw_params.h"

namespace pexolar {

namespace {

// Characters that no POSIX shell treats specially anywhere in a word.
bool IsPlainShellChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '/' || c == ',' || c == ':' || c == '+' || c == '@' || c == '%';
}

// Bytes a terminal or an interactive shell acts on when they are pasted.
bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string ShellQuote(const std::string& word) {
  bool plain = !word.empty(), control = false;
  for (const char c : word) {
    plain = plain && IsPlainShellChar(c);
    control = control || IsControlByte(c);
  }
  if (plain) return word;
  if (control) {
    // Raw, a tab would complete and a newline end the line being pasted.
    std::string quoted = "$'";
    for (const char c : word) {
      if (c == '\\' || c == '\'') {
        quoted += '\\';
        quoted += c;
      } else if (c == '\n') {
        quoted += "\\n";
      } else if (c == '\t') {
        quoted += "\\t";
      } else if (IsControlByte(c)) {
        static const char kHex[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(c);
        quoted += "\\x";
        quoted += kHex[byte >> 4];
        quoted += kHex[byte & 15];
      } else {
        quoted += c;
      }
    }
    return quoted + "'";
  }
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

std::string RenderCommandLine(const TParamTexts& texts, const std::string& output, const std::string& program,
                              const TPictureLayout& layout) {
  std::string line = ShellQuote(program);
  for (size_t i = 0; i < kDrawParamFields.size(); ++i) {
    const TDrawParamField& field = kDrawParamFields[i];
    if (texts[i] == field.defaultText) continue;
    line.append(" --").append(field.optionName).append("=").append(ShellQuote(texts[i]));
  }
  if (layout.projection != TProjection::Equidistant) line.append(" --projection=").append(ProjectionName(layout.projection));
  if (layout.turn.yawDeg != 0) line.append(" --yaw-deg=").append(std::to_string(layout.turn.yawDeg));
  if (layout.turn.rollDeg != 0) line.append(" --roll-deg=").append(std::to_string(layout.turn.rollDeg));
  // A face is named by its distance, then the numbers that differ from a face's defaults.
  const TFaceLines defaults;
  for (TRoomFace face : kWallFaces)
    if (const std::optional<TFaceLines>& f = layout.walls.Of(face))
      for (const TFaceNumber& number : kFaceNumbers)
        if (number.member == &TFaceLines::distance || (*f).*number.member != defaults.*number.member)
          line.append(" --").append(FaceNumberName(face, number)).append("=")
              .append(std::to_string((*f).*number.member));
  return line.append(" -o ").append(ShellQuote(output));
}

}  // namespace pexolar
