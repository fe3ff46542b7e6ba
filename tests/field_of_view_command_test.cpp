// pexolar-render --field-of-view: the values it takes and refuses, every
// format cropped to the field's circle with its rim drawn, the option
// recorded with the figure and read back, and nothing changed without it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/render_command.h"
#include "export/figures/figure_params.h"
#include "export/formats/bmp_file.h"
#include "export/formats/gif_file.h"
#include "export/formats/png_file.h"
#include "export/params/figure_options.h"
#include "format_support.h"
#include "picture_support.h"
#include "temp_folder.h"

namespace pexolar {
namespace {

using testing_support::Bytes;
using testing_support::DecodeBmp24;
using testing_support::HaveTool;
using testing_support::Rasterise;
using testing_support::ReadFile;

struct TRun {
  int status;
  std::string err;
};

class FieldOfViewCommandTest : public testing_support::TempFolderTest {
 protected:
  TRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), "pexolar-render");
    std::ostringstream out, err;
    const int status = RunRenderCommand(args, out, err);
    return {status, err.str()};
  }
  // Runs the command and returns the file it wrote.
  std::string Draw(const std::string& name, std::vector<std::string> args) {
    const std::string file = Path(name);
    args.insert(args.end(), {"-o", file});
    const TRun run = Run(args);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    return ReadFile(file);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
};

// A figure's pixels, whatever the format (nothing for a PDF without pdftoppm).
std::optional<TCanvas> PixelsOf(const std::string& bytes, const std::string& name) {
  const std::string extension = name.substr(name.rfind('.') + 1);
  if (extension == "png") return DecodePng(Bytes(bytes)).canvas;
  if (extension == "gif") return DecodeGif(Bytes(bytes)).frames.at(0);
  if (extension == "bmp") return DecodeBmp24(bytes);
  if (extension == "svg" && HaveTool("rsvg-convert"))
    return Rasterise(Bytes(bytes), name, "rsvg-convert --dpi-x 72 --dpi-y 72 -b white -o {out}.png {in}");
  if (extension == "pdf" && HaveTool("pdftoppm"))
    return Rasterise(Bytes(bytes), name, "pdftoppm -r 72 -png -singlefile {in} {out}");
  return std::nullopt;
}

