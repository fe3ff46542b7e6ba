/*
 * Builds a one-line pexolar-render command that reproduces a set of field texts. Each text is
 * compared with its field's default and wrapped by ShellQuote, so a POSIX shell hands the program
 * exactly the text shown.
 */
#include "export/command_line_text.h"

#include "core/draw_params.h"

namespace pexolar {

namespace {

// Characters that no POSIX shell treats specially anywhere in a word.
bool IsPlainShellChar(char c) {
  // Only ASCII letters, digits and a few punctuation marks count; any other byte, including a
  // space or a UTF-8 byte, makes the word quoted.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '/' || c == ',' || c == ':' || c == '+' || c == '@' || c == '%';
}

}  // namespace

std::string ShellQuote(const std::string& word) {
  // An empty word starts out not plain, so it comes out as '' and still reaches the program as one
  // argument.
  bool plain = !word.empty();
  for (const char c : word) plain = plain && IsPlainShellChar(c);
  if (plain) return word;
  std::string quoted = "'";
  for (const char c : word) {
    // A quote ends the quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

std::string RenderCommandLine(const TParamTexts& texts, const std::string& output) {
  std::string line = "pexolar-render";
  for (size_t i = 0; i < kDrawParamFields.size(); ++i) {
    const TDrawParamField& field = kDrawParamFields[i];
    // texts is indexed in step with kDrawParamFields, so text i is compared with field i's
    // default.
    if (texts[i] == field.defaultText) continue;
    line.append(" --").append(field.optionName).append("=").append(ShellQuote(texts[i]));
  }
  return line.append(" -o ").append(ShellQuote(output));
}

}  // namespace pexolar
