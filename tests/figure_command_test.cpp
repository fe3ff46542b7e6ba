// pexolar-render's figures: the options reach the file, the plain picture
// stays byte for byte, dots land where the projection puts them at the
// chosen scale, pages have their paper's size.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/render_command.h"
#include "export/figures/figure_params.h"
#include "export/formats/bmp_file.h"
#include "export/formats/gif_file.h"
#include "export/formats/png_file.h"
#include "format_support.h"
#include "param_changes.h"
#include "picture_support.h"
#include "render/line_family.h"
#include "render/retinal_projection.h"
#include "render/slanted_lines.h"
#include "temp_folder.h"

namespace pexolar {
namespace {

using testing_support::Bytes;
using testing_support::DecodeBmp24;
using testing_support::HaveTool;
using testing_support::Rasterise;
using testing_support::ReadFile;

// Drives the render command end to end: the fixture's Draw prepends the program name, appends "-o"
// with a path in the test's temporary folder, expects a zero-problem exit and returns the written
// file's bytes. Most tests draw the same picture two ways and compare the bytes, or decode the
// PNG, GIF or BMP to pixels and check chosen places. SVG and PDF are checked by searching their
// text, and by rasterising them only when rsvg-convert or pdftoppm is installed, so those parts
// are skipped silently otherwise. Every Draw into the same name overwrites the earlier file, so a
// result must be read before that name is drawn again.
class FigureCommandTest : public testing_support::TempFolderTest {
 protected:
  // Runs the command and returns the file it wrote.
  std::string Draw(const std::string& name, std::vector<std::string> args) {
    const std::string file = (dir_ / name).string();
    args.insert(args.begin(), "pexolar-render");
    args.insert(args.end(), {"-o", file});
    std::ostringstream out, err;
    // The error stream goes into the failure message, so a refused option shows why; the file is
    // read even after a failed run.
    EXPECT_EQ(RunRenderCommand(args, out, err), kExitOk) << err.str();
    return ReadFile(file);
  }
};

TEST_F(FigureCommandTest, AtThePictureSizeEveryFormatIsThePlainPicture) {
  for (const char* name : {"a.bmp", "a.png", "a.gif", "a.svg"}) {
    // The reference is drawn with no figure options at all; the second call spells out what are
    // expected to be the plain picture's own size, style and background, so the bytes must match
    // exactly.
    const std::string plain = Draw(std::string("plain-") + name, {"--elevation-deg", "30"});
    EXPECT_EQ(Draw(name, {"--elevation-deg", "30", "--size", "500", "--style", "dots", "--background", "white"}), plain)
        << name;
  }
}

TEST_F(FigureCommandTest, SizeThousandPutsEveryDotWhereTheProjectionSays) {
  for (const TDrawParams& p :
       {testing_support::DefaultsWith({{&TDrawParams::ElevationDeg, 30}}),
        testing_support::DefaultsWith({{&TDrawParams::ElevationDeg, 70}, {&TDrawParams::PlaneDistance, 20},
                                       {&TDrawParams::Slant1Number, 3}, {&TDrawParams::Slant1SlopeDen, 3}})}) {
    // Circles and mark are switched off so that only the dots remain, and the expected canvas
    // needs to draw nothing but rectangles.
    std::vector<std::string> args = {"--size", "1000", "--no-circles", "--no-mark"};
    // Every drawing parameter is passed explicitly from p through the table of fields, so the
    // command draws exactly the parameters the expected picture is built from.
    for (size_t i = 0; i < kDrawParamFields.size(); ++i)
      args.insert(args.end(), {std::string("--") + kDrawParamFields[i].optionName, std::to_string(p.*kDrawParamFields[i].member)});
    const TCanvas drawn = DecodePng(Bytes(Draw("big.png", args))).canvas;
    ASSERT_EQ(drawn.Width(), 1000);
    // Every sample, projected and rounded at 152 pixels per radian, a 4 x 4 dot.
    TCanvas expected(1000, 1000);
    expected.SetBrushColor(clBlack);
    // The expected picture is rebuilt from the projection itself, sample by sample, independently
    // of the command's drawing pass.
    TProjectionState state = MakeProjectionState(p.ElevationDeg, p.PlaneDistance);
    for (const TLineFamily& lines : PassFamiliesOf(p).families) {
      if (!lines.HasSamples()) continue;
      for (int64_t line = lines.FirstLine(); line <= lines.LastLine(); ++line)
        for (uint64_t t = 0; t < lines.SampleCount(); ++t) {
          const TPlanePoint point = lines.At(line, static_cast<int64_t>(t));
          const std::optional<double> phi = ProjectToRetina(state, point.x, point.y);
          // A sample that ProjectToRetina gives no angle for has no dot in the expected picture
          // either.
          if (!phi) continue;
          // 152 is twice the plain picture's 76 pixels per radian, since 1000 is twice the plain
          // side of 500; a sample at phi 0.5 with azimuth cosine 1 lands at px 500 + 76 = 576.
          const long double scale = 152;
          const int px = 500 + static_cast<int>(llrintl((static_cast<long double>(*phi) * state.AzimuthCos) * scale));
          // Rows grow downwards, so the sine term is subtracted: a positive azimuth sine moves the
          // dot up.
          const int py = 500 - static_cast<int>(llrintl((static_cast<long double>(*phi) * state.AzimuthSin) * scale));
          expected.Rectangle(px - 2, py - 2, px + 2, py + 2);
        }
    }
    // Comparing hashes rather than pixels keeps the failure message short; any single differing
    // pixel still fails.
    EXPECT_EQ(testing_support::PictureHash(drawn), testing_support::PictureHash(expected));
  }
}

TEST_F(FigureCommandTest, AnA4PageHasItsPaperSize) {
  const std::string pdf = Draw("a4.pdf", {"--page", "A4", "--style", "lines"});
  // These are 210 by 297 millimetres in points at 72 per inch; the SVG below states the same in
  // millimetres and in its viewBox.
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.275591 841.889764 ]"), std::string::npos);
  const std::string svg = Draw("a4.svg", {"--page", "A4", "--style", "lines"});
  EXPECT_NE(svg.find("width=\"210mm\" height=\"297mm\" viewBox=\"0 0 595.28 841.89\""), std::string::npos);
  // The page name is given in lower case with ",landscape", which must swap width and height.
  const std::string turned = Draw("a4l.svg", {"--page", "a4,landscape"});
  EXPECT_NE(turned.find("width=\"297mm\" height=\"210mm\""), std::string::npos);
  if (HaveTool("pdftoppm")) {
    const auto raster = Rasterise(Bytes(pdf), "a4.pdf", "pdftoppm -r 72 -png -singlefile {in} {out}");
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->Width(), 596) << "595.28 points, rounded up";
    EXPECT_EQ(raster->Height(), 842);
    // Pixel (297, 421) is the middle of the 596 by 842 raster.
    EXPECT_NE(raster->Pixel(297, 421), clWhite) << "the fixation mark in the page's middle";
  }
  if (HaveTool("rsvg-convert")) {
    const auto raster = Rasterise(Bytes(svg), "a4.svg", "rsvg-convert --dpi-x 72 --dpi-y 72 -o {out}.png {in}");
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->Width(), 596) << "595.28 points, rounded up";
    EXPECT_EQ(raster->Height(), 842);
  }
  // At 100 dots per inch, 210 mm is 826.8 and 297 mm is 1169.3 pixels, which the expected sizes
  // 827 and 1169 match to the nearest pixel.
  const TCanvas page = DecodePng(Bytes(Draw("a4.png", {"--page", "A4", "--dpi", "100"}))).canvas;
  EXPECT_EQ(page.Width(), 827);
  EXPECT_EQ(page.Height(), 1169);
}

