/*
 * Formats the command's messages for a terminal. EscapeControls turns control bytes in user text
 * into visible escapes, and PrintUsageProblems and PrintError pass every quoted or error text
 * through it before writing to err.
 */
#include "cli/terminal_text.h"

#include <cstdio>
#include <ostream>

#include "cli/render_command.h"
#include "export/params/param_file.h"
#include "render/pass_control.h"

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
      // Other C0 controls and DEL become "\x" and two hex digits, e.g. byte 0x1b gives "\x1b";
      // escape has room for those characters and the NUL.
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      shown += escape;
    } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // U+0080..U+009F: the 8-bit controls, which some terminals obey.
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(text[++i]));
      shown += escape;
    } else {
      // Any other byte, 0x80 and up included, passes unchanged, so multi-byte UTF-8 text stays
      // readable.
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

void PrintUsageProblems(const std::string& program, const std::vector<std::string>& problems, std::ostream& err) {
  for (const std::string& problem : problems) err << program << ": " << EscapeControls(problem) << "\n";
  err << "usage: " << program << " [OPTIONS] -o FILE   (--help lists the options)\n";
}

std::optional<int> ReadNamedFiles(const std::function<void()>& read, const std::string& program, std::ostream& err) {
  try {
    read();
  } catch (const EParamsError& e) {
    // A file the parameter reader rejects is told like a bad option, with the usage line and exit
    // 2.
    PrintUsageProblems(program, {e.what()}, err);
    return kExitUsage;
  } catch (const EPassCancelled&) {
    err << "interrupted; nothing written\n";
    // A cancel while files are read exits 130, the same status as a stop during drawing.
    return kExitInterrupted;
  }
  // No status means the files were read and the caller goes on.
  return std::nullopt;
}

void PrintError(const EPexolarError& e, std::ostream& err) {
  // The error box's full stop is added before escaping, so the line matches the window's text.
  err << EscapeControls(ErrorBoxText(e.what())) << "\n";
  // The system's reason gets its own line, and only when there is one.
  if (!e.SystemReason().empty()) err << EscapeControls(e.SystemReason()) << "\n";
}

}  // namespace pexolar
