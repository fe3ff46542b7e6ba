// The copied command line: shell quoting checked against a real shell, and the
// command run by the renderer gives back exactly the field texts.

#include "export/params/command_line_text.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "cli/render_command.h"
#include "core/draw_params.h"
#include "export/formats/bmp_file.h"
#include "picture_support.h"
#include "render/drawing_pass.h"
#include "temp_folder.h"

namespace pexolar {
namespace {

using testing_support::ReadFile;

// The words a shell makes of a line, each printed with a NUL after it: bash,
// as a user pastes into, or /bin/sh.
std::vector<std::string> ShellWords(const std::string& line, const std::string& shell = "bash") {
  // The line reaches the shell untouched through the environment.
  ::setenv("PEXOLAR_TEST_LINE", ("printf '%s\\0' " + line).c_str(), 1);
  FILE* pipe = ::popen((shell + " -c 'eval \"$PEXOLAR_TEST_LINE\"'").c_str(), "r");
  if (!pipe) return {};
  std::string output;
  char buffer[4096];
  for (size_t n; (n = ::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  ::pclose(pipe);
  std::vector<std::string> words;
  for (size_t start = 0, end; (end = output.find('\0', start)) != std::string::npos; start = end + 1) {
    words.push_back(output.substr(start, end - start));
  }
  return words;
}

// Texts a field can hold that a shell would otherwise split, expand or eat.
const std::vector<std::string> kAwkwardTexts{
    "",        " 30",      "-5",         "$FF",       "$(rm -rf x)", "`id`",      "a'b",        "'",
    "\"q\"",   "x y\tz",   "*",          "~",         "#1",          "a;b&c|d",   "\\",         "!",
    "1000",    "0x1F",     "\xe5\x8f\x82", "--x-number=3", "a\nb",     "%d",        "{1,2}",     "=",
    "\x01" "F", "\x1b[31m", "a\x7f", "\r", "'\t\\", "$'x'",
};

bool HasControlByte(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

TEST(ShellQuoteTest, TheShellReadsEveryWordBackUnchanged) {
  for (const std::string& text : kAwkwardTexts) {
    const std::vector<std::string> words = ShellWords(ShellQuote(text));
    ASSERT_EQ(words.size(), 1u) << ShellQuote(text);
    EXPECT_EQ(words[0], text) << ShellQuote(text);
    // Without control bytes the quoting is plain POSIX, which every sh reads.
    if (!HasControlByte(text)) {
      EXPECT_EQ(ShellWords(ShellQuote(text), "/bin/sh"), words) << ShellQuote(text);
    }
  }
}

TEST(ShellQuoteTest, ControlBytesAreWrittenOutSoThatPastingTypesNothingElse) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"a\tb", "$'a\\tb'"},           {"1\n", "$'1\\n'"},          {"\x01" "F", "$'\\x01F'"},
      {"\x1b[31m", "$'\\x1B[31m'"},    {"it's\r", "$'it\\'s\\x0D'"}, {"\\\x7f", "$'\\\\\\x7F'"},
  };
  for (const auto& [word, quoted] : cases) {
    EXPECT_EQ(ShellQuote(word), quoted) << word;
    for (const char c : ShellQuote(word)) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << quoted;
  }
}

TEST(ShellQuoteTest, PlainWordsStayUnquotedAndOthersGetSingleQuotes) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"30", "30"},         {"-5", "-5"},   {"pexolar.png", "pexolar.png"}, {"frame-%03d.gif", "frame-%03d.gif"},
      {"", "''"},           {" 30", "' 30'"}, {"$FF", "'$FF'"},           {"a'b", "'a'\\''b'"},
      {"my pictures/x.png", "'my pictures/x.png'"},
  };
  for (const auto& [word, quoted] : cases) EXPECT_EQ(ShellQuote(word), quoted) << word;
}

TEST(RenderCommandLineTest, ListsOnlyTheTextsThatDifferFromTheDefaults) {
  TParamTexts texts = DefaultParamTexts();
  EXPECT_EQ(RenderCommandLine(texts), "pexolar-render -o pexolar.png");
  texts[0] = std::string("30");
  texts[9] = std::string("2");  // slant1-number
  EXPECT_EQ(RenderCommandLine(texts), "pexolar-render --elevation-deg=30 --slant1-number=2 -o pexolar.png");
  texts[1] = std::string("-50");
  EXPECT_EQ(RenderCommandLine(texts, "a b.gif"),
            "pexolar-render --elevation-deg=30 --plane-distance=-50 --slant1-number=2 -o 'a b.gif'");
  // A renderer named by its path, as the shell must find it.
  EXPECT_EQ(RenderCommandLine(DefaultParamTexts(), "x.png", "/opt/my build/pexolar-render"),
            "'/opt/my build/pexolar-render' -o x.png");
}

class CopiedCommandTest : public testing_support::TempFolderTest {
 protected:
  // Runs the words of a copied command line, as the shell splits them, in the
  // renderer; extra words go before the output.
  int RunCopied(const std::string& line, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = ShellWords(line);
    EXPECT_GE(args.size(), 3u);
    EXPECT_EQ(args.front(), "pexolar-render");
    args.insert(args.end() - 2, extra.begin(), extra.end());
    return RunRenderCommand(args, out_, err_);
  }
  std::ostringstream out_, err_;
};

TEST_F(CopiedCommandTest, TheRendererTakesBackExactlyTheFieldTexts) {
  // Every field holds an awkward text, defaults included: the command must
  // give the renderer each one as it is, also when it cannot be drawn.
  for (size_t shift = 0; shift < 3; ++shift) {
    TParamTexts texts = DefaultParamTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
      if ((i + shift) % 3 != 0) texts[i] = kAwkwardTexts[(i + shift) % kAwkwardTexts.size()];
    }
    const std::string params = (dir_ / "params.txt").string();
    const std::string line = RenderCommandLine(texts);
    // Without -o the renderer only writes the parameters it was given.
    std::vector<std::string> args = ShellWords(line);
    ASSERT_GE(args.size(), 3u);
    args.resize(args.size() - 2);
    args.push_back("--write-params=" + params);
    ASSERT_EQ(RunRenderCommand(args, out_, err_), kExitOk) << line << "\n" << err_.str();
    EXPECT_EQ(ParseParamFile(ReadFile(params), params), texts) << line;
  }
}

TEST_F(CopiedCommandTest, TheCommandDrawsTheSamePicture) {
  TParamTexts texts = DefaultParamTexts();
  texts[0] = std::string(" 30");
  texts[1] = std::string("-50");
  texts[9] = std::string("$2");
  const std::string output = (dir_ / "picture one.bmp").string();
  ASSERT_EQ(RunCopied(RenderCommandLine(texts, output)), kExitOk) << err_.str();
  TCanvas canvas;
  RunDrawingPass(canvas, [&] {
    return ConvertDrawParams([&](const TDrawParamField& field) {
      return texts[static_cast<size_t>(&field - kDrawParamFields.data())];
    });
  });
  const std::vector<uint8_t> expected = EncodeBmp(canvas);
  EXPECT_EQ(ReadFile(output), std::string(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace pexolar