TEST_F(FigureCommandTest, ColoursAndSwitchesReachThePixels) {
  const TCanvas drawn = DecodePng(Bytes(Draw("c.png", {"--color", "y-parallel=#0000ff", "--color", "mark=#00ff00",
                                                       "--no-circles", "--style", "lines", "--size", "600"}))).canvas;
  bool blue = false;
  for (int y = 0; y < drawn.Height(); ++y)
    for (int x = 0; x < drawn.Width(); ++x) blue = blue || drawn.Pixel(x, y) == TColor{0, 0, 255};
  EXPECT_TRUE(blue);
  // Only the mark is green, so its colour at the centre of a 600 pixel picture shows --color
  // reached it.
  EXPECT_EQ(drawn.Pixel(300, 300), (TColor{0, 255, 0}));
  // At side 600 the scale is 76 × 600 / 500 = 91.2 pixels per radian, and 90 degrees is pi/2
  // radians, so the circle would lie 143 pixels above the centre.
  EXPECT_EQ(drawn.Pixel(300, 300 - 143), clWhite) << "no 90-degree circle";
}

// A flat projection sends the near lines far beyond the picture: they stop
// at its edge and leave the caption's band under it clear.
TEST_F(FigureCommandTest, AFlatProjectionsLinesStayInsideThePicture) {
  // A gnomonic view with the plane moved 2000 units away sends the nearest lines far outside the
  // 400 pixel square, and the caption adds a band below it.
  const TCanvas drawn =
      DecodePng(Bytes(Draw("flat.png", {"--projection", "gnomonic", "--style", "lines", "--size", "400", "--caption", "x",
                                        "--elevation-deg", "30", "--move-y", "2000", "--move-x", "2000"}))).canvas;
  ASSERT_GT(drawn.Height(), 400);
  bool inside = false;
  // Row 399 is the square's last row; the height check above guarantees the band starts below it.
  for (int x = 0; x < 400; ++x) inside = inside || drawn.Pixel(x, 399) != clWhite;
  EXPECT_TRUE(inside) << "the lines reach the picture's bottom edge";
  // The caption "x" sits in the middle of the band; its sides stay white.
  for (int y = 400; y < drawn.Height(); ++y)
    for (int x = 0; x < 150; ++x) ASSERT_EQ(drawn.Pixel(x, y), clWhite) << x << "," << y;
}

