/*
 * Tests WriteTarget, which puts a byte buffer at a named path, against each kind of thing that
 * path can already be: a new or existing regular file, symbolic, dangling and hard links, devices,
 * sockets, folders, FIFOs, pipes reached through /proc links, and files under inode flags. One
 * parameterized test is driven by a table of TargetCase rows. For each row, setup builds the
 * target inside the per-test temporary folder, the write runs, and then the row's check, expected
 * outcome, system reason and count of names left in the folder are compared. Separate tests cover
 * cancelling through a stop flag, a file size limit inside a death-test child, a working folder
 * deeper than 4096 bytes, and repeated kills of a writing child, after which the file must hold
 * either the old or the new content. Rows that need root, or a setup the system forbids, are
 * skipped rather than failed.
 */
#include "export/params/write_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "core/errors.h"
#include "render/pass_control.h"
#include "child_process.h"
#include "picture_support.h"
#include "temp_folder.h"

namespace pexolar {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;

const std::string kOld = "the old picture";

// A new file large enough to need several writes.
const std::vector<uint8_t>& NewBytes() {
  // Built once and shared by every test. Each byte is (i * 7 + 3) mod 256, so the content is not
  // uniform and a partial or shifted write shows up as a mismatch.
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b(750054);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
  }();
  return bytes;
}
std::string NewContent() { return {NewBytes().begin(), NewBytes().end()}; }

void WriteOld(const fs::path& p) { std::ofstream(p, std::ios::binary) << kOld; }

struct stat Lstat(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st;
}

// umask can only be read by setting it, so the old mask is put straight back. With a mask of 022,
// a new file is expected to get 0666 & ~022 = 0644.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Sets or clears inode flags (append-only, immutable); false where the file
// system or the process may not.
bool SetInodeFlags(const fs::path& p, int set, int clear) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  // Ors in the bits to set and then masks out the bits to clear, leaving every other flag of the
  // inode as it was.
  flags = (flags | set) & ~clear;
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

enum class TOutcome { Written, CreateError };

