#include "cli/render_command.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "export/bmp_file.h"
#include "picture_support.h"
#include "render/drawing_pass.h"

namespace pexolar {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;

std::string Expected(const TDrawParams& p) {
  TCanvas canvas;
  RunDrawingPass(canvas, [&] { return p; });
  const std::vector<uint8_t> bytes = EncodeBmp(canvas);
  return {bytes.begin(), bytes.end()};
}

class RenderCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pexolar-cli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    out_file_ = (dir_ / "out.bmp").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "pexolar-render");
    out_.str("");
    err_.str("");
    return RunRenderCommand(args, out_, err_);
  }

  fs::path dir_;
  std::string out_file_;
  std::ostringstream out_, err_;
};

TEST_F(RenderCommandTest, DefaultsDrawTheDefaultPicture) {
  EXPECT_EQ(Run({"-o", out_file_}), kExitOk) << err_.str();
  EXPECT_EQ(ReadFile(out_file_), Expected(DefaultDrawParams()));
  EXPECT_EQ(err_.str(), "");
}

TEST_F(RenderCommandTest, EveryOptionSetsItsOwnFieldInEitherForm) {
  // Give field n (in reading order) a distinct value through its option.
  for (size_t n = 0; n < kDrawParamFields.size(); ++n) {
    const TDrawParamField& f = kDrawParamFields[n];
    TDrawParams expected = DefaultDrawParams();
    const int32_t value = (f.member == &TDrawParams::ElevationDeg) ? 33 : 3;
    expected.*f.member = value;
    const std::string option = std::string("--") + f.optionName;
    const bool equalsForm = n % 2 == 0;
    const std::vector<std::string> args =
        equalsForm ? std::vector<std::string>{option + "=" + std::to_string(value), "-o", out_file_}
                   : std::vector<std::string>{option, std::to_string(value), "-o", out_file_};
    ASSERT_EQ(Run(args), kExitOk) << option << ": " << err_.str();
    EXPECT_EQ(ReadFile(out_file_), Expected(expected)) << option;
  }
}

TEST_F(RenderCommandTest, ValuesUseTheFieldConversion) {
  struct Case {
    std::vector<std::string> args;
    TDrawParams expected;
  };
  TDrawParams e45 = DefaultDrawParams();
  e45.ElevationDeg = 45;
  TDrawParams behind = DefaultDrawParams();
  behind.PlaneDistance = -50;
  const Case cases[] = {{{"--elevation-deg= $2D"}, e45},
                        {{"--elevation-deg", "0x2d"}, e45},
                        {{"--plane-distance", "-50"}, behind},
                        {{"--plane-distance=-50"}, behind},
                        {{"--plane-distance", "$FFFFFFCE"}, behind}};
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", out_file_});
    ASSERT_EQ(Run(args), kExitOk) << c.args[0] << err_.str();
    EXPECT_EQ(ReadFile(out_file_), Expected(c.expected)) << c.args[0];
  }
}

TEST_F(RenderCommandTest, PassErrorsPrintTheBoxTextAndWriteNoFile) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--move-y=abc"}, "'abc' は数値ではありません.\n"},
      {{"--move-y", "-$2D"}, "'-$2D' は数値ではありません.\n"},
      {{"--x-number="}, "'' は数値ではありません.\n"},
      {{"--x-number", ""}, "'' は数値ではありません.\n"},
      {{"--slant2-number=1", "--slant2-slope-den=0"}, "0 による浮動小数点数除算.\n"},
      {{"--slant1-number=1", "--slant1-slope-num=0", "--slant1-slope-den=0"}, "不正な浮動小数点数演算命令.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", out_file_});
    EXPECT_EQ(Run(args), kExitPassFailed) << c.args[0];
    EXPECT_EQ(err_.str(), c.message);
    EXPECT_FALSE(fs::exists(out_file_));
  }
}

TEST_F(RenderCommandTest, UnwritableFileIsAnError) {
  const std::string target = (dir_ / "no such folder" / "x.bmp").string();
  EXPECT_EQ(Run({"-o", target}), kExitPassFailed);
  EXPECT_EQ(err_.str(), "ファイル " + target + " を作成できません.\n");
}

TEST_F(RenderCommandTest, UsageErrorsExitWithTwo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--elevation-deg=3"}, {"--bogus=1", "-o", out_file_}, {"-o"}, {"-o", out_file_, "extra"}}) {
    EXPECT_EQ(Run(args), kExitUsage);
    EXPECT_NE(err_.str().find("usage: "), std::string::npos) << err_.str();
  }
  EXPECT_FALSE(fs::exists(out_file_));
}

TEST_F(RenderCommandTest, HelpListsEveryOptionWithItsDefault) {
  EXPECT_EQ(Run({"--help"}), kExitOk);
  const std::string help = out_.str();
  for (const TDrawParamField& f : kDrawParamFields) {
    const size_t at = help.find(std::string("--") + f.optionName + " ");
    ASSERT_NE(at, std::string::npos) << f.optionName;
    const std::string line = help.substr(at, help.find('\n', at) - at);
    EXPECT_NE(line.find(std::string("(default ") + f.defaultText + ")"), std::string::npos) << line;
    EXPECT_NE(line.find(f.meaning), std::string::npos) << line;
  }
}

TEST_F(RenderCommandTest, InterruptWritesNothing) {
  std::atomic<bool> interrupted{true};
  EXPECT_EQ(RunRenderCommand({"pexolar-render", "-o", out_file_}, out_, err_, {&interrupted, false}), kExitInterrupted);
  EXPECT_FALSE(fs::exists(out_file_));
  EXPECT_EQ(fs::directory_iterator(dir_), fs::directory_iterator()) << "no temporary file either";
}

TEST(RenderBinaryTest, CtrlCStopsAnEndlessPassWithoutAFile) {
  const fs::path dir = fs::temp_directory_path() / ("pexolar-int-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "never.bmp").string();
  const pid_t child = ::fork();
  if (child == 0) {
    // Four billion lines scattered over the plane: only an interrupt ends this pass.
    ::execl(PEXOLAR_RENDER_PATH, "pexolar-render", "--x-number=2147483647", "--x-interval=1640531527", "-o", file.c_str(),
            static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::usleep(300 * 1000);
  ::kill(child, SIGINT);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitInterrupted);
  EXPECT_EQ(fs::directory_iterator(dir), fs::directory_iterator());
  fs::remove_all(dir);
}

TEST(RenderBinaryTest, ExitCodesOfTheRealProgram) {
  const fs::path file = fs::temp_directory_path() / ("pexolar-bin-" + std::to_string(::getpid()) + ".bmp");
  auto status = [](const std::string& command) {
    const int s = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  };
  const std::string bin = PEXOLAR_RENDER_PATH;
  EXPECT_EQ(status(bin + " --elevation-deg 30 -o '" + file.string() + "'"), 0);
  EXPECT_EQ(fs::file_size(file), 750054u);
  EXPECT_EQ(status(bin + " --elevation-deg x -o '" + file.string() + "'"), 1);
  EXPECT_EQ(status(bin + " --nope"), 2);
  fs::remove(file);
}

}  // namespace
}  // namespace pexolar
