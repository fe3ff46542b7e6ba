#include "export/save_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/errors.h"
#include "export/bmp_file.h"

namespace pexolar {

namespace {

// Writes all of data, or throws EWriteError.
void WriteAll(int fd, const std::vector<uint8_t>& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EWriteError();
    done += static_cast<size_t>(n);
  }
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Removes the temporary file unless the save went through.
class TTempFile {
 public:
  explicit TTempFile(std::string pathTemplate) : path_(std::move(pathTemplate)) {
    fd_ = ::mkstemp(path_.data());
    created_ = fd_ >= 0;
  }
  ~TTempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !kept_) ::unlink(path_.c_str());
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  bool Created() const { return created_; }
  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }
  // Closes the file; false when the system reports a failure.
  bool Close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  bool kept_ = false;
};

}  // namespace

void SaveImage(const TCanvas& canvas, const std::string& fileName) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = fs::absolute(fs::path(fileName), ec);
  const std::string fullName = ec ? fileName : target.string();
  if (fileName.empty() || !target.has_filename()) throw EFCreateError(fullName);

  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && (S_ISDIR(existing.st_mode) || ::access(target.c_str(), W_OK) != 0)) throw EFCreateError(fullName);

  std::string tempName = ".";
  tempName.append(target.filename().string()).append(".XXXXXX");
  TTempFile temp((target.parent_path() / tempName).string());
  if (!temp.Created()) throw EFCreateError(fullName);
  ::fchmod(temp.Fd(), exists ? (existing.st_mode & 07777) : NewFileMode());

  WriteAll(temp.Fd(), EncodeBmpHeader(static_cast<uint32_t>(canvas.Width()), static_cast<uint32_t>(canvas.Height())));
  WriteAll(temp.Fd(), EncodeBmpPixels(canvas));
  if (::fsync(temp.Fd()) != 0 || !temp.Close()) throw EWriteError();
  if (::rename(temp.Path().c_str(), target.c_str()) != 0) throw EFCreateError(fullName);
  temp.Keep();
}

}  // namespace pexolar