// One kind of target. For each row, setup prepares the target, WriteTarget runs, and then check
// inspects the folder.
struct TargetCase {
  const char* name;
  bool needsRoot;
  // Makes the target in the folder and returns the name to write; an empty
  // name skips the row where the system does not allow the setup.
  std::function<std::string(const fs::path& dir)> setup;
  TOutcome outcome;
  const char* reason;  // the system's reason for an error
  size_t filesAfter;   // names in the folder afterwards: nothing left beside the target
  std::function<void(const fs::path& dir)> check;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

// Rows whose setup returns an empty name are skipped. That happens when chown, mknod, bind or
// setting inode flags fails on this system.
const TargetCase kTargetCases[] = {
    {"NewFile", false, [](const fs::path& d) { return (d / "new.bmp").string(); }, TOutcome::Written, "", 1,
     [](const fs::path& d) {
       EXPECT_EQ(ReadFile(d / "new.bmp"), NewContent());
       EXPECT_EQ(Lstat(d / "new.bmp").st_mode & 07777, NewFileMode());
     }},
    {"RegularFileKeepsItsMode", false,
     [](const fs::path& d) {
       WriteOld(d / "old.bmp");
       ::chmod((d / "old.bmp").c_str(), 0640);
       return (d / "old.bmp").string();
     },
     TOutcome::Written, "", 1,
     [](const fs::path& d) {
       EXPECT_EQ(ReadFile(d / "old.bmp"), NewContent());
       // Replacing an existing file must keep its 0640 mode, rather than giving it the mode a new
       // file would get.
       EXPECT_EQ(Lstat(d / "old.bmp").st_mode & 07777, 0640u);
     }},
    {"ReadOnlyFileIsRefusedEvenForRoot", false,
     [](const fs::path& d) {
       WriteOld(d / "locked.bmp");
       ::chmod((d / "locked.bmp").c_str(), 0444);
       return (d / "locked.bmp").string();
     },
     TOutcome::CreateError, "Permission denied", 1,
     [](const fs::path& d) {
       EXPECT_EQ(ReadFile(d / "locked.bmp"), kOld);
       EXPECT_EQ(Lstat(d / "locked.bmp").st_mode & 07777, 0444u);
     }},
    {"SymbolicLinkStaysAndItsFileIsWritten", false,
     [](const fs::path& d) {
       fs::create_directory(d / "real");
       WriteOld(d / "real" / "picture.bmp");
       // The link is relative and its target's folder must still hold only "picture.bmp"
       // afterwards, so a temporary made beside the real file must be gone too.
       fs::create_symlink("real/picture.bmp", d / "link.bmp");
       return (d / "link.bmp").string();
     },
     TOutcome::Written, "", 2,
     [](const fs::path& d) {
       EXPECT_TRUE(fs::is_symlink(d / "link.bmp"));
       EXPECT_EQ(fs::read_symlink(d / "link.bmp"), "real/picture.bmp");
       EXPECT_EQ(ReadFile(d / "real" / "picture.bmp"), NewContent());
       EXPECT_EQ(fs::directory_iterator(d / "real")->path().filename(), "picture.bmp");
     }},
    {"DanglingLinkCreatesTheFileItNames", false,
     [](const fs::path& d) {
       fs::create_symlink("missing.bmp", d / "link.bmp");
       return (d / "link.bmp").string();
     },
     TOutcome::Written, "", 2,
     [](const fs::path& d) {
       EXPECT_TRUE(fs::is_symlink(d / "link.bmp"));
       EXPECT_EQ(ReadFile(d / "missing.bmp"), NewContent());
     }},
    {"HardLinkedFileKeepsAllItsNames", false,
     [](const fs::path& d) {
       WriteOld(d / "a.bmp");
       fs::create_hard_link(d / "a.bmp", d / "b.bmp");
       return (d / "a.bmp").string();
     },
     TOutcome::Written, "", 2,
     [](const fs::path& d) {
       EXPECT_EQ(ReadFile(d / "a.bmp"), NewContent());
       EXPECT_EQ(ReadFile(d / "b.bmp"), NewContent());
       // Same inode and a link count of two show the file was written in place, not replaced by a
       // new inode under one of the names.
       EXPECT_EQ(Lstat(d / "a.bmp").st_ino, Lstat(d / "b.bmp").st_ino);
       EXPECT_EQ(Lstat(d / "a.bmp").st_nlink, 2u);
     }},
    {"AnotherOwnersFileKeepsItsOwner", true,
     [](const fs::path& d) {
       WriteOld(d / "theirs.bmp");
       ::chmod((d / "theirs.bmp").c_str(), 0640);
       // 65534 is used only as a uid and gid other than the test's; if chown fails, the empty name
       // skips the row.
       return ::chown((d / "theirs.bmp").c_str(), 65534, 65534) == 0 ? (d / "theirs.bmp").string() : "";
     },
     TOutcome::Written, "", 1,
     [](const fs::path& d) {
       EXPECT_EQ(ReadFile(d / "theirs.bmp"), NewContent());
       const struct stat st = Lstat(d / "theirs.bmp");
       EXPECT_EQ(st.st_uid, 65534u);
       EXPECT_EQ(st.st_gid, 65534u);
       EXPECT_EQ(st.st_mode & 07777, 0640u);
     }},
    {"CharacterDeviceIsWrittenNotReplaced", true,
     [](const fs::path& d) {
       // The numbers of the null device: everything written is discarded.
       return ::mknod((d / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0 ? (d / "null").string() : "";
     },
     TOutcome::Written, "", 1,
     [](const fs::path& d) {
       const struct stat st = Lstat(d / "null");
       EXPECT_TRUE(S_ISCHR(st.st_mode));
       EXPECT_EQ(st.st_rdev, ::makedev(1, 3));
     }},
    {"BlockDeviceIsRefused", true,
     [](const fs::path& d) {
       return ::mknod((d / "disk").c_str(), S_IFBLK | 0600, ::makedev(7, 250)) == 0 ? (d / "disk").string() : "";
     },
     TOutcome::CreateError, "is a block device", 1,
     [](const fs::path& d) { EXPECT_TRUE(S_ISBLK(Lstat(d / "disk").st_mode)); }},
    {"SocketIsNeverReplaced", false,
     [](const fs::path& d) {
       const std::string path = (d / "sock").string();
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       // A path too long for sun_path cannot be bound, so the row is skipped rather than bound to
       // a truncated name.
       if (path.size() >= sizeof address.sun_path) return std::string();
       path.copy(address.sun_path, path.size());
       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
       const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
       ::close(fd);
       return bound ? path : std::string();
     },
     TOutcome::CreateError, "No such device or address", 1,
     [](const fs::path& d) { EXPECT_TRUE(S_ISSOCK(Lstat(d / "sock").st_mode)); }},
    {"FolderIsACreateError", false,
     [](const fs::path& d) {
       fs::create_directory(d / "folder.bmp");
       return (d / "folder.bmp").string();
     },
     TOutcome::CreateError, "Is a directory", 1, [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "folder.bmp")); }},
    {"MissingFolderIsACreateError", false, [](const fs::path& d) { return (d / "missing" / "x.bmp").string(); },
     TOutcome::CreateError, "No such file or directory", 0, [](const fs::path&) {}},
    {"NameOf255BytesIsCreated", false, [](const fs::path& d) { return (d / (std::string(251, 'n') + ".bmp")).string(); },
     TOutcome::Written, "", 1,
     [](const fs::path& d) { EXPECT_EQ(ReadFile(d / (std::string(251, 'n') + ".bmp")), NewContent()); }},
    {"NameOf255BytesIsReplaced", false,
     [](const fs::path& d) {
       WriteOld(d / (std::string(251, 'e') + ".bmp"));
       return (d / (std::string(251, 'e') + ".bmp")).string();
     },
     TOutcome::Written, "", 1,
     [](const fs::path& d) { EXPECT_EQ(ReadFile(d / (std::string(251, 'e') + ".bmp")), NewContent()); }},
    {"AppendOnlyFolderIsWrittenInPlace", true,
     [](const fs::path& d) {
       WriteOld(d / "kept.bmp");
       // In an append-only folder, names can be added but not renamed or removed, so the file must
       // be written in place.
       return SetInodeFlags(d, FS_APPEND_FL, 0) ? (d / "kept.bmp").string() : "";
     },
     TOutcome::Written, "", 1,
     [](const fs::path& d) {
       // Clears the flag again before reading, so the folder is left without it.
       SetInodeFlags(d, 0, FS_APPEND_FL);
       EXPECT_EQ(ReadFile(d / "kept.bmp"), NewContent());
     }},
    {"ImmutableFileIsRefused", true,
     [](const fs::path& d) {
       WriteOld(d / "fixed.bmp");
       // An immutable file can be neither written nor replaced, so the old content must survive
       // with EPERM.
       return SetInodeFlags(d / "fixed.bmp", FS_IMMUTABLE_FL, 0) ? (d / "fixed.bmp").string() : "";
     },
     TOutcome::CreateError, "Operation not permitted", 1,
     [](const fs::path& d) {
       SetInodeFlags(d / "fixed.bmp", 0, FS_IMMUTABLE_FL);
       EXPECT_EQ(ReadFile(d / "fixed.bmp"), kOld);
     }},
};

class WriteTargetTest : public testing_support::TempFolderTest,
                        public ::testing::WithParamInterface<TargetCase> {};

TEST_P(WriteTargetTest, EachKindOfTargetIsWrittenTheWayItNeeds) {
  const TargetCase& c = GetParam();
  // The needsRoot check comes before setup, so rows needing root build nothing without it.
  if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to set up";
  const std::string target = c.setup(dir_);
  if (target.empty()) GTEST_SKIP() << "this system does not allow the setup";
  std::string reason;
  TOutcome outcome = TOutcome::Written;
  try {
    // Only EFCreateError is caught. Any other exception fails the test, and for these rows success
    // means no exception at all.
    WriteTarget(target, NewBytes());
  } catch (const EFCreateError& e) {
    outcome = TOutcome::CreateError;
    reason = e.SystemReason();
    // The message is a fixed sentence that includes the full target name.
    EXPECT_EQ(std::string(e.what()), "ファイル " + target + " を作成できません");
  }
  // The check runs whether or not the write failed, so a refused target is still inspected for
  // damage.
  c.check(dir_);
  EXPECT_EQ(outcome, c.outcome);
  EXPECT_EQ(reason, c.reason);
  EXPECT_EQ(FilesInFolder(), c.filesAfter) << "nothing is left beside the target";
}

INSTANTIATE_TEST_SUITE_P(Targets, WriteTargetTest, ::testing::ValuesIn(kTargetCases),
                         [](const auto& row) { return std::string(row.param.name); });

class WriteTargetSpecialTest : public testing_support::TempFolderTest {};

TEST_F(WriteTargetSpecialTest, FifoReceivesTheBytesAndStaysAFifo) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader starts before the write because opening a FIFO for writing blocks until a reader
  // opens it.
  std::future<std::string> reader = std::async(std::launch::async, [&] { return ReadFile(fifo); });
  WriteTarget(fifo.string(), NewBytes());
  EXPECT_EQ(reader.get(), NewContent());
  EXPECT_TRUE(S_ISFIFO(Lstat(fifo).st_mode));
  EXPECT_EQ(FilesInFolder(), 1u);
}

