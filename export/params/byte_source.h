#pragma once
// Bytes read front to back from memory or from an open file, through a small
// fixed buffer: a reader of a huge or endless file holds no more than it
// keeps, and one of a FIFO or device waits for data without blocking, so a
// stop request (Ctrl-C, a Cancel button) is seen within a tenth of a second.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace pexolar {

class TByteSource {
 public:
  // Reads the bytes in memory; they must outlive the source.
  explicit TByteSource(std::span<const uint8_t> bytes);
  // Reads from an open descriptor, which stays the caller's. stop, when
  // given, is watched while waiting for data; once it is raised, reading
  // throws EPassCancelled.
  TByteSource(int fd, const std::atomic<bool>* stop);
  TByteSource(const TByteSource&) = delete;
  TByteSource& operator=(const TByteSource&) = delete;

  // Copies up to n bytes into out; fewer only at the end.
  size_t Read(uint8_t* out, size_t n);
  // True when n bytes could be copied; false at an end before them.
  bool ReadExact(uint8_t* out, size_t n) { return Read(out, n) == n; }
  // The next byte, or -1 at the end.
  int Get();
  // The next byte without taking it, or -1 at the end.
  int Peek();
  // Up to n of the next bytes (n at most kLookLimit) without taking them;
  // fewer only at the end.
  std::span<const uint8_t> Look(size_t n);
  static constexpr size_t kLookLimit = 1 << 16;
  // Passes over n bytes; false when the end comes first. A regular file is
  // skipped without reading.
  bool Skip(uint64_t n);
  // Bytes taken so far.
  uint64_t Position() const { return position_; }

 private:
  bool Fill();  // refills the buffer; false at the end
  size_t ReadSome(uint8_t* out, size_t room);  // up to room bytes from the descriptor or memory; 0 at the end

  std::span<const uint8_t> memory_;
  int fd_ = -1;
  bool seekable_ = false;
  const std::atomic<bool>* stop_ = nullptr;
  uint8_t buffer_[kLookLimit];
  size_t begin_ = 0, end_ = 0;
  uint64_t position_ = 0;
};

// The system's reason for a failed read ("Is a directory"), thrown by the
// sources of files as EReadFailure and turned into a message by the caller,
// who knows the file's name.
class EReadFailure : public std::exception {
 public:
  explicit EReadFailure(int error) : error_(error) {}
  int Error() const { return error_; }
  const char* what() const noexcept override { return "read failed"; }

 private:
  int error_;
};

}  // namespace pexolar