TEST_F(FigureCommandTest, TransparentPngKeepsItsAlpha) {
  const std::string png = Draw("t.png", {"--background", "transparent"});
  ASSERT_GT(png.size(), 26u);
  // Byte 25 is the IHDR colour type field: 8 signature bytes, then length, type, width and height
  // of 4 each, then the bit depth.
  EXPECT_EQ(static_cast<int>(png[25]), 6) << "colour type RGBA";
  const std::string svg = Draw("t.svg", {"--background", "transparent"});
  EXPECT_EQ(svg.find("fill=\"#ffffff\""), std::string::npos);
}

TEST_F(FigureCommandTest, ABackgroundColourLiesUnderThePictureInEveryFormat) {
  const TColor chosen{0x33, 0x66, 0x99};
  const std::vector<std::string> look = {"--elevation-deg", "30", "--background", "#336699"};
  const auto check = [&](const TCanvas& drawn, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_EQ(drawn.Width(), 500);
    // The four corners and a point near the top edge all lie outside the drawn lines, so each must
    // show the chosen background.
    for (const auto& [x, y] : {std::pair{0, 0}, {499, 0}, {0, 499}, {499, 499}, {250, 5}}) EXPECT_EQ(drawn.Pixel(x, y), chosen) << x << "," << y;
    EXPECT_EQ(drawn.Pixel(250, 250), clRed) << "the fixation mark over it";
    int black = 0;
    for (int y = 0; y < drawn.Height(); ++y)
      for (int x = 0; x < drawn.Width(); ++x) black += drawn.Pixel(x, y) == clBlack;
    EXPECT_GT(black, 1000) << "the dots and circles in their own colour";
  };
  const std::string png = Draw("b.png", look);
  ASSERT_GT(png.size(), 26u);
  // Colour type 2 is RGB without alpha, which a coloured background must produce, unlike the 6 for
  // transparent.
  EXPECT_EQ(static_cast<int>(png[25]), 2) << "colour type RGB: opaque";
  check(DecodePng(Bytes(png)).canvas, "png");
  check(DecodeGif(Bytes(Draw("b.gif", look))).frames.at(0), "gif");
  check(DecodeBmp24(Draw("b.bmp", look)), "bmp");
  EXPECT_NE(Draw("b.svg", look).find("<rect width=\"500\" height=\"500\" fill=\"#336699\"/>"), std::string::npos);
  if (HaveTool("pdftoppm")) {
    const auto raster = Rasterise(Bytes(Draw("b.pdf", look)), "b.pdf", "pdftoppm -r 72 -png -singlefile {in} {out}");
    ASSERT_TRUE(raster);
    check(*raster, "pdf");
  }
  // The last background given is the one drawn, also after transparent.
  EXPECT_EQ(DecodeBmp24(Draw("again.bmp", {"--background", "transparent", "--background", "#336699"})).Pixel(0, 0), chosen);
  EXPECT_EQ(Draw("white.bmp", {"--elevation-deg", "30", "--background", "#336699", "--background", "#FFFFFF"}),
            Draw("plain.bmp", {"--elevation-deg", "30"}))
      << "white is the picture's own";
}

