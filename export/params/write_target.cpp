#include "export/params/write_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#include "core/errors.h"
#include "render/pass_control.h"

namespace pexolar {

namespace {

// Temporary names are short and independent of the target's name, so that
// a 255-byte name can still be replaced. An unnamed file that got one of
// these names holds a lock from before the name existed; a named one made
// where unnamed files are not supported is locked right after it is made.
constexpr const char* kLinkedTempPrefix = ".pexolar-t-";
constexpr const char* kNamedTempPrefix = ".pexolar-n-";
constexpr size_t kTempPrefixLength = 11;
constexpr time_t kNamedTempGraceSeconds = 60;  // covers the gap between making and locking
constexpr int kMaxLinkHops = 40;               // as the system's own limit on nested links

std::string Reason(int error) { return std::generic_category().message(error); }

// An owned file descriptor.
class TFd {
 public:
  TFd() = default;
  explicit TFd(int fd) : fd_(fd) {}
  TFd(TFd&& other) noexcept : fd_(other.Release()) {}
  TFd& operator=(TFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor; the system's error, or 0.
  int Close() {
    if (fd_ < 0) return 0;
    const int rc = ::close(Release());
    return rc == 0 ? 0 : errno;
  }

 private:
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

// A name split into the folder it lies in (open, so that later steps never
// form the whole path again) and its last component.
struct TPlace {
  std::shared_ptr<const TFd> folderOwner;  // empty when the folder is the current one
  int folder = AT_FDCWD;
  std::string base;
};

// Everything that fails before the first byte is written is a create error.
[[noreturn]] void CreateFailed(const std::string& fullName, int error) { throw EFCreateError(fullName, Reason(error)); }

TPlace Split(const std::string& name, int relativeTo, const std::string& fullName) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {nullptr, relativeTo, name};
  TPlace place;
  place.base = name.substr(slash + 1);
  if (place.base.empty()) CreateFailed(fullName, EISDIR);
  const std::string folder = slash == 0 ? "/" : name.substr(0, slash);
  const int fd = ::openat(relativeTo, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) CreateFailed(fullName, errno);
  auto owner = std::make_shared<const TFd>(fd);
  place.folder = owner->Get();
  place.folderOwner = std::move(owner);
  return place;
}

// What a name turned out to be once its links were followed.
struct TResolved {
  std::optional<struct stat> status;  // nothing when no file has that name yet
  bool descriptor = false;            // a link into /proc, such as /dev/stdout
};

// Follows symbolic links to the name that is really written. A link into
// /proc names an open file whose link text is not a path ("pipe:[123]"), so
// it is left for the system to follow when the file is opened.
TResolved Resolve(TPlace& place, const std::string& fullName) {
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::fstatat(place.folder, place.base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return {};
      CreateFailed(fullName, errno);
    }
    if (!S_ISLNK(st.st_mode)) return {st, false};
    if (hops == kMaxLinkHops) CreateFailed(fullName, ELOOP);
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlinkat(place.folder, place.base.c_str(), target.data(), target.size());
    if (n < 0) CreateFailed(fullName, errno);
    target.resize(static_cast<size_t>(n));
    if (target.rfind("/proc/", 0) == 0) {
      if (::fstatat(place.folder, place.base.c_str(), &st, 0) != 0) CreateFailed(fullName, errno);
      return {st, true};
    }
    TPlace next = Split(target, place.folder, fullName);
    if (!next.folderOwner) next.folderOwner = place.folderOwner;  // same folder as the link
    place = std::move(next);
  }
}

// Writes all bytes from the file's current position; the system's error, or 0.
constexpr int kWaitSliceMs = 100;  // how often a wait for a FIFO's reader looks at the stop flag

void StopIfAsked(const std::atomic<bool>* stop) {
  if (stop && *stop) throw EPassCancelled();
}

// Writes every byte; a descriptor that is not ready (a FIFO nobody reads
// yet) is waited for a slice at a time, watching stop.
int WriteAll(int fd, std::span<const uint8_t> bytes, const std::atomic<bool>* stop = nullptr) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      StopIfAsked(stop);
      pollfd p{fd, POLLOUT, 0};
      if (errno == EAGAIN) ::poll(&p, 1, kWaitSliceMs);
      continue;
    }
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// The inode flags (append-only, immutable) of a file or folder; 0 when they
// cannot be read.
int InodeFlags(int folder, const char* name, int openFlags) {
  TFd fd(::openat(folder, name, openFlags | O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  int flags = 0;
  if (!fd.Valid() || ::ioctl(fd.Get(), FS_IOC_GETFLAGS, &flags) != 0) return 0;
  return flags;
}

std::string RandomSuffix() {
  static thread_local std::mt19937 random{std::random_device{}()};
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s(6, 'x');
  for (char& c : s) c = kChars[random() % (sizeof kChars - 1)];
  return s;
}

// Removes temporary files that savers killed before they finished left in
// the folder: their lock is free once their process is gone.
void SweepStaleTemporaries(int folder) {
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
  if (!dir) {
    ::close(fd);
    return;
  }
  const time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    const bool linked = name.rfind(kLinkedTempPrefix, 0) == 0;
    const bool named = name.rfind(kNamedTempPrefix, 0) == 0;
    if ((!linked && !named) || name.size() != kTempPrefixLength + 6) continue;
    TFd file(::openat(fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!file.Valid() || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (named && now - st.st_ctime < kNamedTempGraceSeconds) continue;
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(fd, name.c_str(), 0);
  }
}

// A new file in the target's folder, locked, with no name where the file
// system allows it.
struct TTemporary {
  TFd fd;
  std::string name;  // empty while the file has no name
};

// Makes the temporary file; the system's error when it cannot.
int MakeTemporary(const TPlace& place, TTemporary& temp) {
  temp.fd = TFd(::openat(place.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (temp.fd.Valid()) {
    ::flock(temp.fd.Get(), LOCK_EX);
    return 0;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = kNamedTempPrefix + RandomSuffix();
    temp.fd = TFd(::openat(place.folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (temp.fd.Valid()) {
      ::flock(temp.fd.Get(), LOCK_EX);
      temp.name = std::move(name);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Gives the unnamed temporary file a name in folder; the system's error, or 0.
int LinkUnnamed(const TTemporary& temp, int folder, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(temp.fd.Get());
  if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return errno;
  // Without /proc, only a process that may read any file can name it.
  return ::linkat(temp.fd.Get(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Gives the complete temporary file a temporary name if it has none yet.
int NameTemporary(const TPlace& place, TTemporary& temp) {
  if (!temp.name.empty()) return 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = kLinkedTempPrefix + RandomSuffix();
    const int error = LinkUnnamed(temp, place.folder, name);
    if (error == 0) {
      temp.name = std::move(name);
      return 0;
    }
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

void DropTemporary(const TPlace& place, TTemporary& temp) {
  if (!temp.name.empty()) ::unlinkat(place.folder, temp.name.c_str(), 0);
  temp.name.clear();
  temp.fd.Close();
}

// Writes and flushes the temporary file; the system's error, or 0.
// A large picture goes to its temporary in pieces, so that a stop request
// during the write is seen within a fraction of a second.
constexpr size_t kTemporaryPiece = size_t{8} << 20;

// Fills a temporary, or returns ECANCELED when stop was raised meanwhile.
int FillTemporary(const TTemporary& temp, std::span<const uint8_t> bytes, const std::atomic<bool>* stop) {
  for (size_t at = 0; at < bytes.size(); at += kTemporaryPiece) {
    if (stop && *stop) return ECANCELED;
    if (const int error = WriteAll(temp.fd.Get(), bytes.subspan(at, std::min(kTemporaryPiece, bytes.size() - at))))
      return error;
  }
  if (::fsync(temp.fd.Get()) != 0) return errno;
  return stop && *stop ? ECANCELED : 0;
}

bool IsLackOfRoom(int error) { return error == ENOSPC || error == EDQUOT; }

// Overwrites an existing file where it is, keeping its inode and so its
// links, owner and mode. Room for the new content is reserved first, so
// the usual failure (a full disk) happens before the old content is touched.
void WriteInPlace(const TPlace& place, std::span<const uint8_t> bytes, const std::string& fullName) {
  TFd fd(::openat(place.folder, place.base.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid()) CreateFailed(fullName, errno);
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes.size() > limit.rlim_cur) {
    throw EWriteError(Reason(EFBIG));
  }
  const off_t size = static_cast<off_t>(bytes.size());
  if (::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
    throw EWriteError(Reason(errno));
  }
  if (const int error = WriteAll(fd.Get(), bytes)) throw EWriteError(Reason(error));
  if (::ftruncate(fd.Get(), size) != 0 || ::fsync(fd.Get()) != 0) throw EWriteError(Reason(errno));
  if (const int error = fd.Close()) throw EWriteError(Reason(error));
}

// A device, FIFO or socket is written as it is; so is an open file reached
// through /proc, which is emptied first.
void WriteDirect(const TPlace& place, std::span<const uint8_t> bytes, const std::string& fullName, bool truncate,
                 bool fifo, const std::atomic<bool>* stop) {
  // A FIFO is opened without blocking, which fails while nobody reads it:
  // its reader is waited for a slice at a time, so that a stop request ends
  // the wait instead of hanging in open().
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0) | (fifo ? O_NONBLOCK : 0);
  TFd fd(::openat(place.folder, place.base.c_str(), flags));
  while (!fd.Valid() && ((fifo && errno == ENXIO) || errno == EINTR)) {
    StopIfAsked(stop);
    if (errno == ENXIO) ::poll(nullptr, 0, kWaitSliceMs);
    fd = TFd(::openat(place.folder, place.base.c_str(), flags));
  }
  if (!fd.Valid()) CreateFailed(fullName, errno);
  if (const int error = WriteAll(fd.Get(), bytes, stop)) throw EWriteError(Reason(error));
  if (const int error = fd.Close()) throw EWriteError(Reason(error));
}

void CreateNew(const TPlace& place, std::span<const uint8_t> bytes, const std::string& fullName,
               const std::atomic<bool>* stop) {
  TTemporary temp;
  if (const int error = MakeTemporary(place, temp)) CreateFailed(fullName, error);
  if (const int error = FillTemporary(temp, bytes, stop)) {
    DropTemporary(place, temp);
    if (error == ECANCELED) throw EPassCancelled();
    throw EWriteError(Reason(error));
  }
  if (temp.name.empty()) {
    const int error = LinkUnnamed(temp, place.folder, place.base);
    if (error == 0) return;
    if (error != EEXIST) CreateFailed(fullName, error);
    // Someone made the file meanwhile: replace it like any other.
  }
  if (const int error = NameTemporary(place, temp)) CreateFailed(fullName, error);
  if (::renameat(place.folder, temp.name.c_str(), place.folder, place.base.c_str()) != 0) {
    const int error = errno;
    DropTemporary(place, temp);
    CreateFailed(fullName, error);
  }
}

// Gives the new file the old one's owner, group and mode; false when the
// process may not.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
  if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void ReplaceRegular(const TPlace& place, const struct stat& old, std::span<const uint8_t> bytes,
                    const std::string& fullName, const std::atomic<bool>* stop) {
  // A file without write permission is read-only for everyone, root included.
  if ((old.st_mode & 0222) == 0) CreateFailed(fullName, EACCES);
  if (::faccessat(place.folder, place.base.c_str(), W_OK, AT_EACCESS) != 0) CreateFailed(fullName, errno);
  if (InodeFlags(place.folder, place.base.c_str(), 0) & (FS_APPEND_FL | FS_IMMUTABLE_FL)) CreateFailed(fullName, EPERM);

  const bool folderKeepsNames = InodeFlags(place.folder, ".", O_DIRECTORY) & (FS_APPEND_FL | FS_IMMUTABLE_FL);
  if (old.st_nlink > 1 || folderKeepsNames) return WriteInPlace(place, bytes, fullName);

  TTemporary temp;
  if (MakeTemporary(place, temp) != 0 || !KeepOwnerAndMode(temp.fd.Get(), old)) {
    DropTemporary(place, temp);
    return WriteInPlace(place, bytes, fullName);
  }
  if (const int error = FillTemporary(temp, bytes, stop)) {
    DropTemporary(place, temp);
    if (error == ECANCELED) throw EPassCancelled();
    if (IsLackOfRoom(error)) return WriteInPlace(place, bytes, fullName);
    throw EWriteError(Reason(error));
  }
  if (const int error = NameTemporary(place, temp)) {
    DropTemporary(place, temp);
    if (IsLackOfRoom(error) || error == EMLINK || error == EPERM) return WriteInPlace(place, bytes, fullName);
    CreateFailed(fullName, error);
  }
  if (::renameat(place.folder, temp.name.c_str(), place.folder, place.base.c_str()) != 0) {
    const int error = errno;
    DropTemporary(place, temp);
    // A file mounted over itself cannot be replaced, only written.
    if (error == EBUSY || error == EPERM || error == EXDEV) return WriteInPlace(place, bytes, fullName);
    CreateFailed(fullName, error);
  }
}

}  // namespace

std::string FullFileName(const std::string& fileName) {
  if (!fileName.empty() && fileName.front() == '/') return fileName;
  std::unique_ptr<char, void (*)(void*)> cwd(::getcwd(nullptr, 0), std::free);
  if (!cwd) return fileName;
  std::string full = cwd.get();
  if (full.back() != '/') full += '/';
  return full + fileName;
}

namespace {

// Where a name leads once every symbolic link on its way is followed, the
// last one included even when what it names does not exist yet.
std::filesystem::path WhereNameLeads(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path path = fs::absolute(name, error);
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  const fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : canonical;
}

}  // namespace

bool NamesSameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return WhereNameLeads(a) == WhereNameLeads(b);
}

void WriteToDescriptor(int fd, std::span<const uint8_t> bytes) {
  if (const int error = WriteAll(fd, bytes)) throw EWriteError(Reason(error));
}

void WriteTarget(const std::string& fileName, std::span<const uint8_t> bytes, const std::atomic<bool>* stop) {
  const std::string fullName = FullFileName(fileName);
  if (fileName.empty()) CreateFailed(fullName, ENOENT);
  TPlace place = Split(fileName, AT_FDCWD, fullName);
  const TResolved resolved = Resolve(place, fullName);
  const std::optional<struct stat>& existing = resolved.status;
  const mode_t type = existing ? existing->st_mode & S_IFMT : 0;
  if (resolved.descriptor && type != S_IFDIR && type != S_IFBLK) {
    return WriteDirect(place, bytes, fullName, type == S_IFREG, type == S_IFIFO, stop);
  }
  SweepStaleTemporaries(place.folder);
  if (!existing) return CreateNew(place, bytes, fullName, stop);
  if (type == S_IFREG) return ReplaceRegular(place, *existing, bytes, fullName, stop);
  if (type == S_IFCHR || type == S_IFIFO || type == S_IFSOCK)
    return WriteDirect(place, bytes, fullName, false, type == S_IFIFO, stop);
  if (type == S_IFDIR) CreateFailed(fullName, EISDIR);
  // A picture is never what a disk should hold; the system would let root
  // write it, but not through this program.
  throw EFCreateError(fullName, "is a block device");
}

}  // namespace pexolar