// A stop that comes while a file is written through its temporary: the
// temporary goes, an old file stays as it was, and the write says it stopped.
TEST_F(WriteTargetSpecialTest, AStopWhileWritingLeavesTheOldFileOrNone) {
  // The stop flag is set before the call, so the write must give up partway for both an existing
  // and a new name.
  std::atomic<bool> stop{true};
  WriteOld(dir_ / "old.bmp");
  for (const char* name : {"old.bmp", "new.bmp"}) {
    EXPECT_THROW(WriteTarget((dir_ / name).string(), NewBytes(), &stop), EPassCancelled) << name;
  }
  EXPECT_EQ(ReadFile(dir_ / "old.bmp"), kOld);
  EXPECT_FALSE(fs::exists(dir_ / "new.bmp"));
  EXPECT_EQ(FilesInFolder(), 1u) << "no temporary stays";
  // The same flag, now clear, lets an otherwise identical write finish.
  stop = false;
  WriteTarget((dir_ / "new.bmp").string(), NewBytes(), &stop);
  EXPECT_EQ(ReadFile(dir_ / "new.bmp"), NewContent());
}

TEST_F(WriteTargetSpecialTest, LinksIntoProcAreWrittenThroughTheOpenFileTheyName) {
  // As /dev/stdout is, when standard output goes to a file or to a pipe.
  WriteOld(dir_ / "redirected.bmp");
  // The open descriptor keeps the file reachable through /proc/self/fd, the way a redirected
  // standard output is.
  const int file = ::open((dir_ / "redirected.bmp").c_str(), O_WRONLY);
  ASSERT_GE(file, 0);
  const ino_t inode = Lstat(dir_ / "redirected.bmp").st_ino;
  fs::create_symlink("/proc/self/fd/" + std::to_string(file), dir_ / "stdout");
  WriteTarget((dir_ / "stdout").string(), NewBytes());
  ::close(file);
  EXPECT_EQ(ReadFile(dir_ / "redirected.bmp"), NewContent());
  // An unchanged inode shows the file was written through the open descriptor, not replaced by a
  // renamed temporary.
  EXPECT_EQ(Lstat(dir_ / "redirected.bmp").st_ino, inode);
  EXPECT_TRUE(fs::is_symlink(dir_ / "stdout"));

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The reader drains the pipe concurrently, because a pipe holds only a limited amount and a
  // writer with no reader would block.
  std::future<std::string> reader = std::async(std::launch::async, [&] {
    std::string got;
    char buffer[65536];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    return got;
  });
  fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), dir_ / "pipe");
  EXPECT_NO_THROW(WriteTarget((dir_ / "pipe").string(), NewBytes()));
  ::close(ends[1]);  // also after a failure, so that the reader ends
  EXPECT_EQ(reader.get(), NewContent());
  ::close(ends[0]);
  // Three names remain: redirected.bmp and the two links.
  EXPECT_EQ(FilesInFolder(), 3u);
}

