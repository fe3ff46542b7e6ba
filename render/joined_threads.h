#pragma once
// A list of threads that joins them when it goes, however its scope ends.

#include <thread>
#include <vector>

namespace pexolar {

// Threads joined when the list goes, as std::jthread would (which not every
// standard library has yet).
struct TJoinedThreads : std::vector<std::thread> {
  TJoinedThreads() = default;
  TJoinedThreads(const TJoinedThreads&) = delete;
  TJoinedThreads& operator=(const TJoinedThreads&) = delete;
  ~TJoinedThreads() {
    for (std::thread& t : *this)
      if (t.joinable()) t.join();
  }
};

}  // namespace pexolar
