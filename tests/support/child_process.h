#pragma once
// Waiting on conditions, and the real pexolar-render run as a child that a
// test signals once it is ready for the signal.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pexolar::testing_support {

// Waits until condition() holds, looking every few milliseconds; false when
// it still does not after the deadline (generous: CI machines are loaded).
template <typename TCondition>
bool WaitFor(TCondition condition, std::chrono::seconds deadline = std::chrono::seconds(120)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// True once the process runs the program named (its argv[0] after exec) and
// has a handler of its own for the signal (its SigCgt mask).
inline bool CatchesSignal(pid_t pid, const std::string& program, int signal) {
  std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
  std::string first;
  if (!std::getline(cmdline, first, '\0') || first != program) return false;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1u;
  return false;
}

// The resident memory of a process in bytes, 0 once it is gone.
inline uint64_t ResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  return 0;
}

// The processor time a process has used so far (user and system), in
// seconds; 0 once it is gone.
inline double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  // After the name: state, then fields 4 to 13, then utime and stime.
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  for (int i = 0; i < 11 && fields >> field; ++i) {
  }
  unsigned long long user = 0, system = 0;
  if (!(fields >> user >> system)) return 0;
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// True while the child has not exited (a zombie counts as exited).
inline bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Starts the program with argv (argv[0] its name), standard error into
// errFile when given; the child's pid.
inline pid_t StartChild(const std::string& path, const std::vector<std::string>& argv, const std::string& errFile = "") {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!errFile.empty()) {
      if (!std::freopen(errFile.c_str(), "w", stderr)) std::_Exit(126);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(path.c_str(), args.data());
    std::_Exit(127);
  }
  return child;
}

// The exit status of a child that exited, -1 when a signal ended it.
inline int WaitForExit(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace pexolar::testing_support
