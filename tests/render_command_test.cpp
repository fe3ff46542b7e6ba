/*
 * Tests of the render command. Most cases call RunRenderCommand in-process, capture its standard
 * output and standard error in string streams, and compare the files it writes byte for byte with
 * pictures drawn directly through RunDrawingPass and the encoders. Usage mistakes are a parameter
 * table checked for exact error text. The real binary, started as a child process or through the
 * shell, is used for signals, closed or full streams and exit statuses. The fixture gives each
 * test its own folder dir_, and Run clears both streams before each call, so every check sees only
 * the latest call's output.
 */
#include "cli/render_command.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "export/figures/figure_file.h"
#include "export/formats/bmp_file.h"
#include "export/params/command_line_text.h"
#include "export/params/figure_options.h"
#include "export/formats/gif_file.h"
#include "export/params/lessons.h"
#include "export/params/param_file.h"
#include "export/formats/picture_params.h"
#include "export/formats/png_file.h"
#include "export/params/program_version.h"
#include "child_process.h"
#include "format_support.h"
#include "picture_support.h"
#include "temp_folder.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"
#include "render/figure_dots.h"
#include "render/ghost.h"
#include "render/picture_layout.h"
#include "render/picture_overlay.h"
#include "render/picture_session.h"
#include "render/readout_text.h"

namespace pexolar {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;

// The reference picture: the plain pass for p, called with no layout argument and encoded as BMP.
// It is returned as a string so it compares directly with ReadFile of what the command wrote.
std::string Expected(const TDrawParams& p) {
  TCanvas canvas;
  RunDrawingPass(canvas, [&] { return p; });
  const std::vector<uint8_t> bytes = EncodeBmp(canvas);
  return {bytes.begin(), bytes.end()};
}

class RenderCommandTest : public testing_support::TempFolderTest {
 protected:
  // Only the name is set and no file is created, so a test can check that a failing run left
  // out_file_ absent.
  void SetUp() override {
    out_file_ = (dir_ / "out.bmp").string();
  }

  // args is taken by value, so the program name is put in front without touching the caller's
  // vector. Both streams are emptied first, so err_ and out_ hold only this call's text; a test
  // that runs several times must read them before the next Run.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "pexolar-render");
    out_.str("");
    err_.str("");
    return RunRenderCommand(args, out_, err_);
  }

  // Where most tests ask the command to write, inside the per-test folder that FilesInFolder
  // counts.
  std::string out_file_;
  std::ostringstream out_, err_;
};

// An empty err_ also shows that a plain default run prints no warning.
TEST_F(RenderCommandTest, DefaultsDrawTheDefaultPicture) {
  EXPECT_EQ(Run({"-o", out_file_}), kExitOk) << err_.str();
  EXPECT_EQ(ReadFile(out_file_), Expected(DefaultDrawParams()));
  EXPECT_EQ(err_.str(), "");
}

// Each pass changes exactly one field, so a picture that matches Expected shows that the option
// reached its own field and no other.
TEST_F(RenderCommandTest, EveryOptionSetsItsOwnFieldInEitherForm) {
  // Give field n (in reading order) a distinct value through its option.
  for (size_t n = 0; n < kDrawParamFields.size(); ++n) {
    const TDrawParamField& f = kDrawParamFields[n];
    TDrawParams expected = DefaultDrawParams();
    // Elevation gets 33 and every other field gets 3.
    const int32_t value = (f.member == &TDrawParams::ElevationDeg) ? 33 : 3;
    expected.*f.member = value;
    const std::string option = std::string("--") + f.optionName;
    // Even-numbered fields use the one-word --name=value form and odd-numbered ones put the value
    // in its own word, so across the table both ways of reading are exercised.
    const bool equalsForm = n % 2 == 0;
    const std::vector<std::string> args =
        equalsForm ? std::vector<std::string>{option + "=" + std::to_string(value), "-o", out_file_}
                   : std::vector<std::string>{option, std::to_string(value), "-o", out_file_};
    ASSERT_EQ(Run(args), kExitOk) << option << ": " << err_.str();
    EXPECT_EQ(ReadFile(out_file_), Expected(expected)) << option;
  }
}

// The values go through the same conversion as the parameter texts. " $2D" (leading space, $
// hexadecimal) and "0x2d" both give 45. "$FFFFFFCE" is 4294967246 = 2^32 - 50, read as a 32-bit
// two's complement -50.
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

// A value the pass cannot convert, or a slope it cannot form, fails with kExitFailed. err_ then
// holds only the pass's message: no program-name prefix and no usage line. No file is left behind.
TEST_F(RenderCommandTest, PassErrorsPrintTheBoxTextAndWriteNoFile) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // "-$2D" is refused, so a sign in front of the $ form is not accepted. An empty value is refused
  // in both forms.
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
    EXPECT_EQ(Run(args), kExitFailed) << c.args[0];
    EXPECT_EQ(err_.str(), c.message);
    EXPECT_FALSE(fs::exists(out_file_));
  }
}

// The folder in the target path does not exist. The message ends with the system's text for that
// error on its own line.
TEST_F(RenderCommandTest, UnwritableFileIsAnErrorWithTheSystemsReason) {
  const std::string target = (dir_ / "no such folder" / "x.bmp").string();
  EXPECT_EQ(Run({"-o", target}), kExitFailed);
  EXPECT_EQ(err_.str(), "ファイル " + target + " を作成できません.\nNo such file or directory\n");
}

// "-" sends the BMP bytes to out_ and creates no file named "-".
TEST_F(RenderCommandTest, DashWritesThePictureToStandardOutputButNotToATerminal) {
  EXPECT_EQ(Run({"--elevation-deg", "30", "-o", "-"}), kExitOk) << err_.str();
  TDrawParams p = DefaultDrawParams();
  p.ElevationDeg = 30;
  EXPECT_EQ(out_.str(), Expected(p));
  EXPECT_FALSE(fs::exists("-"));

  out_.str("");
  // With these run options the command treats standard output as a terminal. It refuses with
  // kExitUsage and writes nothing to out_.
  EXPECT_EQ(RunRenderCommand({"pexolar-render", "-o", "-"}, out_, err_, {nullptr, false, true, -1}), kExitUsage);
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find("standard output is a terminal"), std::string::npos) << err_.str();
}