TEST_F(FieldOfViewCommandTest, ValuesAreWholeDegreesFromOneTo180ThatTheProjectionShows) {
  struct TCase {
    std::vector<std::string> args;
    bool taken;
    const char* said;  // in the usage error
  };
  const TCase cases[] = {
      {{"--field-of-view", "1"}, true, ""},
      {{"--field-of-view", "90"}, true, ""},
      {{"--field-of-view", "180"}, true, ""},
      {{"--field-of-view", "89", "--projection", "gnomonic"}, true, ""},
      {{"--field-of-view", "90", "--projection", "orthographic"}, true, ""},
      {{"--field-of-view", "179", "--projection", "stereographic"}, true, ""},
      {{"--field-of-view", "180", "--projection", "equal-area"}, true, ""},
      {{"--field-of-view", "0"}, false, "--field-of-view: '0' is not a field of view"},
      {{"--field-of-view", "181"}, false, "--field-of-view: '181' is not a field of view"},
      {{"--field-of-view", "-30"}, false, "--field-of-view: '-30'"},
      {{"--field-of-view", "+30"}, false, "--field-of-view: '+30'"},
      {{"--field-of-view", "60.5"}, false, "--field-of-view: '60.5'"},
      {{"--field-of-view", "sixty"}, false, "--field-of-view: 'sixty'"},
      {{"--field-of-view", ""}, false, "--field-of-view"},
      {{"--field-of-view", "90", "--projection", "gnomonic"}, false,
       "--field-of-view: the gnomonic projection shows at most 89 degrees"},
      {{"--field-of-view", "91", "--projection", "orthographic"}, false,
       "--field-of-view: the orthographic projection shows at most 90 degrees"},
      {{"--field-of-view", "180", "--projection", "stereographic"}, false,
       "--field-of-view: the stereographic projection shows at most 179 degrees"},
      {{"--field-of-view", "60", "--px-per-deg", "3"}, false, "--px-per-deg and --field-of-view both set the scale"},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", Path("f.png")});
    const TRun run = Run(args);
    SCOPED_TRACE(args[1] + (args.size() > 4 ? " " + args[3] : ""));
    EXPECT_EQ(run.status, c.taken ? kExitOk : kExitUsage) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

// Every format, both styles, with and without the geometry: nothing is
// drawn beyond the field's circle, its rim is, and the mark stays at the
// centre.
TEST_F(FieldOfViewCommandTest, EveryFormatIsCroppedToTheFieldsCircleWithItsRim) {
  struct TCase {
    const char* name;
    std::vector<std::string> look;
  };
  const TCase cases[] = {
      {"dots.png", {}},
      {"lines.png", {"--style", "lines", "--overlay", "all"}},
      {"dots.gif", {"--overlay", "all"}},
      {"lines.bmp", {"--style", "lines", "--size", "640"}},
      {"dots.svg", {"--overlay", "all"}},
      {"lines.svg", {"--style", "lines"}},
      {"dots.pdf", {"--page", "A5", "--margin", "0"}},
      {"lines.pdf", {"--style", "lines", "--overlay", "all", "--page", "A5", "--margin", "0"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Many lines reach beyond 60 degrees, some beyond the picture's square.
    std::vector<std::string> args = {"--elevation-deg", "20", "--x-number", "40", "--y-number", "40"};
    args.insert(args.end(), c.look.begin(), c.look.end());
    const std::string uncropped = Draw(std::string("full-") + c.name, args);
    args.insert(args.end(), {"--field-of-view", "60"});
    const std::string figure = Draw(c.name, args);
    EXPECT_NE(figure, uncropped);
    const std::optional<TCanvas> drawn = PixelsOf(figure, c.name);
    if (!drawn) continue;
    // The picture's square: the raster's side, or the A5 page's width.
    const int side = drawn->Width(), top = (drawn->Height() - side) / 2;
    const double centre = side / 2.0, rim = side / 2.0;
    int64_t beyond = 0, onRim = 0, inside = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const double r = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
        const bool white = drawn->Pixel(x, top + y) == clWhite;
        if (r > rim + 1.5) beyond += !white;
        else if (r > rim - 2.5) onRim += !white;
        else inside += !white;
      }
    EXPECT_EQ(beyond, 0) << "nothing outside the field's circle";
    EXPECT_GT(onRim, 3 * side) << "the rim is drawn all round";
    EXPECT_GT(inside, 20 * side) << "the lines inside it";
    if (std::find(c.look.begin(), c.look.end(), "--overlay") != c.look.end()) continue;  // drawn over the mark
    const TColor mark = drawn->Pixel(side / 2, top + side / 2);
    EXPECT_TRUE(mark.r > 200 && mark.g < 80 && mark.b < 80) << "the fixation mark at the centre";
  }
}

TEST_F(FieldOfViewCommandTest, CirclesAreDrawnOnlyInsideTheField) {
  const auto circles = [&](const std::string& field) {
    const std::string svg = Draw("c.svg", {"--field-of-view", field});
    int count = 0;
    for (size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1)) ++count;
    return count;
  };
  // The 90 circle, the rim, the mark and the clip's circle; at 90 and less
  // the 90 circle is the rim or beyond it.
  EXPECT_EQ(circles("120"), 4);
  EXPECT_EQ(circles("90"), 3);
  EXPECT_EQ(circles("45"), 3);
}

TEST_F(FieldOfViewCommandTest, TheFieldIsRecordedAndReadBackAndLeavesTheRestAsItWas) {
  const std::vector<std::string> look = {"--elevation-deg", "30", "--style", "lines", "--field-of-view", "90"};
  for (const char* name : {"f.png", "f.svg", "f.gif"}) {
    SCOPED_TRACE(name);
    const std::string figure = Draw(name, look);
    const std::vector<TFigureArg> recorded = LoadFigureArgs(Path(name));
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), TFigureArg{"--field-of-view", "90"}), recorded.end());
    EXPECT_EQ(Draw(std::string("again-") + name, {"--params", Path(name)}), figure);
    // Given again on the command line, it wins over the recorded one.
    EXPECT_EQ(Draw(std::string("wider-") + name, {"--params", Path(name), "--field-of-view", "120"}),
              Draw(std::string("wider-direct-") + name,
                   {"--elevation-deg", "30", "--style", "lines", "--field-of-view", "120"}));
  }
  // The parameter file's comment lines carry it.
  TFigureOptions options;
  std::string why;
  ASSERT_TRUE(ApplyFigureArg(options, {"--field-of-view", "90"}, why));
  EXPECT_EQ(FigureOptionsText(options), "# figure: field-of-view = 90\n");
  EXPECT_FALSE(options.IsPlain());
  // Without the option a figure records no field, and reads back as full.
  Draw("full.svg", {"--elevation-deg", "30", "--style", "lines"});
  const std::vector<TFigureArg> full = LoadFigureArgs(Path("full.svg"));
  EXPECT_EQ(full, (std::vector<TFigureArg>{{"--style", "lines"}}));
  EXPECT_EQ(ReadFile(Path("full.svg")).find("field"), std::string::npos) << "no clip of a field";
}

// A turned gaze, another projection and a room's faces are cropped as the
// straight equidistant floor: the rim filled by the field, nothing beyond it.
TEST_F(FieldOfViewCommandTest, ATurnedGazeOtherProjectionsAndRoomsAreCroppedToo) {
  for (const std::vector<std::string>& view :
       {std::vector<std::string>{"--yaw-deg", "30", "--roll-deg", "15", "--style", "lines"},
        {"--projection", "stereographic", "--style", "lines"},
        {"--projection", "gnomonic", "--yaw-deg", "-20", "--style", "lines"},
        {"--preset", "six-point-grid", "--style", "lines"},
        {"--preset", "five-point-grid", "--style", "dots"}}) {
    SCOPED_TRACE(view[0] + " " + view[1] + " " + view.back());
    std::vector<std::string> args = {"--elevation-deg", "20", "--x-number", "40", "--y-number", "40",
                                     "--field-of-view", "75", "--size", "300"};
    args.insert(args.end(), view.begin(), view.end());
    const TCanvas drawn = DecodePng(Bytes(Draw("v.png", args))).canvas;
    int64_t beyond = 0, inside = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) {
        const double r = std::hypot(x + 0.5 - 150, y + 0.5 - 150);
        const bool white = drawn.Pixel(x, y) == clWhite;
        if (r > 151.5) beyond += !white;
        else if (r < 147) inside += !white;
      }
    EXPECT_EQ(beyond, 0);
    EXPECT_GT(inside, 3000);
  }
}

}  // namespace
}  // namespace pexolar
