#pragma once
// A file opened for reading without ever waiting at the open: a FIFO with no
// writer, or a device, opens at once and is waited for only while reading.

#include <sys/stat.h>

#include <string>

namespace pexolar {

// An open descriptor, closed on every way out.
class TOpenFile {
 public:
  // Opens fileName read-only and looks at what it is; throws EParamsError
  // naming the file when it cannot be opened or is a directory.
  explicit TOpenFile(const std::string& fileName);
  ~TOpenFile();
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;

  // The descriptor, for a TByteSource.
  int Get() const { return fd_; }
  // True for a regular file, whose size is known before reading.
  bool IsRegular() const { return S_ISREG(status_.st_mode); }
  // The size a regular file has now.
  uint64_t Size() const { return static_cast<uint64_t>(status_.st_size); }

 private:
  int fd_ = -1;
  struct stat status_ {};
};

// Throws EParamsError saying that fileName cannot be read, for the system's
// error number.
[[noreturn]] void ThrowUnreadable(const std::string& fileName, int error);

}  // namespace pexolar
