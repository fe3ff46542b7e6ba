#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/render_command.h"

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// A stop request only raises the flag: the pass stops at its next check and
// the command leaves without writing, so no partial or temporary file remains.
extern "C" void OnInterrupt(int) { interrupted = true; }

void HandleSignals() {
  struct sigaction stop {};
  stop.sa_handler = OnInterrupt;
  sigemptyset(&stop.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &stop, nullptr);
  // A file-size limit and a closed pipe then show as write errors (exit 1)
  // with the old file intact, instead of killing the process silently.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
  HandleSignals();
  const std::vector<std::string> args(argv, argv + argc);
  pexolar::TRenderTerminal terminal{&interrupted, ::isatty(STDERR_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1,
                                    STDOUT_FILENO};
  return pexolar::RunRenderCommand(args, std::cout, std::cerr, terminal);
}