TEST_F(WriteTargetSpecialTest, ShortRelativeNameWorksBelowAFolderPathOfMoreThan4096Bytes) {
  // Keeps a descriptor to the starting folder so the process can return there with fchdir.
  const int previous = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(previous, 0);
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  const std::string step(200, 'd');
  // 25 levels of 200-byte names plus separators make a path of 5025 bytes, beyond the 4096 a
  // single path may take.
  for (int depth = 0; depth < 25; ++depth) {
    ASSERT_EQ(::mkdir(step.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(step.c_str()), 0);
  }
  WriteOld("deep.bmp");
  std::string reason = "none";
  try {
    WriteTarget("deep.bmp", NewBytes());
  } catch (const EPexolarError& e) {
    reason = e.SystemReason();
  }
  const std::string content = ReadFile("deep.bmp");
  // Returns to the starting folder before any EXPECT, so a failure does not leave the process
  // inside the deep tree.
  ASSERT_EQ(::fchdir(previous), 0);
  ::close(previous);
  EXPECT_EQ(reason, "none");
  EXPECT_EQ(content, NewContent());
}

// Runs in a child process that may not make files over 100 kB.
[[noreturn]] void WriteWithFileSizeLimit(const std::string& target) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  // 100000 bytes is far below the 750054 written, so every kind of target hits the limit.
  limit.rlim_cur = limit.rlim_max = 100000;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  try {
    WriteTarget(target, NewBytes());
  } catch (const EWriteError& e) {
    // Exit 0 only for a write error with the EFBIG reason; other outcomes get distinct codes so
    // the mismatch shows in the death test.
    std::_Exit(e.SystemReason() == "File too large" ? 0 : 2);
  } catch (...) {
    std::_Exit(3);
  }
  std::_Exit(4);
}

