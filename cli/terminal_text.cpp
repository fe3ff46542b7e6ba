#include "cli/terminal_text.h"

#include <cstdio>
#include <ostream>

namespace pexolar {

std::string EscapeControls(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    char escape[8];
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      shown += escape;
    } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // U+0080..U+009F: the 8-bit controls, which some terminals obey.
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(text[++i]));
      shown += escape;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

void PrintUsageProblems(const std::string& program, const std::vector<std::string>& problems, std::ostream& err) {
  for (const std::string& problem : problems) err << program << ": " << EscapeControls(problem) << "\n";
  err << "usage: " << program << " [OPTIONS] -o FILE   (--help lists the options)\n";
}

void PrintError(const EPexolarError& e, std::ostream& err) {
  err << EscapeControls(ErrorBoxText(e.what())) << "\n";
  if (!e.SystemReason().empty()) err << EscapeControls(e.SystemReason()) << "\n";
}

}  // namespace pexolar
