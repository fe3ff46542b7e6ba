/*
 * Reads bytes through buffer_, whose unread part runs from begin_ to end_. ReadSome is the only
 * place bytes come in, from the memory span or from the descriptor. It polls a non-seekable
 * descriptor in 100 ms slices so that the stop flag is checked between them. Fill, Look, Read, Get
 * and Peek work on the buffer. position_ grows only when bytes are taken, never when Look or Peek
 * show them.
 */
#include "export/params/byte_source.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "render/pass_control.h"

namespace pexolar {

namespace {

constexpr int kWaitSliceMs = 100;  // how often a waiting read looks at the stop flag

}  // namespace

TByteSource::TByteSource(std::span<const uint8_t> bytes) : memory_(bytes) {}

TByteSource::TByteSource(int fd, const std::atomic<bool>* stop) : fd_(fd), stop_(stop) {
  struct stat st {};
  // Only a regular file whose offset can be queried counts as seekable. Pipes, FIFOs and devices
  // are polled in ReadSome and read through in Skip.
  seekable_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::lseek(fd, 0, SEEK_CUR) >= 0;
}

size_t TByteSource::ReadSome(uint8_t* out, size_t room) {
  if (fd_ < 0) {
    const size_t n = std::min(memory_.size(), room);
    std::memcpy(out, memory_.data(), n);
    memory_ = memory_.subspan(n);
    return n;
  }
  for (;;) {
    if (stop_ && *stop_) throw EPassCancelled();
    if (!seekable_) {
      // A FIFO or device: wait for data a slice at a time, so that a stop
      // request is seen; the descriptor may be blocking or not.
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, kWaitSliceMs);
      // A timeout or an interrupted poll goes back to the stop check. Otherwise read runs and
      // reports any error itself.
      if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    }
    const ssize_t n = ::read(fd_, out, room);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno == EINTR || errno == EAGAIN) continue;
    throw EReadFailure(errno);
  }
}

bool TByteSource::Fill() {
  begin_ = 0;
  end_ = ReadSome(buffer_, sizeof buffer_);
  return end_ > 0;
}

std::span<const uint8_t> TByteSource::Look(size_t n) {
  n = std::min(n, sizeof buffer_);
  if (end_ - begin_ < n) {
    // Unread bytes move to the front so that the rest of the buffer can take new data. Because n
    // is capped at the buffer's size, only the end of the source can leave fewer than n bytes.
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    while (end_ < n) {
      const size_t got = ReadSome(buffer_ + end_, sizeof buffer_ - end_);
      if (got == 0) break;
      end_ += got;
    }
  }
  return {buffer_ + begin_, std::min(n, end_ - begin_)};
}

size_t TByteSource::Read(uint8_t* out, size_t n) {
  size_t copied = 0;
  while (copied < n) {
    if (begin_ == end_ && !Fill()) break;
    const size_t take = std::min(n - copied, end_ - begin_);
    std::memcpy(out + copied, buffer_ + begin_, take);
    begin_ += take;
    copied += take;
  }
  position_ += copied;
  return copied;
}

int TByteSource::Get() {
  if (begin_ == end_ && !Fill()) return -1;
  ++position_;
  return buffer_[begin_++];
}

int TByteSource::Peek() {
  if (begin_ == end_ && !Fill()) return -1;
  return buffer_[begin_];
}

bool TByteSource::Skip(uint64_t n) {
  const uint64_t buffered = std::min<uint64_t>(n, end_ - begin_);
  begin_ += buffered;
  position_ += buffered;
  n -= buffered;
  if (n == 0) return true;
  if (fd_ < 0) {
    if (n > memory_.size()) {
      position_ += memory_.size();
      memory_ = {};
      return false;
    }
    memory_ = memory_.subspan(n);
    position_ += n;
    return true;
  }
  if (seekable_) {
    struct stat st {};
    const off_t here = ::lseek(fd_, 0, SEEK_CUR);
    if (here >= 0 && ::fstat(fd_, &st) == 0) {
      // The seek stops at the file's end. Skipping 10 bytes with 4 left moves 4, adds 4 to the
      // position and returns false.
      const uint64_t left = st.st_size > here ? static_cast<uint64_t>(st.st_size - here) : 0;
      const uint64_t step = std::min(n, left);
      if (::lseek(fd_, static_cast<off_t>(step), SEEK_CUR) >= 0) {
        position_ += step;
        return step == n;
      }
    }
  }
  // Without a usable seek, the bytes are read and dropped. begin_ keeps the unskipped rest of the
  // last fill for the next read.
  while (n > 0) {
    if (!Fill()) return false;
    const uint64_t take = std::min<uint64_t>(n, end_);
    begin_ = static_cast<size_t>(take);
    position_ += take;
    n -= take;
  }
  return true;
}

}  // namespace pexolar