TEST_F(WriteTargetSpecialTest, FileSizeLimitIsAWriteErrorForEveryKindOfFile) {
  WriteOld(dir_ / "plain.bmp");
  WriteOld(dir_ / "linked.bmp");
  fs::create_hard_link(dir_ / "linked.bmp", dir_ / "other-name.bmp");
  for (const char* name : {"plain.bmp", "linked.bmp", "new.bmp"}) {
    // EXPECT_EXIT runs the call in a child, so the size limit never applies to the test process
    // itself.
    EXPECT_EXIT(WriteWithFileSizeLimit((dir_ / name).string()), ::testing::ExitedWithCode(0), "") << name;
  }
  EXPECT_EQ(ReadFile(dir_ / "plain.bmp"), kOld);
  EXPECT_EQ(ReadFile(dir_ / "linked.bmp"), kOld) << "room is checked before the old content is touched";
  // Three names: plain.bmp and the two names of the hard-linked file; new.bmp is not left behind.
  EXPECT_EQ(FilesInFolder(), 3u);
}

TEST_F(WriteTargetSpecialTest, KilledAtAnyMomentTheFileIsOldOrNewAndNoTemporaryStays) {
  const fs::path target = dir_ / "picture.bmp";
  // A fixed seed makes the kill delays, up to 8 ms each, the same on every run.
  std::mt19937 random(12345);
  int sawNew = 0;
  for (int round = 0; round < 60; ++round) {
    WriteOld(target);
    const pid_t child = ::fork();
    if (child == 0) {
      // The child saves forever until killed, so the kill can land at any step of a save.
      for (;;) WriteTarget(target.string(), NewBytes());
    }
    // Kills land anywhere in the first few milliseconds. On a loaded machine
    // no save may finish that soon, so once the first rounds are over
    // without one, a round waits until a save has completed before its kill.
    if (round >= 50 && sawNew == 0) {
      EXPECT_TRUE(testing_support::WaitFor([&] { return ReadFile(target) == NewContent(); })) << "no save completed";
    } else {
      ::usleep(static_cast<useconds_t>(random() % 8000));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string content = ReadFile(target);
    // Anything other than the complete old or new content means the kill exposed a partly written
    // file.
    ASSERT_TRUE(content == kOld || content == NewContent()) << "round " << round << ": " << content.size() << " bytes";
    sawNew += content == NewContent();
  }
  // Only the short step between naming the new file and renaming it over the
  // old one can leave a name behind; the next save into the folder removes it.
  WriteTarget(target.string(), NewBytes());
  // One name only: whatever a killed save left beside the target is gone after a completed save.
  EXPECT_EQ(FilesInFolder(), 1u);
  EXPECT_GT(sawNew, 0) << "the kills should land after some saves completed";
}

TEST(FullFileNameTest, RelativeNamesArePrefixedWithTheCurrentFolder) {
  // An absolute name is returned unchanged; a relative one is joined to the current folder with a
  // single slash.
  EXPECT_EQ(FullFileName("/abs/x.bmp"), "/abs/x.bmp");
  EXPECT_EQ(FullFileName("x.bmp"), fs::current_path().string() + "/x.bmp");
}

}  // namespace
}  // namespace pexolar