TEST_F(FigureCommandTest, PxPerDegDrawsThePictureOfTheSideItGives) {
  // 1.3265 pixels per degree is 76 per radian, the plain picture's scale; 2 per degree is about
  // 1.508 times that, and 500 × 1.508 rounds to 754, as 500 × 0.377 rounds to 188.
  for (const auto& [scale, side] : {std::pair{"2", 754}, {"0.5", 188}, {"1.3265", 500}}) {
    SCOPED_TRACE(scale);
    // A BMP records no options: the bytes are those of --size at that side.
    const std::string byScale = Draw("s.bmp", {"--elevation-deg", "30", "--px-per-deg", scale});
    EXPECT_EQ(byScale, Draw("z.bmp", {"--elevation-deg", "30", "--size", std::to_string(side)}));
    EXPECT_EQ(DecodeBmp24(byScale).Width(), side);
  }
  // With no file name difference in the bytes, equality here means --px-per-deg at the plain scale
  // records nothing in the PNG.
  EXPECT_EQ(Draw("p.png", {"--px-per-deg", "1.3265"}), Draw("plain.png", {})) << "the picture's own scale is the picture";
  // A figure records its scale and background, and --params takes them back; --size given there wins.
  const std::string png = Draw("r.png", {"--px-per-deg", "2", "--background", "#336699"});
  const std::string file = (dir_ / "r.png").string();
  EXPECT_EQ(LoadFigureArgs(file), (std::vector<TFigureArg>{{"--px-per-deg", "2"}, {"--background", "#336699"}}));
  EXPECT_EQ(Draw("again.png", {"--params", file}), png);
  // The recorded --px-per-deg and the command line's --size both set the side; the expected 300
  // shows the command line's wins while the recorded background survives.
  const TCanvas sized = DecodePng(Bytes(Draw("sized.png", {"--params", file, "--size", "300"}))).canvas;
  EXPECT_EQ(sized.Width(), 300);
  EXPECT_EQ(sized.Pixel(0, 0), (TColor{0x33, 0x66, 0x99}));
}

TEST_F(FigureCommandTest, ASweepWithAutoCaptionsNamesTheSweptValueOnEveryFrame) {
  std::ostringstream out, err;
  // The sweep runs x-number from 1 to 3 in steps of 1, writing one file per frame through the %d
  // in the output name, numbered from 0.
  ASSERT_EQ(RunRenderCommand({"pexolar-render", "--sweep", "x-number=1:3:1", "--caption", "auto", "-o",
                              (dir_ / "frame-%d.svg").string()},
                             out, err),
            kExitOk)
      << err.str();
  for (int frame = 0; frame < 3; ++frame) {
    const std::string svg = ReadFile(dir_ / ("frame-" + std::to_string(frame) + ".svg"));
    // Elevation and distance are not given, so the caption carries the values the command starts
    // with; only the swept value changes from frame to frame.
    EXPECT_NE(svg.find("elevation 0\u00B0, distance 50, x-number " + std::to_string(frame + 1) + "</text>"),
              std::string::npos) << frame;
  }
}

