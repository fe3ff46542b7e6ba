/*
 * Checks a field's text before it is taken: first its length against kMaxParamValueBytes, then
 * IsFileText. It returns the first fault as a sentence naming the option, or an empty string when
 * the text passes.
 */
#include "web/field_text.h"

#include "export/params/param_collector.h"
#include "export/params/utf8.h"

namespace pexolar {

std::string FieldTextFault(const std::string& option, const std::string& text) {
  // The length first: a long text is refused without being looked through.
  if (text.size() > kMaxParamValueBytes)
    return "The value of " + option + " is too long (" + std::to_string(text.size()) + " bytes; at most " +
           std::to_string(kMaxParamValueBytes) + ").";
  if (!IsFileText(text))
    return "The value of " + option +
           " holds what no file can carry: only well-formed text of the characters XML allows is taken "
           "(no lone surrogates, U+FFFE, U+FFFF or control characters other than tab and line breaks).";
  // Empty means accepted; Refusal in the page module skips a field whose fault is empty.
  return "";
}

}  // namespace pexolar