// One usage mistake: the arguments, and the problem lines expected before the usage line, in
// order.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> problems;  // the lines before the usage line, in order
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// Several rows expect more than one problem, so the parser reports every mistake it finds in one
// run instead of stopping at the first. Arithmetic in the rows: move-y=0:10000:1 gives 10001
// frames, one over the limit. A --frame-ms value written in other digits, or with a "+" sign, is
// refused. After --output, a word that starts with "--" counts as a missing value, not as a file
// name.
const UsageCase kUsageCases[] = {
    {"NothingGiven", {}, {"--output is required: name a file, or - for standard output"}},
    {"NoOutput", {"--elevation-deg=3"}, {"--output is required: name a file, or - for standard output"}},
    {"OutputIsTheLastArgument", {"-o"}, {"-o needs a value"}},
    {"OutputNameLooksLikeAnOption", {"--output", "--x-number"}, {"--output needs a value", "--x-number needs a value"}},
    {"OutputNameLooksLikeAShortOption", {"-o", "-x"},
     {"-o: '-x' looks like an option, not a file name (write ./-x to mean a file)"}},
    {"EmptyOutputNameInEitherForm", {"-o", ""}, {"-o needs a file name"}},
    {"EmptyOutputNameWithEquals", {"--output="}, {"--output needs a file name"}},
    {"ValueMissingBeforeTheNextOption", {"--elevation-deg", "-o", "out.bmp"}, {"--elevation-deg needs a value"}},
    {"UnknownOptionsInTheOrderGivenWithTheNearestName",
     {"--elevaton-deg", "30", "--bogus=1", "-o", "x.bmp", "extra"},
     {"unknown option '--elevaton-deg'; did you mean '--elevation-deg'?", "unknown option '--bogus'",
      "unexpected argument 'extra'"}},
    {"ControlCharactersAreShownEscaped", {"--\x1b]0;title\x07", "-o", "x.bmp"},
     {"unknown option '--\\x1b]0;title\\x07'"}},
    {"UnknownFormat", {"--format", "jpg", "-o", "x"}, {"--format: 'jpg' is not one of bmp, png, svg, pdf, gif"}},
    {"SweepStepOfZero", {"--sweep", "elevation-deg=0:90:0", "-o", "a.gif"}, {"--sweep: the step must not be 0"}},
    {"SweepOfTooManyFrames", {"--sweep=move-y=0:10000:1", "-o", "a.gif"}, {"--sweep: 10001 frames are more than 10000"}},
    {"SweepStepAwayFromTheEnd", {"--sweep=move-y=0:10:-1", "-o", "a.gif"}, {"--sweep: a step of -1 never gets from 0 to 10"}},
    {"SweepOfAnUnknownName", {"--sweep=elevation=0:10:1", "-o", "a.gif"},
     {"--sweep: 'elevation' is not a parameter's name (as in elevation-deg=0:90:15)"}},
    {"SweepWithoutCounterOrGif", {"--sweep=move-y=0:10:1", "-o", "a.png"},
     {"--sweep: name the frames with a counter such as frame-%03d.png, or write one .gif"}},
    {"SweepWithOnlyParametersToWrite", {"--sweep=move-y=0:10:1", "--write-params", "p.txt"}, {"--sweep needs --output"}},
    {"TwoSweeps", {"--sweep=move-y=0:10:1", "--sweep=move-x=0:10:1", "-o", "a.gif"},
     {"--sweep is given 2 times; a sweep varies one parameter"}},
    {"SweepNameWithTwoCounters", {"--sweep=move-y=0:1:1", "-o", "f-%d-%02d.png"},
     {"--sweep: the name holds two frame counters; keep one (write %% for a percent sign)"}},
    {"SweepCounterWiderThanAFileName", {"--sweep=move-y=0:1:1", "-o", "f-%0300d.png"},
     {"--sweep: a counter 300 digits wide does not fit in a file name (255 bytes)"}},
    {"WriteParamsOverThePicture", {"-o", "x.png", "--write-params", "./x.png"},
     {"--write-params './x.png' names the picture being written; choose another name"}},
    {"WriteParamsOverAFrame", {"--sweep=move-y=0:3:1", "-o", "f-%d.png", "--write-params", "f-2.png"},
     {"--write-params 'f-2.png' names the picture being written; choose another name"}},
    {"FrameTimeOutOfRange", {"--frame-ms", "0", "-o", "a.gif"},
     {"--frame-ms: '0' is not a whole number of milliseconds from 1 to 655350"}},
    {"FrameTimeInOtherDigits", {"--frame-ms", "\u0661\u0660\u0660", "-o", "a.gif"},
     {"--frame-ms: '\u0661\u0660\u0660' is not a whole number of milliseconds from 1 to 655350"}},
    {"FrameTimeWithASign", {"--frame-ms", "+100", "-o", "a.gif"},
     {"--frame-ms: '+100' is not a whole number of milliseconds from 1 to 655350"}},
    {"FlagWithAValue", {"--help=yes"}, {"--help takes no value", "--output is required: name a file, or - for standard output"}},
    {"UnknownOverlayPart", {"--overlay", "horizon,grid", "-o", "x.png"},
     {"--overlay: 'grid' is not one of horizon, vanishing-points, lines, labels, all"}},
    {"EmptyOverlayList", {"--overlay=", "-o", "x.png"},
     {"--overlay: '' is not one of horizon, vanishing-points, lines, labels, all"}},
    {"OverlayOnAConditionsTable", {"--overlay=all", "--conditions=t.csv", "-o", "s-{row}.png"},
     {"--overlay draws over one picture, not a --conditions table"}},
    {"PixelOutsideThePicture", {"--at", "500,3"}, {"--at: '500,3' is not a pixel X,Y with X and Y from 0 to 499"}},
    {"PixelWithoutAComma", {"--at=250"}, {"--at: '250' is not a pixel X,Y with X and Y from 0 to 499"}},
    {"UnknownPreset", {"--preset", "moon", "-o", "x.png"},
     {"--preset: 'moon' is not a lesson (railway, tiled-floor, lying-on-the-floor, ceiling, slanted-lines, from-above, "
      "turning-your-head, corridor, street, room, five-point-grid, six-point-grid)"}},
    {"PresetAndParams", {"--preset=ceiling", "--params", "p.txt", "-o", "x.png"},
     {"--preset and --params both give every parameter; choose one"}},
    {"GhostOnASweep", {"--ghost=p.txt", "--sweep=move-y=0:3:1", "-o", "a.gif"},
     {"--ghost lies under one picture, not a --sweep"}},
    {"UnknownProjection", {"--projection", "fisheye", "-o", "x.png"},
     {"--projection: 'fisheye' is not one of equidistant, gnomonic, stereographic, equal-area, orthographic"}},
    {"ProjectionInAnotherCase", {"--projection=Gnomonic", "--describe"},
     {"--projection: 'Gnomonic' is not one of equidistant, gnomonic, stereographic, equal-area, orthographic"}},
    {"DescribeAndPictureBothOnStandardOutput", {"--describe", "-o", "-"},
     {"-o - and --describe would both write to standard output; name a file with -o"}},
    {"UnknownStyle", {"--style", "curves", "-o", "x.png"}, {"--style: 'curves' is not a style (dots, lines)"}},
    {"SizeNotANumber", {"--size=big", "-o", "x.png"}, {"--size: 'big' is not a whole number of pixels from 1 to 16000"}},
    {"UnknownPage", {"--page", "B5", "-o", "x.pdf"},
     {"--page: 'B5' is not a page (A5, A4, A3, A2, letter, legal, optionally followed by ,landscape)"}},
    {"NegativeMargin", {"--page=A4", "--margin=-3", "-o", "x.pdf"},
     {"--margin: '-3' is not a margin in millimetres from 0 to 100"}},
    {"DpiTooLow", {"--page=A4", "--dpi=1", "-o", "x.png"},
     {"--dpi: '1' is not a whole number of dots per inch from 10 to 2400"}},
    {"LineWidthZero", {"--line-width", "0", "-o", "x.png"},
     {"--line-width: '0' is not a line width from 0.01 to 50 (mm on a page, px otherwise)"}},
    {"ColourOfAnUnknownPart", {"--color", "sky=#0000ff", "-o", "x.png"},
     {"--color: 'sky=#0000ff' is not PART=#RRGGBB with PART one of y-parallel, x-parallel, slant1, slant2, circles, mark"}},
    {"ColourNotHex", {"--color", "mark=red", "-o", "x.png"},
     {"--color: 'mark=red' is not PART=#RRGGBB: the colour must be # and six hexadecimal digits"}},
    {"UnknownBackground", {"--background", "none", "-o", "x.png"},
     {"--background: 'none' is not a background (white, transparent or #RRGGBB)"}},
    {"BackgroundOfFiveDigits", {"--background=#12345", "-o", "x.bmp"},
     {"--background: '#12345' is not a background (white, transparent or #RRGGBB)"}},
    {"SizeAndScale", {"--size", "800", "--px-per-deg", "2", "-o", "x.png"},
     {"--size and --px-per-deg both set the size; give one"}},
    {"ScaleBeyondTheLargestSide", {"--px-per-deg", "50", "-o", "x.png"},
     {"--px-per-deg: '50' is not a number of pixels per degree from 0.0014 to 42.44: the side it gives must be a whole "
      "number of pixels from 1 to 16000"}},
    {"ScaleOfAVector", {"--px-per-deg", "2", "-o", "x.pdf"}, {"--px-per-deg is for PNG, GIF and BMP; a PDF takes --page to set its size"}},
    {"ScaleOnAPage", {"--px-per-deg=2", "--page=A4", "-o", "x.png"}, {"--px-per-deg and --page both set the size; give one"}},
    {"EmptyCaption", {"--caption=", "-o", "x.png"}, {"--caption: '' is not a caption: one line of 1 to 200 characters of UTF-8 text"}},
    {"TransparentBmp", {"--background", "transparent", "-o", "x.bmp"},
     {"--background transparent: a BMP has no transparency; write PNG, SVG or PDF"}},
    {"TransparentGif", {"--background", "transparent", "-o", "x.gif"},
     {"--background transparent: a GIF has no transparency; write PNG, SVG or PDF"}},
    {"SizeOfAVector", {"--size", "900", "-o", "x.svg"}, {"--size is for PNG, GIF and BMP; an SVG takes --page to set its size"}},
    {"DpiOfAPdfPage", {"--page", "A4", "--dpi", "300", "-o", "x.pdf"}, {"--dpi is for PNG, GIF and BMP pages; a PDF page is in points"}},
    {"MarginFillsThePage", {"--page", "A5", "--margin", "100", "-o", "x.pdf"}, {"--margin: 100 mm leaves no room for the picture"}},
    {"DpiWithoutPage", {"--dpi", "300", "-o", "x.png"}, {"--dpi needs --page: it gives the page's pixel size"}},
    {"GhostUnderAFigure", {"--ghost=p.txt", "--style=lines", "-o", "x.png"}, {"--ghost lies under the plain picture, not a figure"}},
    {"TurnNotAWholeNumber", {"--yaw-deg", "30.5", "--roll-deg=x", "-o", "x.bmp"},
     {"--yaw-deg: '30.5' is not a whole number of degrees", "--roll-deg: 'x' is not a whole number of degrees"}},
    {"TurnedGazeTableNotWorkedOut",
     {"--roll-deg=10", "--conditions", "table.csv", "-o", "f-%d.png"},
     {"--conditions: the geometry a table's manifest holds of a turned gaze is not worked out yet; leave out --yaw-deg "
      "and --roll-deg"}},
};

// Adds the table's parameter to the temp-folder fixture, so each row also checks FilesInFolder.
class RenderUsageTest : public RenderCommandTest, public ::testing::WithParamInterface<UsageCase> {};

