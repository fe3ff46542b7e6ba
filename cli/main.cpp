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

// Ctrl-C only raises the flag: the pass stops at its next check and the
// command leaves without writing, so no partial or temporary file remains.
extern "C" void OnInterrupt(int) { interrupted = true; }

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  const std::vector<std::string> args(argv, argv + argc);
  pexolar::TRenderTerminal terminal{&interrupted, ::isatty(STDERR_FILENO) == 1};
  return pexolar::RunRenderCommand(args, std::cout, std::cerr, terminal);
}
