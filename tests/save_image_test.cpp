/*
 * Tests SaveImage on a canvas that SetUp draws once per test with the default drawing parameters.
 * The file written must equal EncodeBmp of that canvas byte for byte, whatever name it is given.
 * An existing file is replaced and keeps its permission bits. A file that cannot be created raises
 * EFCreateError naming its absolute path, and a write refused part way leaves the old file and no
 * stray file. Folder checks use the fixture's dir_ and FilesInFolder.
 */
#include "export/save_image.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/errors.h"
#include "export/formats/bmp_file.h"
#include "picture_support.h"
#include "temp_folder.h"
#include "render/drawing_pass.h"

namespace pexolar {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;

class SaveImageTest : public testing_support::TempFolderTest {
 protected:
  void SetUp() override {
    // Each test starts from the same picture, so the written bytes can be compared with EncodeBmp
    // of this canvas.
    RunDrawingPass(canvas_, [] { return DefaultDrawParams(); });
  }

  TCanvas canvas_;
};

TEST_F(SaveImageTest, WritesTheWholeBmpUnderExactlyTheGivenName) {
  // The names cover no extension, a foreign extension, .bmp, and non-ASCII text with a space; each
  // must be written under exactly that name, with no extension added or swapped.
  for (const char* name : {"picture", "picture.jpg", "picture.bmp", "名前 with space"}) {
    SaveImage(canvas_, (dir_ / name).string(), TPictureInfo{});
    const std::string bytes = ReadFile(dir_ / name);
    // ASSERT ends this test here when the size differs, so the byte comparison below never reads
    // past the end of a short file.
    ASSERT_EQ(bytes.size(), 750054u) << name;
    const std::vector<uint8_t> expected = EncodeBmp(canvas_);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin(), [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));
  }
  EXPECT_EQ(FilesInFolder(), 4u) << "no temporary file is left";
}

TEST_F(SaveImageTest, ReplacesAnExistingFileWithoutAskingAndKeepsItsMode) {
  const fs::path target = dir_ / "old.bmp";
  std::ofstream(target) << "old content that is much shorter";
  ::chmod(target.c_str(), 0640);
  SaveImage(canvas_, target.string(), TPictureInfo{});
  EXPECT_EQ(ReadFile(target).size(), 750054u);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // Only the permission bits are compared; 0640 is carried over from the replaced file rather than
  // taken from a default for new files.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // One entry: the save leaves no temporary file beside the target.
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(SaveImageTest, FileThatCannotBeCreatedNamesTheFullFileName) {
  fs::create_directories(dir_ / "a folder");
  // One name lies under a folder that does not exist, and the other names an existing folder; both
  // must fail at creation.
  for (const fs::path& target : {dir_ / "missing" / "x.bmp", dir_ / "a folder"}) {
    try {
      SaveImage(canvas_, target.string(), TPictureInfo{});
      FAIL() << target;
    } catch (const EFCreateError& e) {
      EXPECT_EQ(std::string(e.what()), "ファイル " + target.string() + " を作成できません");
    }
  }
  // The folder target survives the failed save and is the one entry FilesInFolder counts.
  EXPECT_TRUE(fs::is_directory(dir_ / "a folder"));
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(SaveImageTest, RelativeNameIsReportedInFull) {
  const fs::path previous = fs::current_path();
  // Changing into dir_ makes the relative name resolve there, and the expected message holds the
  // absolute dir_ path, so the name must be reported joined to the current directory.
  fs::current_path(dir_);
  try {
    SaveImage(canvas_, "missing/x.bmp", TPictureInfo{});
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "ファイル " + (dir_ / "missing/x.bmp").string() + " を作成できません");
  }
  // The previous current directory is put back so later tests resolve their paths as before.
  fs::current_path(previous);
}

TEST_F(SaveImageTest, ReadOnlyFileCannotBeReplaced) {
  const fs::path target = dir_ / "locked.bmp";
  std::ofstream(target) << "keep";
  ::chmod(target.c_str(), 0444);
  EXPECT_THROW(SaveImage(canvas_, target.string(), TPictureInfo{}), EFCreateError);
  // The old text is unchanged, so nothing was written into the file before the failure.
  EXPECT_EQ(ReadFile(target), "keep");
}

// Runs in a child process: the system refuses to let any file grow beyond
// 100 kB, so the pixel data can only be written in part. Exits 0 when the
// save fails with the write error.
[[noreturn]] void SaveWithFileSizeLimit(const TCanvas& canvas, const std::string& target) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 100000;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  try {
    SaveImage(canvas, target, TPictureInfo{});
  } catch (const EWriteError& e) {
    // Exit 0 means only the expected write message. Exit 2 is a write error with other text, 3 is
    // any other exception, and 4 is a save that succeeded despite the limit.
    std::_Exit(std::string(e.what()) == "ストリームへの書き込みエラー" ? 0 : 2);
  } catch (...) {
    std::_Exit(3);
  }
  std::_Exit(4);
}

TEST_F(SaveImageTest, WriteRefusedPartWayKeepsTheOldFileAndLeavesNothingElse) {
  const fs::path target = dir_ / "kept.bmp";
  std::ofstream(target) << "the old picture";
  // EXPECT_EXIT runs the save in a child process, so the size limit applies only there, and the
  // parent can then inspect the folder.
  EXPECT_EXIT(SaveWithFileSizeLimit(canvas_, target.string()),
      ::testing::ExitedWithCode(0), "");
  // The old file keeps its text because the partial picture never took its place.
  EXPECT_EQ(ReadFile(target), "the old picture");
  EXPECT_EQ(FilesInFolder(), 1u);
}

}  // namespace
}  // namespace pexolar