// The expected error text is rebuilt exactly: each problem with the "pexolar-render: " prefix,
// then the single usage line. Nothing may reach standard output, and dir_ must stay empty.
TEST_P(RenderUsageTest, ExitsWithTwoNamingEachProblemAndWritesNothing) {
  EXPECT_EQ(Run(GetParam().args), kExitUsage);
  std::string expected;
  for (const std::string& problem : GetParam().problems) expected += "pexolar-render: " + problem + "\n";
  expected += "usage: pexolar-render [OPTIONS] -o FILE   (--help lists the options)\n";
  EXPECT_EQ(err_.str(), expected);
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(FilesInFolder(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, RenderUsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The number after "key": in a JSON text, from position `from` on.
double JsonNumber(const std::string& json, const std::string& key, size_t from = 0) {
  // The +4 skips the key's two quotes, the colon and the space. std::stod reads the leading number
  // and ignores the text after it. A missing key gives NAN, so any EXPECT_NEAR on it fails.
  const size_t at = json.find("\"" + key + "\": ", from);
  return at == std::string::npos ? NAN : std::stod(json.substr(at + key.size() + 4));
}

// With no -o the description goes to out_ and no file is written. The parameters are echoed under
// their option names.
TEST_F(RenderCommandTest, DescribePrintsTheGeometryAsJsonWithoutAFile) {
  ASSERT_EQ(Run({"--describe", "--elevation-deg=30", "--slant1-number", "1"}), kExitOk) << err_.str();
  const std::string json = out_.str();
  EXPECT_EQ(FilesInFolder(), 0u);
  EXPECT_NE(json.find("\"elevation-deg\": 30,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"slant1-number\": 1,"), std::string::npos) << json;
  for (const char* family : {"{\"name\": \"y-parallel\", \"lines\": 21", "{\"name\": \"x-parallel\", \"lines\": 21",
                             "{\"name\": \"slant1\", \"lines\": 3", "{\"name\": \"slant2\", \"lines\": 0"})
    EXPECT_NE(json.find(family), std::string::npos) << family;
  // The lines parallel to the y axis meet 60 degrees above the centre and
  // come from 120 degrees below it.
  const size_t y = json.find("\"y-parallel\"");
  // Both searches start after "y-parallel", so the first "x" and "y" keys after each one belong to
  // that family's points.
  const size_t toward = json.find("\"toward\"", y), away = json.find("\"away\"", y);
  EXPECT_NEAR(JsonNumber(json, "x", toward), 250, 1e-9);
  // Sixty degrees is π/3 radians, so the meeting point lies RetinaScale·π/3 pixels above the
  // centre row 250. The point they come from, 120 degrees off, lies RetinaScale·2π/3 below it.
  EXPECT_NEAR(JsonNumber(json, "y", toward), 250 - RetinaScale * M_PI / 3, 1e-9);
  EXPECT_NEAR(JsonNumber(json, "angle_deg", toward), 60, 1e-9);
  EXPECT_NEAR(JsonNumber(json, "azimuth_deg", toward), 90, 1e-9);
  EXPECT_NEAR(JsonNumber(json, "y", away), 250 + RetinaScale * M_PI * 2 / 3, 1e-9);
  EXPECT_NE(json.find("\"in_picture\": true", toward), std::string::npos);
  EXPECT_NE(json.find("\"horizon\": [\n    ["), std::string::npos);
  // A single horizon piece, starting at index 0 of the point list.
  EXPECT_NE(json.find("\"horizon_piece_starts\": [0],"), std::string::npos);
  // 2 x 21 x 201 axis-parallel samples and 3 x 2001 slanted ones, all in front.
  EXPECT_EQ(JsonNumber(json, "samples"), 2 * 21 * 201 + 3 * 2001);
  // Every sample is in front of the eye here, so the dot count equals the sample count.
  EXPECT_EQ(JsonNumber(json, "dots"), 2 * 21 * 201 + 3 * 2001);
  EXPECT_EQ(json.back(), '\n');
}

TEST_F(RenderCommandTest, DescribeCountsTheSamplesThatGetNoDot) {
  // With the eye on the plane the samples with y = 0 lie 90 degrees from
  // the gaze: one per line parallel to the y axis, and the whole line y = 0.
  ASSERT_EQ(Run({"--describe", "--elevation-deg=30", "--plane-distance=0"}), kExitOk) << err_.str();
  // 2 × 21 × 201 = 8442 samples. The dots are 8442 - 21 - 201 = 8220: one lost sample on each of
  // the 21 lines, plus all 201 on the line y = 0.
  EXPECT_EQ(JsonNumber(out_.str(), "samples"), 2 * 21 * 201);
  EXPECT_EQ(JsonNumber(out_.str(), "dots"), 2 * 21 * 201 - 21 - 201);
}

// The text of a JSON member's value, as printed.
std::string JsonText(const std::string& json, const std::string& name) {
  // Returns the value's text up to the next comma, newline or closing brace, or "" when the member
  // is absent. Counts too large for a double are compared through this text.
  const size_t at = json.find("\"" + name + "\": ");
  if (at == std::string::npos) return "";
  const size_t from = at + name.size() + 4;
  return json.substr(from, json.find_first_of(",\n}", from) - from);
}

// Each option at 2147483647 gives 2 × 2147483647 + 1 = 4294967295 lines. (2^32 - 1)^2 = 2^64 -
// 2^33 + 1 = 18446744065119617025, and twice that is 36893488130239234050.
TEST_F(RenderCommandTest, DescribeCountsExactlyBeyondSixtyFourBits) {
  // Both axis-parallel families at their largest: 4294967295 lines of
  // 4294967295 samples each, 2 * (2^32 - 1)^2 in all, more than 2^64.
  std::vector<std::string> args = {"--describe"};
  for (const char* option : {"--x-number", "--y-number", "--move-x", "--move-y"})
    args.insert(args.end(), {option, "2147483647"});
  ASSERT_EQ(Run(args), kExitOk) << err_.str();
  EXPECT_EQ(JsonText(out_.str(), "samples"), "36893488130239234050");
  EXPECT_EQ(JsonText(out_.str(), "dots"), "36893488130239234050") << "at elevation 0 every sample gets its dot";
  // Adding 70000 slanted lines at elevation 30 makes a dot count that is not worked out sample by
  // sample. The description prints null instead.
  args.insert(args.end(), {"--elevation-deg", "30", "--slant1-number", "70000"});
  ASSERT_EQ(Run(args), kExitOk) << err_.str();
  EXPECT_EQ(JsonText(out_.str(), "dots"), "null") << "too many samples to check one by one: said, not guessed";
}

// The pass stops at a slanted family whose slope cannot be formed; the
// description says so the same way, instead of describing a picture that
// cannot be drawn.
TEST_F(RenderCommandTest, DescribeFailsAsThePassFails) {
  // The three ways in (--describe, --at and a picture file) fail with the same pass message and
  // print nothing on standard output.
  for (const std::vector<std::string>& extra : {std::vector<std::string>{"--describe"}, {"--at", "250,250"},
                                               {"-o", out_file_}}) {
    std::vector<std::string> args = {"--slant1-number", "3", "--slant1-slope-den", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(Run(args), kExitFailed) << extra[0];
    EXPECT_EQ(err_.str(), "0 による浮動小数点数除算.\n") << extra[0];
    EXPECT_EQ(out_.str(), "") << extra[0];
  }
}

// The command line answers from the same session as the window and the
// page: its readout, counts and errors are the session's, set by set.
TEST_F(RenderCommandTest, AtDescribeAndErrorsAreThePictureSessions) {
  // The sets include a slope that cannot be formed, a value that is not a number, a projection,
  // and turned gazes, so both the fault path and the readout path are compared.
  const std::vector<std::vector<std::string>> sets = {
      {"--elevation-deg", "30"},
      {"--elevation-deg", "75", "--plane-distance", "-40", "--slant1-number", "4", "--slant1-slope-den", "3"},
      {"--slant1-number", "2", "--slant1-slope-den", "0"},
      {"--move-y", "many"},
      {"--projection", "stereographic", "--elevation-deg", "45"},
      {"--yaw-deg", "35", "--roll-deg", "-20", "--elevation-deg", "40", "--slant1-number", "3"},
      {"--yaw-deg", "-150", "--plane-distance", "-30", "--projection", "equal-area"},
  };
  const std::vector<std::array<int, 2>> pixels = {{250, 250}, {250, 170}, {120, 333}, {499, 0}};
  for (const std::vector<std::string>& set : sets) {
    TParamTexts texts = DefaultParamTexts();
    TPictureLayout layout;
    // The option and value pairs are turned into what the session takes. Projection and turn
    // options go to the layout; every other option goes, without its leading "--", to the
    // parameter texts. Each set must therefore be whole pairs.
    for (size_t i = 0; i + 1 < set.size(); i += 2) {
      if (set[i] == "--projection") layout.projection = *ProjectionFromName(set[i + 1]);
      else if (set[i] == "--yaw-deg") layout.turn.yawDeg = std::stoi(set[i + 1]);
      else if (set[i] == "--roll-deg") layout.turn.rollDeg = std::stoi(set[i + 1]);
      else texts[*ParamIndexOf(set[i].substr(2))] = set[i + 1];
    }
    // The reference: a session drawn with the fast pass. Its Fault, its ReadoutAt and its Counts
    // are what the command line must reproduce.
    TPictureSession session;
    session.Draw(texts, layout, [&](TCanvas& canvas, const TReadDrawParams& read) {
      RunFastDrawingPass(canvas, read, nullptr, layout);
    });
    for (const auto& [x, y] : pixels) {
      std::vector<std::string> args = set;
      args.insert(args.end(), {"--at", std::to_string(x) + "," + std::to_string(y)});
      const int status = Run(args);
      // When the session faulted, every --at run must fail with the session's message plus a
      // newline. Otherwise each pixel's printed readout must equal the session's.
      if (session.Fault()) {
        EXPECT_EQ(status, kExitFailed) << set[1];
        EXPECT_EQ(err_.str(), session.Fault()->message + "\n") << set[1];
      } else {
        EXPECT_EQ(status, kExitOk) << set[1] << err_.str();
        EXPECT_EQ(out_.str(), session.ReadoutAt(x, y) + "\n") << set[1] << " at " << x << "," << y;
      }
    }
    std::vector<std::string> describe = set;
    describe.push_back("--describe");
    // A failing --describe is allowed only when the session faulted too.
    if (Run(describe) == kExitOk) EXPECT_EQ(JsonText(out_.str(), "samples"), CountDigits(session.Counts().samples));
    else EXPECT_TRUE(session.Fault()) << set[1];
  }
}

// Each projection draws the plain pass's picture in it; the equidistant
// one, named or not, is the program's own picture to the byte.
TEST_F(RenderCommandTest, ProjectionDrawsThePictureInTheProjectionChosen) {
  // The reference for each projection is RunDrawingPass at PictureSize in that projection. Only
  // the equidistant one may equal the picture drawn with no --projection.
  TDrawParams p = DefaultDrawParams();
  p.ElevationDeg = 30;
  ASSERT_EQ(Run({"--elevation-deg=30", "-o", out_file_}), kExitOk) << err_.str();
  const std::string unnamed = ReadFile(out_file_);
  EXPECT_EQ(unnamed, Expected(p));
  for (const TProjection projection : kProjections) {
    const std::string name(ProjectionName(projection));
    ASSERT_EQ(Run({"--elevation-deg=30", "--projection", name, "-o", out_file_}), kExitOk) << err_.str();
    TCanvas canvas;
    RunDrawingPass(canvas, [&] { return p; }, {PictureSize, projection});
    const std::vector<uint8_t> bytes = EncodeBmp(canvas);
    EXPECT_EQ(ReadFile(out_file_), std::string(bytes.begin(), bytes.end())) << name;
    EXPECT_EQ(ReadFile(out_file_) == unnamed, projection == TProjection::Equidistant) << name;
  }
}

// A turned gaze draws the plain pass's picture of that turn; a straight one,
// named or not, is the program's own picture to the byte.
// A room's faces come from a preset or file, options lay numbers over them,
// and the command line the program writes for a room draws it again.
TEST_F(RenderCommandTest, FaceOptionsBuildARoomOverAPresetAndTheWrittenCommandLineDrawsItAgain) {
  // The expected room: the corridor preset's faces, with the left wall moved to distance 5 and the
  // front wall replaced by one at distance 300 with three x lines. The command must reach the same
  // room through options laid over --preset.
  const TParamFile corridor = *LessonFile("corridor");
  TPictureLayout layout;
  layout.walls = corridor.walls;
  layout.walls.Of(TRoomFace::LeftWall)->distance = 5;
  layout.walls.Of(TRoomFace::FrontWall) = TFaceLines{.distance = 300, .xNumber = 3};
  ASSERT_EQ(Run({"--preset", "corridor", "--left-wall-distance", "5", "--front-wall-distance=300",
                 "--front-wall-x-number", "3", "--write-params", (dir_ / "room.txt").string(), "-o", out_file_}),
            kExitOk)
      << err_.str();
  const TDrawParams p = ConvertParamTexts(corridor.texts);
  TCanvas canvas;
  RunDrawingPass(canvas, [&] { return p; }, layout);
  const std::vector<uint8_t> bytes = EncodeBmp(canvas);
  const std::string picture(bytes.begin(), bytes.end());
  EXPECT_EQ(ReadFile(out_file_), picture);
  // The parameter file written alongside must read back the same faces.
  EXPECT_EQ(ReadParamFile(ReadFile(dir_ / "room.txt"), "room.txt")->walls, layout.walls);

  // The command line written for the same picture, run again.
  const std::string line = RenderCommandLine(corridor.texts, out_file_, "pexolar-render", layout);
  EXPECT_NE(line.find(" --front-wall-distance=300 --front-wall-x-number=3"), std::string::npos) << line;
  std::vector<std::string> words;
  std::istringstream split(line);
  for (std::string word; split >> word;) words.push_back(word.front() == '\'' ? word.substr(1, word.size() - 2) : word);
  // Removed so the second run has to write the picture again for the comparison to pass.
  std::filesystem::remove(out_file_);
  ASSERT_EQ(Run(std::vector<std::string>(words.begin() + 1, words.end())), kExitOk) << err_.str();
  EXPECT_EQ(ReadFile(out_file_), picture);

  // A bad number is a usage error naming its option; a table beside a room is refused.
  EXPECT_EQ(Run({"--ceiling-move-x", "far", "-o", out_file_}), kExitUsage);
  EXPECT_NE(err_.str().find("--ceiling-move-x: 'far' is not a whole number"), std::string::npos) << err_.str();
}

// A named zero yaw and roll must give the straight picture exactly. Each real turn must equal
// RunDrawingPass with that turn in the layout, and must differ from the straight one.
TEST_F(RenderCommandTest, YawAndRollTurnTheGaze) {
  TDrawParams p = DefaultDrawParams();
  p.ElevationDeg = 30;
  ASSERT_EQ(Run({"--elevation-deg=30", "--yaw-deg=0", "--roll-deg", "0", "-o", out_file_}), kExitOk) << err_.str();
  EXPECT_EQ(ReadFile(out_file_), Expected(p));
  for (const TGazeTurn turn : {TGazeTurn{30, 0}, TGazeTurn{0, -15}, TGazeTurn{-200, 45}}) {
    ASSERT_EQ(Run({"--elevation-deg=30", "--yaw-deg", std::to_string(turn.yawDeg), "--roll-deg",
                   std::to_string(turn.rollDeg), "-o", out_file_}),
              kExitOk)
        << err_.str();
    TPictureLayout layout;
    layout.turn = turn;
    TCanvas canvas;
    RunDrawingPass(canvas, [&] { return p; }, layout);
    const std::vector<uint8_t> bytes = EncodeBmp(canvas);
    EXPECT_EQ(ReadFile(out_file_), std::string(bytes.begin(), bytes.end())) << turn.yawDeg << " " << turn.rollDeg;
    EXPECT_NE(ReadFile(out_file_), Expected(p));
  }
  // A figure at another size follows the turn too: its dots are the turned
  // layout's, pixel for pixel (a BMP of a figure holds its pixels as drawn).
  TPictureLayout large;
  large.size = 1000;
  large.turn = {30, 10};
  ASSERT_EQ(Run({"--elevation-deg=30", "--yaw-deg=30", "--roll-deg=10", "--size=1000", "--no-circles", "--no-mark", "-o",
                 out_file_}),
            kExitOk)
      << err_.str();
  const std::string bmp = ReadFile(out_file_);
  const TFamilyDotMask mask = FamilyDotMaskPointByPoint(p, large, true);
  // 54 header bytes plus 1000 rows of 1000 × 3 bytes. A row of 3000 bytes is already a multiple of
  // 4, so no padding follows it.
  ASSERT_EQ(bmp.size(), 54u + 1000u * 3000u);
  int differing = 0, dots = 0;
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x) {
      // BMP rows run bottom-up, so picture row y is stored at row 999 - y. A pixel counts as dark
      // when its first stored byte (blue) is not 255.
      const size_t at = 54 + static_cast<size_t>(999 - y) * 3000 + static_cast<size_t>(x) * 3;
      const bool dark = static_cast<uint8_t>(bmp[at]) != 255;
      const bool dot = mask.cells[static_cast<size_t>(y) * 1000 + static_cast<size_t>(x)] != 0;
      differing += dark != dot;
      dots += dot;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(dots, 10000);
}

// --describe and --at place and read the picture in the projection chosen;
// the description names a projection other than the equidistant one.
TEST_F(RenderCommandTest, DescribeAndAtFollowTheProjection) {
  // An equidistant description has no "projection" member at all. A gnomonic one has it between
  // the parameters and the families.
  ASSERT_EQ(Run({"--describe", "--elevation-deg=30"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str().find("\"projection\""), std::string::npos);
  ASSERT_EQ(Run({"--describe", "--elevation-deg=30", "--projection=gnomonic"}), kExitOk) << err_.str();
  const std::string json = out_.str();
  EXPECT_NE(json.find("\n  },\n  \"projection\": \"gnomonic\",\n  \"families\": ["), std::string::npos) << json;
  const size_t toward = json.find("\"toward\"", json.find("\"y-parallel\""));
  // In the gnomonic picture the meeting point lies 76·tan 60° = 76√3 ≈ 131.6 pixels above the
  // centre.
  EXPECT_NEAR(JsonNumber(json, "y", toward), 250 - 76 * std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(JsonNumber(json, "angle_deg", toward), 60, 1e-9);
  // Directions 120 degrees from the gaze have no place in a flat picture.
  EXPECT_NE(json.find("\"away\": null", toward), std::string::npos);
  // Samples with y < -50 cos 30 / sin 30 = -86.6 lie behind the eye and get
  // no dot: 14 on each of the 21 lines parallel to the y axis, and the two
  // whole lines y = -90 and y = -100.
  EXPECT_EQ(JsonNumber(json, "samples"), 2 * 21 * 201);
  // 8442 - 21 × 14 - 2 × 201 = 8442 - 294 - 402 = 7746 dots.
  EXPECT_EQ(JsonNumber(json, "dots"), 2 * 21 * 201 - 21 * 14 - 2 * 201);

  TDrawParams p = DefaultDrawParams();
  p.ElevationDeg = 30;
  // The reference readout uses the geometry of the stereographic layout. Each pixel's shade comes
  // from the directly drawn picture: black or white.
  const TPictureLayout layout{PictureSize, TProjection::Stereographic};
  TCanvas picture;
  RunDrawingPass(picture, [&] { return p; }, layout);
  const TPlaneGeometry geometry(p, layout);
  for (const auto& [column, row] : {std::pair{250, 40}, std::pair{401, 250}, std::pair{120, 120}}) {
    const std::string at = std::to_string(column) + "," + std::to_string(row);
    ASSERT_EQ(Run({"--elevation-deg", "30", "--projection", "stereographic", "--at", at}), kExitOk) << err_.str();
    const TPixelShade shade = picture.Pixel(column, row) == clBlack ? TPixelShade::Black : TPixelShade::White;
    EXPECT_EQ(out_.str(), ReadoutText(&geometry.Readout(), column, row, shade, &geometry) + "\n") << at;
    // The stereographic picture's 90-degree circle lies 2 x 76 pixels out.
    EXPECT_EQ(out_.str().find("on the 90° circle") != std::string::npos, column == 401) << out_.str();
  }
}

// Each lesson is listed as its name, two spaces and its caption. An option given after --preset
// overrides the preset's own value.
TEST_F(RenderCommandTest, PresetsListAndDrawTheLessonsWithOptionsGivenWinning) {
  ASSERT_EQ(Run({"--list-presets"}), kExitOk) << err_.str();
  std::string expected;
  for (const TLesson& lesson : Lessons()) expected += std::string(lesson.name) + "  " + lesson.caption + "\n";
  EXPECT_EQ(out_.str(), expected);
  ASSERT_EQ(Run({"--preset", "ceiling", "--move-x=7", "-o", out_file_}), kExitOk) << err_.str();
  TDrawParams p = ConvertParamTexts(*LessonTexts("ceiling"));
  p.MoveX = 7;
  EXPECT_EQ(ReadFile(out_file_), Expected(p));
}

// The first run has only --write-params, so it writes a parameter file and no picture.
TEST_F(RenderCommandTest, GhostLiesLightUnderThePictureForComparison) {
  const std::string ghostParams = (dir_ / "at30.txt").string();
  ASSERT_EQ(Run({"--elevation-deg=30", "--write-params", ghostParams}), kExitOk) << err_.str();
  const std::string png = (dir_ / "compare.png").string();
  ASSERT_EQ(Run({"--ghost", ghostParams, "-o", png}), kExitOk) << err_.str();
  TDrawParams at30 = DefaultDrawParams();
  at30.ElevationDeg = 30;
  const TCanvas now = testing_support::PictureOf(DefaultDrawParams()), before = testing_support::PictureOf(at30);
  const TCanvas drawn = DecodePng(testing_support::Bytes(ReadFile(png))).canvas;
  int ghostly = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) {
      // The ghost colour may appear only where the current picture is white and the ghost's
      // picture is not. Every other pixel must be the current picture's own.
      const bool underneath = now.Pixel(x, y) == clWhite && !(before.Pixel(x, y) == clWhite);
      ASSERT_EQ(drawn.Pixel(x, y), underneath ? kGhostColour : now.Pixel(x, y)) << x << ", " << y;
      ghostly += underneath;
    }
  EXPECT_GT(ghostly, 1000);

  // A turned ghost lies under the picture in its own turn, whatever this one's.
  const std::string turnedGhost = (dir_ / "turned.txt").string();
  // The ghost's file holds yaw 40. --roll-deg applies to the picture only, so the ghost keeps its
  // own turn while the picture takes the roll given. The reference is built the same way with
  // LayGhostUnder.
  ASSERT_EQ(Run({"--elevation-deg=30", "--yaw-deg=40", "--write-params", turnedGhost}), kExitOk) << err_.str();
  for (const char* roll : {"0", "20"}) {
    ASSERT_EQ(Run({"--ghost", turnedGhost, "--roll-deg", roll, "-o", png}), kExitOk) << err_.str();
    TPictureLayout ghostLayout, pictureLayout;
    ghostLayout.turn = {40, 0};
    pictureLayout.turn = {0, std::stoi(roll)};
    TCanvas ghostPicture, picture;
    RunDrawingPass(ghostPicture, [&] { return at30; }, ghostLayout);
    RunDrawingPass(picture, [&] { return DefaultDrawParams(); }, pictureLayout);
    LayGhostUnder(picture, ghostPicture);
    EXPECT_EQ(DecodePng(testing_support::Bytes(ReadFile(png))).canvas.Rgb(), picture.Rgb()) << roll;
  }
}

// --at prints the same text ReadoutText gives for the full geometry, and writes no file. The shade
// passed in must agree with the drawn pixel, which the first assertion checks.
TEST_F(RenderCommandTest, AtPrintsTheWindowsReadoutOfThePixel) {
  TDrawParams p = DefaultDrawParams();
  p.ElevationDeg = 30;
  const TCanvas picture = testing_support::PictureOf(p);
  const TPlaneGeometry geometry(p);
  struct Pixel {
    int column, row;
    TPixelShade shade;
  };
  for (const Pixel pixel : {Pixel{249, 249, TPixelShade::Red}, Pixel{250, 40, TPixelShade::White},
                            Pixel{131, 250, TPixelShade::Black}}) {
    ASSERT_EQ(picture.Pixel(pixel.column, pixel.row) == clBlack, pixel.shade == TPixelShade::Black);
    const std::string at = std::to_string(pixel.column) + "," + std::to_string(pixel.row);
    ASSERT_EQ(Run({"--elevation-deg", "30", "--at", at}), kExitOk) << err_.str();
    EXPECT_EQ(out_.str(), ReadoutText(&geometry.Readout(), pixel.column, pixel.row, pixel.shade, &geometry) + "\n") << at;
    EXPECT_EQ(FilesInFolder(), 0u);
  }
}

TEST_F(RenderCommandTest, OverlayDrawsTheGeometryOverThePictureAndNothingElse) {
  TDrawParams p = DefaultDrawParams();
  p.ElevationDeg = 30;
  const TCanvas plain = testing_support::PictureOf(p);
  const std::string png = (dir_ / "o.png").string(), svg = (dir_ / "o.svg").string();
  ASSERT_EQ(Run({"--elevation-deg=30", "--overlay", "horizon,vanishing-points", "-o", png}), kExitOk) << err_.str();
  const TCanvas drawn = DecodePng(testing_support::Bytes(ReadFile(png))).canvas;
  // The horizon crosses the column through the centre at 60 degrees up.
  const int top = static_cast<int>(std::floor(250 - RetinaScale * M_PI / 3));
  EXPECT_EQ(drawn.Pixel(250, top), kHorizonColour);
  // Every changed pixel has an overlay colour.
  int changed = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x)
      if (!(drawn.Pixel(x, y) == plain.Pixel(x, y))) {
        ++changed;
        const TColor c = drawn.Pixel(x, y);
        ASSERT_TRUE(c == kHorizonColour || c == FamilyColour(TFamilyId::YParallel) || c == FamilyColour(TFamilyId::XParallel))
            << x << ", " << y;
      }
  EXPECT_GT(changed, 500);
  // Vector formats keep the pixels' shapes and add the overlay as paths.
  ASSERT_EQ(Run({"--elevation-deg=30", "--overlay=all", "-o", svg}), kExitOk) << err_.str();
  const std::string withOverlay = ReadFile(svg);
  ASSERT_EQ(Run({"--elevation-deg=30", "-o", svg}), kExitOk) << err_.str();
  const std::string without = ReadFile(svg);
  EXPECT_EQ(without.find("overlay"), std::string::npos);
  // In SVG the overlay is a group added at the end. Everything before it must equal the plain SVG
  // up to its closing tag.
  const size_t group = withOverlay.find("<g id=\"overlay\"");
  ASSERT_NE(group, std::string::npos);
  EXPECT_EQ(withOverlay.substr(0, group), without.substr(0, without.rfind("</svg>")));
  EXPECT_NE(withOverlay.find(">horizon</text>"), std::string::npos);
  EXPECT_NE(withOverlay.find(">lines parallel to the y axis meet here</text>"), std::string::npos);
  EXPECT_NE(withOverlay.find(">where they come from</text>"), std::string::npos);
}

TEST_F(RenderCommandTest, FormatFollowsTheNameOrTheFormatOptionAndRecordsTheParameters) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    const char* magic;
  };
  // The extension is read without regard to case. ".jpg" is not a known extension and gives a BMP.
  // --format wins over the extension in both directions.
  const Case cases[] = {{"p.png", {}, "\x89PNG"}, {"p.PNG", {}, "\x89PNG"}, {"p.gif", {}, "GIF89a"},
                        {"p.svg", {}, "<?xml"},    {"p.Pdf", {}, "%PDF"},   {"p.jpg", {}, "BM"},
                        {"p", {"--format", "png"}, "\x89PNG"}, {"p.png", {"--format=bmp"}, "BM"}};
  TDrawParams p = DefaultDrawParams();
  p.ElevationDeg = 30;
  p.Slant1Number = 2;
  const TCanvas expected = testing_support::PictureOf(p);
  for (const Case& c : cases) {
    std::vector<std::string> args{"--elevation-deg", "30", "--slant1-number=2", "-o", (dir_ / c.name).string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ASSERT_EQ(Run(args), kExitOk) << c.name << err_.str();
    const std::string bytes = ReadFile(dir_ / c.name);
    EXPECT_EQ(bytes.rfind(c.magic, 0), 0u) << c.name;
    // BMP holds no parameters, so it is compared byte for byte. The other formats must carry the
    // parameter texts that ReadPictureParams reads back.
    if (bytes.rfind("BM", 0) == 0) {
      EXPECT_EQ(bytes, Expected(p)) << c.name;
      continue;
    }
    EXPECT_EQ(ReadPictureParams(testing_support::Bytes(bytes), c.name), testing_support::TextsOf(p)) << c.name;
    if (bytes.rfind("\x89PNG", 0) == 0) {
      EXPECT_EQ(DecodePng(testing_support::Bytes(bytes)).canvas.Rgb(), expected.Rgb());
    }
    if (bytes.rfind("GIF", 0) == 0) {
      EXPECT_EQ(DecodeGif(testing_support::Bytes(bytes)).frames.at(0).Rgb(), expected.Rgb());
    }
  }
}

// The PNG's embedded parameters redraw it exactly through --params.
TEST_F(RenderCommandTest, ParamsRedrawAnyPictureAndOptionsGivenWin) {
  const std::string png = (dir_ / "first.png").string();
  ASSERT_EQ(Run({"--elevation-deg=45", "--plane-distance", "-50", "--x-number=3", "-o", png}), kExitOk) << err_.str();
  TDrawParams p = DefaultDrawParams();
  p.ElevationDeg = 45;
  p.PlaneDistance = -50;
  p.XNumber = 3;
  ASSERT_EQ(Run({"--params", png, "-o", out_file_}), kExitOk) << err_.str();
  EXPECT_EQ(ReadFile(out_file_), Expected(p));

  const std::string file = (dir_ / "lesson.txt").string();
  // The file has comments, a trailing comment and a blank line. --elevation-deg 15 is given before
  // --params, yet it wins over the file's 30.
  std::ofstream(file) << "# a lesson\nelevation-deg = 30   # up\n\nmove-y = 50\n";
  p = DefaultDrawParams();
  p.ElevationDeg = 15;
  p.MoveY = 50;
  ASSERT_EQ(Run({"--elevation-deg", "15", "--params", file, "-o", out_file_, "--write-params", (dir_ / "used.txt").string()}),
            kExitOk)
      << err_.str();
  EXPECT_EQ(ReadFile(out_file_), Expected(p));
  EXPECT_EQ(ParseParamFile(ReadFile(dir_ / "used.txt"), "used.txt"), testing_support::TextsOf(p));

  // With no -o, --write-params alone writes the file's own values, elevation 30 included.
  ASSERT_EQ(Run({"--params", file, "--write-params", (dir_ / "only.txt").string()}), kExitOk) << err_.str();
  EXPECT_NE(ReadFile(dir_ / "only.txt").find("elevation-deg = 30\n"), std::string::npos);
}

// A turned picture or parameter file draws the same turned picture again;
// --write-params keeps the turn, and an angle given on the command line wins.
TEST_F(RenderCommandTest, ParamsAndWriteParamsCarryTheTurn) {
  const std::string turned = (dir_ / "turned.bmp").string();
  ASSERT_EQ(Run({"--elevation-deg=30", "--yaw-deg=25", "--roll-deg=-10", "-o", turned}), kExitOk) << err_.str();
  const std::string params = (dir_ / "turned.txt").string(), png = (dir_ / "turned.png").string();
  ASSERT_EQ(Run({"--elevation-deg=30", "--yaw-deg=25", "--roll-deg=-10", "-o", png, "--write-params", params}), kExitOk)
      << err_.str();
  // The turn is written as two lines after the last drawing parameter.
  EXPECT_TRUE(ReadFile(params).ends_with("slant2-move-x = 1000\nyaw-deg = 25\nroll-deg = -10\n")) << ReadFile(params);
  // The text file and the PNG each carry the turn, and each redraws the turned BMP exactly.
  for (const std::string& source : {params, png}) {
    ASSERT_EQ(Run({"--params", source, "-o", out_file_}), kExitOk) << err_.str();
    EXPECT_EQ(ReadFile(out_file_), ReadFile(turned)) << source;
  }

  const std::string yawOnly = (dir_ / "yaw-only.bmp").string();
  ASSERT_EQ(Run({"--elevation-deg=30", "--yaw-deg=25", "-o", yawOnly}), kExitOk) << err_.str();
  // Only roll is given on the command line, so the file's yaw 25 stays and the picture is the
  // yaw-only one.
  ASSERT_EQ(Run({"--params", params, "--roll-deg=0", "-o", out_file_}), kExitOk) << err_.str();
  EXPECT_EQ(ReadFile(out_file_), ReadFile(yawOnly)) << "the command line's roll wins, the file's yaw stays";
  TDrawParams p = DefaultDrawParams();
  p.ElevationDeg = 30;
  // --yaw-deg 0 before --params still wins over the file's yaw. With roll 0 as well, the picture
  // is the straight one.
  ASSERT_EQ(Run({"--yaw-deg", "0", "--params", png, "--roll-deg=0", "-o", out_file_}), kExitOk) << err_.str();
  EXPECT_EQ(ReadFile(out_file_), Expected(p)) << "straightened, it is the straight picture";

  // A straight file written again is the straight file, with no turn in it.
  const std::string straight = (dir_ / "straight.txt").string(), again = (dir_ / "again.txt").string();
  ASSERT_EQ(Run({"--elevation-deg=30", "--write-params", straight}), kExitOk) << err_.str();
  // Setting both angles to 0 over a turned file must write the same text as a file that was never
  // turned.
  ASSERT_EQ(Run({"--params", params, "--yaw-deg=0", "--roll-deg=0", "--write-params", again}), kExitOk) << err_.str();
  EXPECT_EQ(ReadFile(again), ReadFile(straight));
  EXPECT_EQ(ReadFile(straight).find("-deg = 0\nyaw"), std::string::npos);

  // A figure records its turn as the plain picture does.
  for (const auto& [extension, size] : {std::pair{"png", "--size=600"}, std::pair{"gif", "--size=600"},
                                        std::pair{"svg", "--page=A5"}, std::pair{"pdf", "--page=A5"}}) {
    const std::string figure = (dir_ / ("figure." + std::string(extension))).string();
    ASSERT_EQ(Run({"--params", params, size, "-o", figure}), kExitOk) << err_.str();
    EXPECT_EQ(ReadPictureParamFile(testing_support::Bytes(ReadFile(figure)), figure).turn, (TGazeTurn{25, -10})) << extension;
  }

  // The geometry follows a file's turn as it follows the options'.
  ASSERT_EQ(Run({"--elevation-deg=30", "--yaw-deg=25", "--roll-deg=-10", "--describe"}), kExitOk) << err_.str();
  const std::string described = out_.str();
  // Turn options and a file carrying the same turn must give identical descriptions.
  ASSERT_EQ(Run({"--params", params, "--describe"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(), described);

  // What a turn cannot have yet is refused for a file's turn as for an option's.
  EXPECT_EQ(Run({"--params", params, "--conditions", (dir_ / "table.csv").string(), "-o", (dir_ / "f-%d.png").string()}),
            kExitUsage);
  EXPECT_NE(err_.str().find("turns the gaze (yaw-deg 25, roll-deg -10)"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("--conditions: the geometry a table's manifest holds of a turned gaze is not worked out yet"),
            std::string::npos)
      << err_.str();
}

// A sweep over an angle writes each frame's turn into its parameter file,
// and each file draws its frame again.
TEST_F(RenderCommandTest, SweepParameterFilesHoldEachFramesTurn) {
  // yaw-deg=0:60:30 gives three frames, yaw 0, 30 and 60, all with roll 5. Each frame's parameter
  // file must hold its own yaw and redraw its PNG byte for byte.
  ASSERT_EQ(Run({"--elevation-deg=45", "--roll-deg=5", "--sweep", "yaw-deg=0:60:30", "-o", (dir_ / "y-%d.png").string(),
                 "--write-params", (dir_ / "y-%d.txt").string()}),
            kExitOk)
      << err_.str();
  for (int frame = 0; frame < 3; ++frame) {
    const std::string name = "y-" + std::to_string(frame);
    const std::optional<TParamFile> file = ReadParamFile(ReadFile(dir_ / (name + ".txt")), name);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->turn, (TGazeTurn{30 * frame, 5})) << frame;
    EXPECT_EQ(file->texts[0], "45");
    EXPECT_EQ(ReadPictureParamFile(testing_support::Bytes(ReadFile(dir_ / (name + ".png"))), name).turn, file->turn);
    ASSERT_EQ(Run({"--params", (dir_ / (name + ".txt")).string(), "-o", out_file_ + ".png"}), kExitOk) << err_.str();
    EXPECT_EQ(ReadFile(out_file_ + ".png"), ReadFile(dir_ / (name + ".png"))) << frame;
  }
}

// Each bad file ends in a usage error whose message names the file and, where it applies, the
// line. No picture is written.
TEST_F(RenderCommandTest, BadParameterFilesNameTheFileAndLineAndWriteNothing) {
  struct Case {
    const char* content;  // nullptr: no such file
    const char* message;
  };
  const Case cases[] = {
      {"elevation-deg = 30\nbogus = 1\n", "p.txt:2: unknown parameter \"bogus\""},
      {"elevation-deg 30\n", "p.txt:1:"},
      {nullptr, "p.txt: cannot be read (No such file or directory)"},
      {"BM not really a picture", "p.txt:"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / "p.txt";
    fs::remove(file);
    if (c.content) std::ofstream(file) << c.content;
    // The file is named relatively, so the working folder is moved to dir_. It is set back to the
    // temp directory afterwards, not to the folder it was before.
    fs::current_path(dir_);
    EXPECT_EQ(Run({"--params", "p.txt", "-o", out_file_}), kExitUsage) << c.message;
    EXPECT_NE(err_.str().find(std::string("pexolar-render: ") + c.message), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(out_file_));
  }
  fs::current_path(fs::temp_directory_path());
}

TEST_F(RenderCommandTest, SweepWritesOneFilePerValueWithItsParameters) {
  // 90:0:-45 gives 90, 45 and 0, written as f-00.png to f-02.png, each at its own elevation and
  // carrying it.
  ASSERT_EQ(Run({"--sweep", "elevation-deg=90:0:-45", "-o", (dir_ / "f-%02d.png").string()}), kExitOk) << err_.str();
  EXPECT_EQ(FilesInFolder(), 3u);
  for (int frame = 0; frame < 3; ++frame) {
    TDrawParams p = DefaultDrawParams();
    p.ElevationDeg = 90 - 45 * frame;
    const std::string bytes = ReadFile(dir_ / ("f-0" + std::to_string(frame) + ".png"));
    EXPECT_EQ(DecodePng(testing_support::Bytes(bytes)).canvas.Rgb(), testing_support::PictureOf(p).Rgb()) << frame;
    EXPECT_EQ(ReadPictureParams(testing_support::Bytes(bytes), "f").at(0), std::to_string(p.ElevationDeg));
  }
}

// A sweep may turn the gaze instead of changing a parameter: each frame is
// the single picture of its turn, a figure's automatic caption names it,
// and each frame's overlay is its own turn's geometry.
TEST_F(RenderCommandTest, SweepTurnsTheGazeFrameByFrame) {
  ASSERT_EQ(Run({"--elevation-deg=45", "--roll-deg=5", "--sweep", "yaw-deg=0:60:30", "-o", (dir_ / "y-%d.bmp").string()}),
            kExitOk)
      << err_.str();
  // roll-deg=-20:20:40 gives two frames, roll -20 and 20, over yaw 10. Each frame must equal the
  // single picture of its turn.
  ASSERT_EQ(Run({"--elevation-deg=45", "--yaw-deg=10", "--sweep", "roll-deg=-20:20:40", "-o", (dir_ / "r-%d.bmp").string()}),
            kExitOk)
      << err_.str();
  for (const auto& [name, yaw, roll] : {std::tuple{"y-0.bmp", 0, 5}, std::tuple{"y-1.bmp", 30, 5},
                                        std::tuple{"y-2.bmp", 60, 5}, std::tuple{"r-0.bmp", 10, -20},
                                        std::tuple{"r-1.bmp", 10, 20}}) {
    ASSERT_EQ(Run({"--elevation-deg=45", "--yaw-deg", std::to_string(yaw), "--roll-deg", std::to_string(roll), "-o",
                   out_file_}),
              kExitOk)
        << err_.str();
    EXPECT_EQ(ReadFile(dir_ / name), ReadFile(out_file_)) << name;
  }
  EXPECT_NE(ReadFile(dir_ / "y-0.bmp"), ReadFile(dir_ / "y-1.bmp"));

  TDrawParams p = DefaultDrawParams();
  p.ElevationDeg = 45;
  TFigureOptions turned;
  turned.turn = {30, 0};
  turned.caption = "auto";
  // With a caption of "auto" only the nonzero turn angle is named; roll 0 is left out.
  EXPECT_EQ(FigureCaption(turned, p, std::nullopt),
            "elevation 45\u00B0, distance 50, yaw 30\u00B0");

  // Each frame's overlay is the geometry of its own turn.
  ASSERT_EQ(Run({"--elevation-deg=45", "--sweep", "yaw-deg=0:60:30", "--overlay", "horizon,lines,vanishing-points", "-o",
                 (dir_ / "o-%d.png").string()}),
            kExitOk)
      << err_.str();
  ASSERT_EQ(Run({"--elevation-deg=45", "--yaw-deg=30", "--overlay", "horizon,lines,vanishing-points", "-o", out_file_ + ".png"}),
            kExitOk)
      << err_.str();
  // The frame at yaw 30 equals the single overlay picture at yaw 30, and differs from the yaw 0
  // frame.
  EXPECT_EQ(ReadFile(dir_ / "o-1.png"), ReadFile(out_file_ + ".png"));
  EXPECT_NE(ReadFile(dir_ / "o-0.png"), ReadFile(dir_ / "o-1.png"));
}

// --at and --describe over a sweep of an angle read each frame in its own
// turn, as they read the single picture of that turn.
TEST_F(RenderCommandTest, SweepReadoutAndDescriptionFollowEachFramesTurn) {
  // No -o: each frame prints two lines, its one-line description then its readout as a JSON line.
  // Three frames make six lines.
  ASSERT_EQ(Run({"--roll-deg=5", "--sweep", "yaw-deg=0:60:30", "--at", "300,200", "--describe"}), kExitOk) << err_.str();
  std::vector<std::string> lines;
  std::istringstream frames(out_.str());
  for (std::string line; std::getline(frames, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u) << out_.str();  // each frame's description, then its readout
  for (int frame = 0; frame < 3; ++frame) {
    const std::string& description = lines[static_cast<size_t>(2 * frame)];
    EXPECT_NE(description.find("\"yaw_deg\": " + std::to_string(30 * frame) + ", \"roll_deg\": 5"), std::string::npos)
        << description;
    ASSERT_EQ(Run({"--roll-deg=5", "--yaw-deg", std::to_string(30 * frame), "--at", "300,200"}), kExitOk) << err_.str();
    std::string single = out_.str();
    if (single.ends_with('\n')) single.pop_back();
    const std::string& readout = lines[static_cast<size_t>(2 * frame + 1)];
    std::string escaped;  // the readout's lines as the JSON line writes them
    // Only newlines are escaped here, so the readout must contain no other characters that JSON
    // escapes.
    for (const char c : single) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    EXPECT_NE(readout.find("\"readout\": \"" + escaped + "\""), std::string::npos) << readout << "\n" << single;
  }
}

// Turned by a right angle to the right at elevation 30, the lines along the
// plane's y axis run off to the left on the 90-degree circle and those along
// its x axis meet 60 degrees above the centre; a roll by a right angle
// turns the horizon's top to the left. A straight turn named is no turn.
TEST_F(RenderCommandTest, DescribeOverlayAndLinesFollowATurnedGaze) {
  ASSERT_EQ(Run({"--describe", "--elevation-deg=30", "--yaw-deg=90"}), kExitOk) << err_.str();
  const std::string json = out_.str();
  EXPECT_NE(json.find("\n  },\n  \"yaw_deg\": 90,\n  \"roll_deg\": 0,\n  \"families\": ["), std::string::npos) << json;
  const size_t y = json.find("\"toward\"", json.find("\"y-parallel\"")), x = json.find("\"toward\"", json.find("\"x-parallel\""));
  EXPECT_NEAR(JsonNumber(json, "x", y), 250 - RetinaScale * M_PI / 2, 1e-9);
  EXPECT_NEAR(JsonNumber(json, "y", y), 250, 1e-9);
  EXPECT_NEAR(JsonNumber(json, "y", x), 250 - RetinaScale * M_PI / 3, 1e-9);
  EXPECT_NEAR(JsonNumber(json, "angle_deg", x), 60, 1e-9);
  EXPECT_EQ(JsonNumber(json, "dots"), 2 * 21 * 201);

  ASSERT_EQ(Run({"--describe", "--elevation-deg=30"}), kExitOk) << err_.str();
  const std::string straight = out_.str();
  ASSERT_EQ(Run({"--describe", "--elevation-deg=30", "--yaw-deg=0", "--roll-deg=0"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(), straight);

  const std::string png = (dir_ / "o.png").string();
  ASSERT_EQ(Run({"--elevation-deg=30", "--roll-deg=90", "--overlay", "horizon", "-o", png}), kExitOk) << err_.str();
  const TCanvas drawn = DecodePng(testing_support::Bytes(ReadFile(png))).canvas;
  const int left = static_cast<int>(std::floor(250 - RetinaScale * M_PI / 3));
  bool horizonThere = false;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) horizonThere = horizonThere || drawn.Pixel(left + dx, 250 + dy) == kHorizonColour;
  EXPECT_TRUE(horizonThere);
  EXPECT_NE(drawn.Pixel(250, left), kHorizonColour) << "the straight gaze's place of the horizon's top";

  for (const char* extension : {"svg", "png"}) {
    const std::string file = (dir_ / (std::string("l.") + extension)).string();
    ASSERT_EQ(Run({"--elevation-deg=30", "--style", "lines", "-o", file}), kExitOk) << err_.str();
    const std::string own = ReadFile(file);
    ASSERT_EQ(Run({"--elevation-deg=30", "--style", "lines", "--yaw-deg=0", "-o", file}), kExitOk) << err_.str();
    EXPECT_EQ(ReadFile(file), own) << extension;
    ASSERT_EQ(Run({"--elevation-deg=30", "--style", "lines", "--yaw-deg=40", "--roll-deg=10", "-o", file}), kExitOk)
        << err_.str();
    EXPECT_NE(ReadFile(file), own) << extension;
  }
}

// Every frame of a sweep with --overlay is the one picture of its value
// with that overlay, byte for byte, in the pixels and as paths.
TEST_F(RenderCommandTest, SweepDrawsTheOverlayOverEveryFrameAsOverOnePicture) {
  // For PNG and SVG alike, each frame of 0, 30 and 60 degrees equals a single run at that
  // elevation with the same overlay.
  for (const std::string extension : {"png", "svg"}) {
    const std::string frames = (dir_ / ("f-%d." + extension)).string();
    ASSERT_EQ(Run({"--sweep", "elevation-deg=0:60:30", "--overlay", "horizon,lines,labels", "--x-number=3", "-o", frames}),
              kExitOk)
        << err_.str();
    for (int frame = 0; frame < 3; ++frame) {
      const std::string one = (dir_ / ("one." + extension)).string();
      ASSERT_EQ(Run({"--elevation-deg=" + std::to_string(30 * frame), "--overlay", "horizon,lines,labels", "--x-number=3",
                     "-o", one}),
                kExitOk)
          << err_.str();
      EXPECT_EQ(ReadFile(dir_ / ("f-" + std::to_string(frame) + "." + extension)), ReadFile(one)) << extension << frame;
    }
  }
}

// A PNG's level changes its size and nothing it holds: the same pixels and
// parameters at every level, 9 by default, and the same for a sweep's frames
// and a figure.
TEST_F(RenderCommandTest, PngLevelChangesTheFileButNotWhatItHolds) {
  // Appends elevation 30 and the output in dir_, and returns the written bytes. A failed run shows
  // up through the EXPECT inside, not as a return value.
  auto written = [&](std::vector<std::string> args, const std::string& name) {
    args.insert(args.end(), {"--elevation-deg=30", "-o", (dir_ / name).string()});
    EXPECT_EQ(Run(args), kExitOk) << name << ": " << err_.str();
    return ReadFile(dir_ / name);
  };
  const std::string byDefault = written({}, "default.png");
  EXPECT_EQ(written({"--png-level=9"}, "nine.png"), byDefault);
  const std::string stored = written({"--png-level", "0"}, "zero.png");
  const std::string fast = written({"--png-level=1"}, "one.png");
  // Level 0 (stored) is larger than level 1, which is larger than the default 9. The pixels and
  // text chunks must be the same at every level.
  EXPECT_GT(stored.size(), fast.size());
  EXPECT_GT(fast.size(), byDefault.size());
  for (const std::string* bytes : {&stored, &fast}) {
    EXPECT_EQ(DecodePng(testing_support::Bytes(*bytes)).canvas.Rgb(), DecodePng(testing_support::Bytes(byDefault)).canvas.Rgb());
    EXPECT_EQ(DecodePng(testing_support::Bytes(*bytes)).texts, DecodePng(testing_support::Bytes(byDefault)).texts);
  }
  // A sweep's frame is the single picture at the same level.
  ASSERT_EQ(Run({"--png-level=0", "--sweep", "elevation-deg=30:31:1", "-o", (dir_ / "f-%d.png").string()}), kExitOk)
      << err_.str();
  // The sweep's single frame at elevation 30 and level 0 must equal the stored single picture byte
  // for byte.
  EXPECT_EQ(ReadFile(dir_ / "f-0.png"), stored);
  // A figure takes it too (6 unless asked).
  const std::string figure = written({"--size=400"}, "figure.png");
  const std::string storedFigure = written({"--size=400", "--png-level=0"}, "figure0.png");
  EXPECT_GT(storedFigure.size(), figure.size());
  EXPECT_EQ(DecodePng(testing_support::Bytes(storedFigure)).canvas.Rgb(), DecodePng(testing_support::Bytes(figure)).canvas.Rgb());
}

// Level values outside 0 to 9, words, and levels given for a BMP or a GIF sweep are refused. The
// working folder is dir_, so a relative output written by mistake would be counted there.
TEST_F(RenderCommandTest, PngLevelIsRefusedOutOfRangeOrForAnotherFormat) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--png-level=10", "-o", "x.png"}, "--png-level: '10' is not a compression level from 0 to 9"},
      {{"--png-level=-1", "-o", "x.png"}, "--png-level: '-1' is not a compression level from 0 to 9"},
      {{"--png-level=fast", "-o", "x.png"}, "--png-level: 'fast' is not a compression level from 0 to 9"},
      {{"--png-level=6", "-o", "x.bmp"}, "--png-level: only a PNG is compressed with a level"},
      {{"--png-level=6", "--sweep", "elevation-deg=0:30:30", "-o", "x.gif"}, "--png-level: only a PNG is compressed with a level"},
  };
  for (const auto& c : cases) {
    fs::current_path(dir_);
    EXPECT_EQ(Run(c.args), kExitUsage) << c.message;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(FilesInFolder(), 0u) << c.message;
  }
  fs::current_path(fs::temp_directory_path());
}

// 2:-2:-1 gives the values 2, 1, 0, -1 and -2, five frames. Frame 2 has slope denominator 0 and
// fails. The message names that frame and its value and gives the range of frames written, 0 and
// 1. No later frame is written.
TEST_F(RenderCommandTest, SweepStopsAtAFailingFrameNamingItsValue) {
  EXPECT_EQ(Run({"--slant1-number=1", "--sweep", "slant1-slope-den=2:-2:-1", "-o", (dir_ / "f-%d.bmp").string()}),
            kExitFailed);
  EXPECT_EQ(err_.str(), "frame 2 (slant1-slope-den = 0): 0 による浮動小数点数除算.\n2 of 5 frames written: " +
                           (dir_ / "f-0.bmp").string() + " to " + (dir_ / "f-1.bmp").string() + "\n");
  EXPECT_TRUE(fs::exists(dir_ / "f-1.bmp"));
  EXPECT_FALSE(fs::exists(dir_ / "f-2.bmp"));
  EXPECT_FALSE(fs::exists(dir_ / "f-3.bmp")) << "no frame after the failing one";

  // The same failing sweep to one GIF leaves no file at all.
  EXPECT_EQ(Run({"--slant1-number=1", "--sweep", "slant1-slope-den=2:-2:-1", "-o", (dir_ / "all.gif").string()}),
            kExitFailed);
  EXPECT_FALSE(fs::exists(dir_ / "all.gif")) << "an animation is written whole or not at all";
}

TEST_F(RenderCommandTest, SweepNamesAndValuesTakeEveryForm) {
  // " $0" and "0x2" are 0 and 2, so three frames. %010d pads the last to w-0000000002.bmp.
  ASSERT_EQ(Run({"--sweep", "move-y= $0:0x2:1", "-o", (dir_ / "w-%010d.bmp").string()}), kExitOk) << err_.str();
  EXPECT_TRUE(fs::exists(dir_ / "w-0000000002.bmp"));
  ASSERT_EQ(Run({"--sweep", "move-y=0:1:1", "-o", (dir_ / "50%%-%d.bmp").string()}), kExitOk) << err_.str();
  EXPECT_TRUE(fs::exists(dir_ / "50%-1.bmp"));
  // 0:5:2 gives 0, 2 and 4. The run succeeds, but warns on standard error that the last value does
  // not reach the end.
  ASSERT_EQ(Run({"--sweep", "move-y=0:5:2", "-o", (dir_ / "100%%.gif").string()}), kExitOk) << err_.str();
  EXPECT_TRUE(fs::exists(dir_ / "100%.gif")) << "%% is one percent sign in an animation's name too";
  EXPECT_EQ(err_.str(), "pexolar-render: --sweep: the last frame shows move-y = 4; a step of 2 does not reach 5\n");
}

TEST_F(RenderCommandTest, WriteParamsThroughALinkToThePictureIsRefused) {
  // The link's target does not exist yet. --write-params through the link would overwrite the
  // picture, so the run is refused and the picture is never written.
  fs::create_symlink(dir_ / "picture.png", dir_ / "link.txt");
  EXPECT_EQ(Run({"-o", (dir_ / "picture.png").string(), "--write-params", (dir_ / "link.txt").string()}), kExitUsage);
  EXPECT_FALSE(fs::exists(dir_ / "picture.png"));
}

TEST_F(RenderCommandTest, AFifoWithoutAPeerEndsInInterruptedOnASignal) {
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    // A writer that never writes: the stop comes once the program is
    // reading, which is when a writer can open the FIFO without waiting.
    std::atomic<bool> interrupted{false};
    int writer = -1;
    // A writer's non-blocking open of a FIFO fails until a reader has it open. Its success shows
    // the command is reading --params, and only then does the thread set the stop flag.
    std::thread signal([&] {
      testing_support::WaitFor([&] { return (writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; });
      interrupted = true;
    });
    err_.str("");
    EXPECT_EQ(RunRenderCommand({"pexolar-render", "--params", fifo, "-o", out_file_}, out_, err_,
                               {&interrupted, false, false, -1}),
              kExitInterrupted);
    signal.join();
    ::close(writer);
    EXPECT_EQ(err_.str(), "interrupted; nothing written\n");
  }
  {
    // Nobody reads: whether the stop comes during the pass or during the
    // wait for a reader, nothing is written and the command says so.
    std::atomic<bool> interrupted{false};
    // The flag is set at once. The command must end with kExitInterrupted whether it was still in
    // the pass or waiting for a reader to open the FIFO.
    std::thread signal([&] { interrupted = true; });
    err_.str("");
    EXPECT_EQ(RunRenderCommand({"pexolar-render", "-o", fifo}, out_, err_, {&interrupted, false, false, -1}),
              kExitInterrupted);
    signal.join();
    EXPECT_EQ(err_.str(), "interrupted; nothing written\n");
  }
  EXPECT_FALSE(fs::exists(out_file_));
}

// 0:90:15 gives seven frames, 0 to 90 degrees. With no counter in a .gif name they form one
// looping animation, each frame 250 ms.
TEST_F(RenderCommandTest, SweepWithoutCounterIsOneLoopingAnimatedGif) {
  const std::string gif = (dir_ / "sweep.gif").string();
  ASSERT_EQ(Run({"--sweep", "elevation-deg=0:90:15", "--frame-ms", "250", "-o", gif}), kExitOk) << err_.str();
  const TDecodedGif decoded = DecodeGif(testing_support::Bytes(ReadFile(gif)));
  ASSERT_EQ(decoded.frames.size(), 7u);
  EXPECT_TRUE(decoded.loops);
  for (size_t frame = 0; frame < 7; ++frame) {
    TDrawParams p = DefaultDrawParams();
    p.ElevationDeg = static_cast<int32_t>(15 * frame);
    EXPECT_EQ(decoded.frames[frame].Rgb(), testing_support::PictureOf(p).Rgb()) << frame;
    EXPECT_EQ(decoded.delaysMs[frame], 250);
  }
}

TEST_F(RenderCommandTest, ValuesEchoedInErrorsShowControlCharactersEscaped) {
  // The ESC byte is shown as \x1b. The lone 0x9b byte, which is not valid UTF-8, is expected
  // unchanged in the message.
  EXPECT_EQ(Run({"--move-y", "\x1b[31mred\x9b", "-o", out_file_}), kExitFailed);
  EXPECT_EQ(err_.str(), "'\\x1b[31mred\x9b' は数値ではありません.\n");
  EXPECT_EQ(Run({"--move-y", "\xc2\x9b" "2J", "-o", out_file_}), kExitFailed);
  EXPECT_EQ(err_.str(), "'\\u009b2J' は数値ではありません.\n");
}

TEST_F(RenderCommandTest, VersionPrintsTheProgramAndItsVersion) {
  EXPECT_EQ(Run({"--version"}), kExitOk);
  EXPECT_EQ(out_.str(), std::string("pexolar-render ") + ProgramVersion() + "\n");
}

TEST_F(RenderCommandTest, HelpListsTheExitCodesAndExamples) {
  // The help text must list the exit statuses, including 2 and 130, and an example that writes to
  // standard output.
  EXPECT_EQ(Run({"--help"}), kExitOk);
  for (const char* part : {"Exit status:", "  2    the command line or a parameter file was wrong", "  130  stopped", "Examples:", "-o - > behind.bmp"}) {
    EXPECT_NE(out_.str().find(part), std::string::npos) << part;
  }
}

TEST_F(RenderCommandTest, HelpListsEveryOptionWithItsDefault) {
  EXPECT_EQ(Run({"--help"}), kExitOk);
  const std::string help = out_.str();
  for (const TDrawParamField& f : kDrawParamFields) {
    // The trailing space keeps a longer option that starts with the same name from matching.
    const size_t at = help.find(std::string("--") + f.optionName + " ");
    ASSERT_NE(at, std::string::npos) << f.optionName;
    const std::string line = help.substr(at, help.find('\n', at) - at);
    EXPECT_NE(line.find(std::string("(default ") + f.defaultText + ")"), std::string::npos) << line;
    EXPECT_NE(line.find(f.meaning), std::string::npos) << line;
  }
}

// The manual page is written by hand: every parameter's option has its entry.
TEST(RenderManualPageTest, DescribesEveryParameterOption) {
  // PEXOLAR_RENDER_MAN_PAGE is the page's path, given to the build. In roff a hyphen in an option
  // is written "\-", so each entry is ".BI \-\-name" followed by the argument " N".
  std::ifstream page(PEXOLAR_RENDER_MAN_PAGE);
  ASSERT_TRUE(page) << PEXOLAR_RENDER_MAN_PAGE;
  const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  for (const TDrawParamField& f : kDrawParamFields) {
    std::string entry = ".BI ";
    for (const char c : std::string("--") + f.optionName) entry += c == '-' ? std::string("\\-") : std::string(1, c);
    entry += " \" N\"";
    EXPECT_NE(text.find(entry), std::string::npos) << entry;
  }
}

// Every figure option has its entry too.
TEST(RenderManualPageTest, DescribesEveryFigureOption) {
  std::ifstream page(PEXOLAR_RENDER_MAN_PAGE);
  ASSERT_TRUE(page) << PEXOLAR_RENDER_MAN_PAGE;
  const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  const auto escaped = [](const std::string& option) {
    std::string out;
    for (const char c : option) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
  };
  // Value options are looked for as ".BI" entries with an argument, and flags as ".B" lines ending
  // right after the name.
  for (const char* option : kFigureValueOptions) EXPECT_NE(text.find(".BI " + escaped(option) + " \""), std::string::npos) << option;
  for (const char* option : kFigureFlags) EXPECT_NE(text.find(".B " + escaped(option) + "\n"), std::string::npos) << option;
}

// Every option the help lists, parameters or not, has its entry too: a
// .B, .BI or .BR line that names it.
TEST_F(RenderCommandTest, ManualPageHasAnEntryForEveryOptionOfTheHelp) {
  ASSERT_EQ(Run({"--help"}), kExitOk);
  std::ifstream page(PEXOLAR_RENDER_MAN_PAGE);
  ASSERT_TRUE(page) << PEXOLAR_RENDER_MAN_PAGE;
  std::vector<std::string> entries;
  for (std::string line; std::getline(page, line);)
    if (line.rfind(".B", 0) == 0) entries.push_back(line + " ");
  std::istringstream help(out_.str());
  int options = 0;
  for (std::string line; std::getline(help, line);) {
    const size_t at = line.find("--");
    // An option line has only spaces, hyphens, commas, 'h' and 'o' before its first "--", which
    // lets "-h, --help" and "-o, --output" through. Descriptions that mention an option later in
    // the line are skipped.
    if (at == std::string::npos || line.find_first_not_of(" -h,o") < at) continue;  // not an option's line
    const size_t end = line.find_first_of(" =", at);
    std::string escaped;
    for (const char c : line.substr(at, end - at)) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    const bool found = std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
      const size_t pos = entry.find(escaped);
      // The name must be followed by a space, a quote or '=', so an entry for a longer option does
      // not count for a shorter name that is its prefix.
      return pos != std::string::npos && std::string(" \"=").find(entry[pos + escaped.size()]) != std::string::npos;
    });
    EXPECT_TRUE(found) << escaped;
    ++options;
  }
  EXPECT_GT(options, 30);
}

// The stop flag is already set when the command starts. No output and no temporary file may
// appear, so the folder stays empty.
TEST_F(RenderCommandTest, InterruptWritesNothing) {
  std::atomic<bool> interrupted{true};
  EXPECT_EQ(RunRenderCommand({"pexolar-render", "-o", out_file_}, out_, err_, {&interrupted, false}), kExitInterrupted);
  EXPECT_FALSE(fs::exists(out_file_));
  EXPECT_EQ(fs::directory_iterator(dir_), fs::directory_iterator()) << "no temporary file either";
}

TEST(RenderBinaryTest, CtrlCHangupAndTermStopAnEndlessPassWithoutAFile) {
  for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
    testing_support::TTempFolder dir;
    const std::string file = (dir / "never.bmp").string();
    // Four billion lines scattered over the plane: only a stop request ends this pass.
    const pid_t child = testing_support::StartChild(
        PEXOLAR_RENDER_PATH, {"pexolar-render", "--x-number=2147483647", "--x-interval=1640531527", "-o", file});
    // The signal is sent only once the child handles it. Sent earlier, the default action would
    // kill the child instead of letting it exit with kExitInterrupted.
    ASSERT_TRUE(testing_support::WaitFor([&] { return testing_support::CatchesSignal(child, "pexolar-render", signal); }))
        << signal;
    ::kill(child, signal);
    EXPECT_EQ(testing_support::WaitForExit(child), kExitInterrupted) << signal;
    EXPECT_EQ(dir.FileCount(), 0u) << signal;
  }
}

// A stop at any moment of a long picture (its pass, the tracing and
// drawing of many lines, the encoding and writing of a large file) ends
// the program with 130 and no file. Each case signals once the program can
// take the signal, and again once it has worked long enough, or holds the
// memory, that shows it is well into the work.
TEST(RenderBinaryTest, AStopDuringALongFigureWritesNothing) {
  // A case stops the child once it handles the signal and, in addition, has used at least the
  // given CPU time and resident memory. 1100 << 20 is 1100 MiB, about 1.15 GB.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    double cpuSecondsBeforeStop;
    uint64_t residentBeforeStop;
  };
  const std::vector<std::string> manyLines = {"--style", "lines", "--x-number", "1000000", "--x-interval", "1",
                                              "--y-number", "0"};
  const std::vector<std::string> huge = {"--size", "16000"};
  const Case cases[] = {
      {"2000001 lines, at once", manyLines, 0, 0},
      // The lines are traced and drawn a batch at a time, in little memory.
      {"2000001 lines, while traced and drawn", manyLines, 1.0, 0},
      {"a 16000-pixel PNG, at once", huge, 0, 0},
      {"a 16000-pixel PNG, once its raster is drawn", huge, 0, uint64_t{1100} << 20},
  };
  for (const Case& c : cases) {
    for (const int signal : {SIGINT, SIGTERM}) {
      testing_support::TTempFolder dir;
      const std::string file = (dir / "stopped.png").string();
      std::vector<std::string> argv = {"pexolar-render"};
      argv.insert(argv.end(), c.args.begin(), c.args.end());
      argv.insert(argv.end(), {"-o", file});
      const std::string errFile = (dir / "stderr.txt").string();
      const pid_t child = testing_support::StartChild(PEXOLAR_RENDER_PATH, argv, errFile);
      ASSERT_TRUE(testing_support::WaitFor([&] {
        // A child that has already exited also ends the wait, so the exit status check then
        // reports the failure instead of a timeout.
        return !testing_support::Running(child) ||
               (testing_support::CatchesSignal(child, "pexolar-render", signal) &&
                testing_support::CpuSeconds(child) >= c.cpuSecondsBeforeStop &&
                testing_support::ResidentBytes(child) >= c.residentBeforeStop);
      })) << c.what;
      ::kill(child, signal);
      EXPECT_EQ(testing_support::WaitForExit(child), kExitInterrupted) << c.what << ", signal " << signal;
      EXPECT_EQ(ReadFile(errFile), "interrupted; nothing written\n") << c.what;
      // The only file allowed in the folder is the captured standard error.
      EXPECT_EQ(dir.FileCount(), 1u) << c.what << ": only the captured standard error";
    }
  }
}

// Exit status of a shell command line, -1 when it did not exit normally.
int ShellStatus(const std::string& command) {
  // std::system returns a wait status. Only a normal exit gives the program's code; a death by
  // signal gives -1.
  const int s = std::system(command.c_str());
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

TEST(RenderBinaryTest, ClosedOrFullStreamsAreErrorsNotSignals) {
  const std::string bin = PEXOLAR_RENDER_PATH;
  struct Case {
    std::string command;
    int status;
  };
  // /dev/full makes every write fail, and ">&-" closes standard output; both must end in
  // kExitFailed. With standard error closed, an unknown option still exits kExitUsage. head closes
  // the pipe after 10 bytes; PIPESTATUS[0] is the render's own status, which must be kExitFailed
  // and not a death by SIGPIPE.
  const Case cases[] = {
      {bin + " --help >/dev/full", kExitFailed},
      {bin + " --version >/dev/full", kExitFailed},
      {bin + " -o - >/dev/full 2>/dev/null", kExitFailed},
      {bin + " -o - >&- 2>/dev/null", kExitFailed},
      {bin + " --nope 2>&-", kExitUsage},
      {"bash -c '" + bin + " -o - 2>/dev/null | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}'", kExitFailed},
      {bin + " -o /dev/null 2>/dev/null", kExitOk},
  };
  for (const Case& c : cases) EXPECT_EQ(ShellStatus(c.command), c.status) << c.command;
}

TEST(RenderBinaryTest, ExitCodesOfTheRealProgram) {
  // The process id in the name keeps parallel runs apart.
  const fs::path file = fs::temp_directory_path() / ("pexolar-bin-" + std::to_string(::getpid()) + ".bmp");
  auto status = [](const std::string& command) {
    const int s = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  };
  const std::string bin = PEXOLAR_RENDER_PATH;
  EXPECT_EQ(status(bin + " --elevation-deg 30 -o '" + file.string() + "'"), 0);
  // 750054 = 54 header bytes + 500 × 500 × 3 pixel bytes.
  EXPECT_EQ(fs::file_size(file), 750054u);
  // The shell sees 0 for success, 1 for a pass failure and 2 for a usage error.
  EXPECT_EQ(status(bin + " --elevation-deg x -o '" + file.string() + "'"), 1);
  EXPECT_EQ(status(bin + " --nope"), 2);
  fs::remove(file);
}

}  // namespace
}  // namespace pexolar
