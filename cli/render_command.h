#pragma once
// The command-line renderer: options to parameter texts, one pass, one file.

#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

namespace pexolar {

// Exit codes of pexolar-render.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // an error of the pass or of writing
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;  // stopped by a signal; no file written

// What the command sees of its process.
struct TRenderTerminal {
  const std::atomic<bool>* interrupted = nullptr;  // set when the user asks to stop
  bool showProgress = false;                       // redraw a progress line on err
  bool outputIsTerminal = false;                   // standard output is a terminal
  int outputFd = -1;  // where "-o -" writes; -1 writes to the out stream instead
};

// Runs pexolar-render with argv-style arguments (args[0] is the program
// name). Messages go to err, help and "-o -" pictures to out.
int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const TRenderTerminal& terminal = {});

}  // namespace pexolar
