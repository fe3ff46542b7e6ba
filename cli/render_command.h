#pragma once
// The command-line renderer: options to parameter texts, one pass, one file.

#include <iosfwd>
#include <string>
#include <vector>

namespace pexolar {

// Exit codes of pexolar-render.
inline constexpr int kExitOk = 0;
inline constexpr int kExitPassFailed = 1;  // an error of the pass or of saving
inline constexpr int kExitUsage = 2;

// Runs pexolar-render with argv-style arguments (args[0] is the program
// name). Messages go to err, help to out.
int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pexolar
