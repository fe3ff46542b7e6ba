/*
 * Opens a parameter source without blocking at the open, then fstats it and refuses directories;
 * each failure closes the descriptor before throwing, and the destructor closes it otherwise.
 */
#include "export/params/open_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "export/params/param_file.h"

namespace pexolar {

void ThrowUnreadable(const std::string& fileName, int error) {
  throw EParamsError(fileName + ": cannot be read (" + std::strerror(error) + ")");
}

TOpenFile::TOpenFile(const std::string& fileName)
    : fd_(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
  if (fd_ < 0) ThrowUnreadable(fileName, errno);
  if (::fstat(fd_, &status_) != 0) {
    // errno is saved first because close may overwrite it.
    const int error = errno;
    ::close(fd_);
    ThrowUnreadable(fileName, error);
  }
  if (S_ISDIR(status_.st_mode)) {
    ::close(fd_);
    ThrowUnreadable(fileName, EISDIR);
  }
}

TOpenFile::~TOpenFile() { ::close(fd_); }

}  // namespace pexolar