TEST_F(FigureCommandTest, RasterFilesDrawTheOverlayLabelsAsText) {
  for (const char* name : {"l.png", "l.gif", "l.bmp"}) {
    const std::string plain = Draw(std::string("plain-") + name, {"--elevation-deg", "30", "--overlay", "vanishing-points"});
    const std::string labelled = Draw(name, {"--elevation-deg", "30", "--overlay", "vanishing-points,labels"});
    EXPECT_NE(labelled, plain) << name;
  }
}

// The overlay's text elements of an SVG, as they stand.
std::vector<std::string> LabelElementsOf(const std::string& svg) {
  // Matches only text elements with stroke="none" and no nested markup, which is how the overlay's
  // labels are written; the whole element, attributes included, is kept for comparison.
  static const std::regex element(R"re(<text x="[^"]+" y="[^"]+" stroke="none"[^>]*>[^<]*</text>)re");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

TEST_F(FigureCommandTest, AFiguresLabelsAreThePicturesScaledWithIt) {
  // In the picture's own units inside the figure's scaled group: an A3 page
  // has the labels where the plain picture has them, at the same proportion.
  const std::vector<std::string> overlay = {"--preset", "slanted-lines", "--overlay", "all"};
  const std::vector<std::string> plain = LabelElementsOf(Draw("plain.svg", overlay));
  std::vector<std::string> a3Args = overlay;
  a3Args.insert(a3Args.end(), {"--style", "lines", "--page", "A3"});
  const std::string a3 = Draw("a3.svg", a3Args);
  ASSERT_GE(plain.size(), 5u);
  // Identical elements, coordinates and font size included, show the labels stay in the picture's
  // own units and are scaled only by the enclosing group.
  EXPECT_EQ(LabelElementsOf(a3), plain);
  EXPECT_NE(plain.front().find("font-family=\"DejaVu Sans\" font-size=\"12\""), std::string::npos) << plain.front();
  // The scale transform must appear in the file before the first label for the labels to be inside
  // the scaled group.
  EXPECT_LT(a3.find(" scale("), a3.find(plain.front())) << "inside the picture's scaled group";
}

TEST_F(FigureCommandTest, EveryFigureFileRecordsItsOptionsAndParamsReadsThemBack) {
  const std::vector<std::string> look = {"--style", "lines", "--caption", "a \"quoted\" caption", "--color",
                                         "mark=#00ff00", "--no-circles", "--elevation-deg", "20"};
  TFigureOptions expected;
  std::string why;
  // The expected options are built through the same ApplyFigureArg the recorded ones go through,
  // so the comparison is of parsed options, not of text.
  for (const TFigureArg& arg : std::vector<TFigureArg>{{"--style", "lines"}, {"--caption", "a \"quoted\" caption"},
                                                       {"--color", "mark=#00ff00"}, {"--no-circles", std::nullopt}})
    ASSERT_TRUE(ApplyFigureArg(expected, arg, why));
  for (const char* name : {"f.png", "f.svg", "f.pdf", "f.gif"}) {
    const std::string figure = Draw(name, look);
    TFigureOptions recorded;
    for (const TFigureArg& arg : LoadFigureArgs((dir_ / name).string())) EXPECT_TRUE(ApplyFigureArg(recorded, arg, why)) << why;
    EXPECT_EQ(recorded, expected) << name;
    if (std::string(name) != "f.pdf") {  // a PDF carries its creation date
      EXPECT_EQ(Draw(std::string("again-") + name, {"--params", (dir_ / name).string()}), figure) << name;
    }
    Draw(std::string("plain-") + name, {"--elevation-deg", "20"});
    // A figure drawn with only drawing parameters records no figure options at all.
    EXPECT_TRUE(LoadFigureArgs((dir_ / ("plain-" + std::string(name))).string()).empty()) << name;
  }
  // Options given on the command line win over the recorded ones.
  const std::string dots = Draw("dots.svg", {"--params", (dir_ / "f.svg").string(), "--style", "dots"});
  EXPECT_EQ(dots, Draw("dots-direct.svg", {"--caption", "a \"quoted\" caption", "--color", "mark=#00ff00",
                                           "--no-circles", "--elevation-deg", "20"}));
}

// Returns an empty string when times is zero or negative.
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Texts that are not UTF-8 a file can hold (every writer puts the caption
// into text or XML): refused where they enter, before anything is drawn.
struct TBadCaption {
  const char* what;
  std::string text;
};
// Each text is one malformed or disallowed form of caption; the last is valid UTF-8 but one
// character over the 200 limit.
const TBadCaption kBadCaptions[] = {
    {"bytes that are no UTF-8", "\xff\xfe"},
    {"an overlong slash", "a\xc0\xaf"},
    {"a lone surrogate", "\xed\xa0\x80"},
    {"U+FFFE", "\xef\xbf\xbe"},
    {"a truncated character", "ab\xe6\x97"},
    {"201 characters", Repeated("\xc3\xa9", 201)},  // é, 402 bytes
};

TEST_F(FigureCommandTest, CaptionsThatAreNotTextAreUsageErrorsWherePassed) {
  const std::string paramFile = (dir_ / "with-caption.txt").string();
  for (const TBadCaption& bad : kBadCaptions) {
    for (const char* name : {"c.svg", "c.png", "c.pdf"}) {
      std::ostringstream out, err;
      const std::string file = (dir_ / name).string();
      // The refusal must come from the option itself, with kExitUsage, for every output format.
      EXPECT_EQ(RunRenderCommand({"pexolar-render", "--caption", bad.text, "-o", file}, out, err), kExitUsage)
          << bad.what << " " << name;
      EXPECT_NE(err.str().find("--caption: "), std::string::npos) << bad.what << ": " << err.str();
      // The same text in a parameter file's figure line.
      std::ofstream(paramFile, std::ios::binary) << "elevation-deg = 30\n# figure: caption = " << bad.text << "\n";
      std::ostringstream out2, err2;
      EXPECT_EQ(RunRenderCommand({"pexolar-render", "--params", paramFile, "-o", file}, out2, err2), kExitUsage)
          << bad.what << " " << name;
      // The message names the parameter file and which part of it held the bad caption.
      EXPECT_NE(err2.str().find(paramFile + ": its figure options: --caption"), std::string::npos) << err2.str();
      // No output file may exist afterwards, since each refusal comes before anything is drawn.
      EXPECT_FALSE(std::filesystem::exists(file)) << bad.what << " " << name;
    }
  }
}

// Text of every script, XML's special characters and the longest caption
// (200 characters, 400 bytes) go into every format and read back unchanged;
// the SVG stays well-formed for a strict XML reader.
TEST_F(FigureCommandTest, CaptionsOfAnyScriptReachEveryFormatIntact) {
  // One caption mixes scripts, XML's special characters and a character outside the basic plane;
  // the other is the longest accepted, 200 characters in 400 bytes.
  for (const std::string& caption : {std::string("Grüße <&> \"網膜\" 'x' \xf0\x9f\x91\x81"), Repeated("\xc3\xa9", 200)}) {
    for (const char* name : {"t.svg", "t.png", "t.pdf", "t.gif", "t.bmp"}) {
      Draw(name, {"--caption", caption});
      if (std::string(name) == "t.bmp") continue;  // records nothing
      std::vector<TFigureArg> recorded = LoadFigureArgs((dir_ / name).string());
      ASSERT_EQ(recorded.size(), 1u) << name;
      // A caption recorded as one option with no value would read back as empty and fail against
      // the non-empty caption.
      EXPECT_EQ(recorded[0].value.value_or(""), caption) << name;
    }
    if (HaveTool("rsvg-convert")) {
      // rsvg-convert fails on malformed XML, so a successful rasterisation shows the special
      // characters were escaped.
      EXPECT_TRUE(Rasterise(Bytes(ReadFile((dir_ / "t.svg").string())), "t.svg", "rsvg-convert -o {out}.png {in}"))
          << "an XML parser refuses the SVG";
    }
  }
}

}  // namespace
}  // namespace pexolar
