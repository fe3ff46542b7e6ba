/*
 * Checks the whole drawing pass: golden fingerprints of complete pictures, the fixed circles and
 * fixation mark each picture carries, the pen and brush it leaves, and what a pass that fails
 * leaves behind. A pass takes the canvas and a callback that yields the parameters; it draws the
 * circles first, reads the parameters next, then the Y-parallel, X-parallel and slanted families,
 * and the red mark last. A failure stops the pass after the families finished so far and leaves
 * out the mark, and the next pass redraws the picture in full.
 */
#include "render/drawing_pass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "core/errors.h"
#include "param_changes.h"
#include "picture_support.h"
#include "render/line_families.h"
#include "render/slanted_lines.h"

namespace pexolar {
namespace {

using testing_support::PictureHash;
using testing_support::WritePictureIfAsked;

using testing_support::DefaultsWith;

TCanvas Draw(const TDrawParams& p) {
  TCanvas canvas;
  // Each picture starts from a fresh canvas, so one case cannot depend on what an earlier one
  // drew.
  RunDrawingPass(canvas, [&] { return p; });
  return canvas;
}

// Golden pictures: (expected fingerprint, parameters, name). Run with
// PEXOLAR_WRITE_PICTURES=<folder> to get every picture as a BMP file.
//
// To add a row: give it the hash 0 and a name, build, and run
//   build/pexolar_core_tests --gtest_filter='*GoldenPictures*'
// The failure prints the picture's hash ("got 0x..."). Then run it again with
// PEXOLAR_WRITE_PICTURES=/tmp/pics and look at /tmp/pics/<name>.bmp; only
// when the picture is what the parameters should draw, paste the hash in.
struct GoldenCase {
  // Fingerprint of the canvas as PictureHash computes it; 0 marks a row whose hash has not been
  // filled in yet.
  uint64_t hash;
  TDrawParams params;
  const char* name;
};

const GoldenCase kGolden[] = {
    {0xb586a53934d49807ull, DefaultDrawParams(), "defaults"},
    {0x210cc63a42825367ull, DefaultsWith({{&TDrawParams::ElevationDeg, 45}}), "elevation_45"},
    {0x372f306f8a90cf6dull, DefaultsWith({{&TDrawParams::ElevationDeg, 90}}), "elevation_90"},
    {0x85b01c84cc23ace1ull, DefaultsWith({{&TDrawParams::ElevationDeg, 120}}), "elevation_120"},
    {0x16be552b1b2a06b3ull, DefaultsWith({{&TDrawParams::ElevationDeg, -30}}), "elevation_minus_30"},
    {0xed2e29e026f2307dull, DefaultsWith({{&TDrawParams::PlaneDistance, -50}}), "plane_behind"},
    {0xb4058d6c60dec4c1ull, DefaultsWith({{&TDrawParams::PlaneDistance, 0}, {&TDrawParams::ElevationDeg, 30}}), "eye_on_plane"},
    {0xce7bb65646ffd88bull, DefaultsWith({{&TDrawParams::Slant1Number, 1}, {&TDrawParams::Slant2Number, 1}}), "both_slanted_families"},
    {0x1885dc9940931full,
     DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XNumber, 0}, {&TDrawParams::YNumber, 0},
                   {&TDrawParams::Slant1Number, 5}, {&TDrawParams::Slant1SlopeNum, 1}, {&TDrawParams::Slant1SlopeDen, 3},
                   {&TDrawParams::Slant2Number, 3}, {&TDrawParams::Slant2SlopeNum, -7}, {&TDrawParams::Slant2SlopeDen, 2}}),
     "slanted_only"},
    {0x3cf9b7d05585493full,
     DefaultsWith({{&TDrawParams::ElevationDeg, 60}, {&TDrawParams::PlaneDistance, 5}, {&TDrawParams::XNumber, 30},
                   {&TDrawParams::MoveY, 3000}, {&TDrawParams::YNumber, 30}, {&TDrawParams::MoveX, 3000}}),
     "far_field"},
};

TEST(DrawingPassTest, GoldenPictures) {
  for (const GoldenCase& g : kGolden) {
    const TCanvas canvas = Draw(g.params);
    WritePictureIfAsked(canvas, g.name);
    // Prints the hash it got in hex, so a new row's value can be copied from the failure.
    EXPECT_EQ(PictureHash(canvas), g.hash) << g.name << ": got 0x" << std::hex << PictureHash(canvas);
  }
}

// Pixels every complete picture must have: the middle pixels of both circles black, the fixation
// disc red, and its box corners not red.
void ExpectFixedPixels(const TCanvas& c, bool cornersWhite) {
  const std::pair<int, int> black[] = {{249, 131}, {250, 131}, {249, 368}, {250, 368}, {131, 249}, {131, 250},
                                       {368, 249}, {368, 250}, {249, 11},  {250, 11},  {249, 488}, {250, 488},
                                       {11, 249},  {11, 250},  {488, 249}, {488, 250}};
  for (auto [x, y] : black) EXPECT_EQ(c.Pixel(x, y), clBlack) << x << "," << y;
  const std::pair<int, int> red[] = {{249, 249}, {250, 250}, {246, 249}, {253, 250}, {249, 246}, {250, 253}};
  for (auto [x, y] : red) EXPECT_EQ(c.Pixel(x, y), clRed) << x << "," << y;
  const std::pair<int, int> fixationCorners[] = {{246, 246}, {253, 246}, {246, 253}, {253, 253}};
  for (auto [x, y] : fixationCorners) EXPECT_NE(c.Pixel(x, y), clRed) << x << "," << y;
  // The picture's corners are checked only when the caller knows no line reaches them; the test
  // below passes elevations from 0 to 90.
  if (cornersWhite) {
    for (auto [x, y] : {std::pair{0, 0}, {499, 0}, {0, 499}, {499, 499}}) EXPECT_EQ(c.Pixel(x, y), clWhite);
  }
}

TEST(DrawingPassTest, EveryCompletePictureHasTheFixedFigures) {
  for (const GoldenCase& g : kGolden) {
    SCOPED_TRACE(g.name);
    const TCanvas c = Draw(g.params);
    ExpectFixedPixels(c, g.params.ElevationDeg >= 0 && g.params.ElevationDeg <= 90);
    // The mark is drawn last with a red pen and a solid red brush, and the pass leaves the canvas
    // in that state.
    EXPECT_EQ(c.PenColor(), clRed);
    EXPECT_EQ(c.BrushColor(), clRed);
    EXPECT_EQ(c.BrushStyle(), TBrushStyle::bsSolid);
  }
}

TEST(DrawingPassTest, AllFamiliesOffLeavesOnlyCirclesAndMark) {
  const TCanvas c = Draw(DefaultsWith({{&TDrawParams::XNumber, 0}, {&TDrawParams::YNumber, 0}}));
  int black = 0, red = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) {
      const TColor p = c.Pixel(x, y);
      black += p == clBlack;
      red += p == clRed;
      // Twice the offset of the pixel centre from the picture centre, so these integers are exact;
      // for (249, 131): dx = -1, dy = -237, r2 = 56170.
      const int dx = 2 * x + 1 - 500, dy = 2 * y + 1 - 500;
      if (p == clBlack) {
        const int r2 = dx * dx + dy * dy;  // black lies only on the two circles
        // Compared with four times the squared radius: 56170 lies between 4·115² = 52900 and
        // 4·120² = 57600, inside the inner ring.
        EXPECT_TRUE((r2 > 4 * 115 * 115 && r2 < 4 * 120 * 120) || (r2 > 4 * 235 * 235 && r2 < 4 * 240 * 240))
            << x << "," << y;
      }
    }
  EXPECT_GT(black, 1000);
  EXPECT_GT(red, 30);
}

TEST(DrawingPassTest, ParametersAreReadAfterTheCircles) {
  TCanvas canvas;
  bool circlesWereThere = false;
  EXPECT_THROW(RunDrawingPass(canvas,
                              [&]() -> TDrawParams {
                                // The callback runs inside the pass, so it sees the canvas after
                                // the circles are drawn and before any line.
                                circlesWereThere = canvas.Pixel(249, 131) == clBlack && canvas.Pixel(11, 250) == clBlack;
                                // Every field is "abc", so the conversion throws from inside the
                                // pass.
                                return ConvertDrawParams([](const TDrawParamField&) { return std::string("abc"); });
                              }),
               EConvertError);
  EXPECT_TRUE(circlesWereThere);
}

// A picture of the circles alone: what a pass that fails while reading leaves.
TCanvas CirclesOnly() {
  // A clear brush and a black pen: the two circles are outlined and nothing is filled.
  TCanvas c;
  c.SetBrushStyle(TBrushStyle::bsClear);
  c.SetPenColor(clBlack);
  c.Ellipse(131, 131, 369, 369);
  c.Ellipse(11, 11, 489, 489);
  return c;
}

TEST(DrawingPassTest, ConversionErrorLeavesOnlyTheCircles) {
  // The earlier picture must be wiped by the failing pass, not kept.
  TCanvas canvas = Draw(DefaultDrawParams());  // an earlier, complete picture
  try {
    RunDrawingPass(canvas, [] {
      return ConvertDrawParams([](const TDrawParamField& f) {
        return std::string(f.control) == std::string("Edit1") ? std::string("abc") : std::string(f.defaultText);
      });
    });
    FAIL();
  } catch (const EConvertError& e) {
    // The error box text is the error's message with a full stop added.
    EXPECT_EQ(ErrorBoxText(e.what()), "'abc' は数値ではありません.");
  }
  // The pass clears the canvas, draws the circles, and stops at the failed read.
  EXPECT_EQ(canvas.Rgb(), CirclesOnly().Rgb());
  EXPECT_EQ(canvas.PenColor(), clBlack);
  EXPECT_EQ(canvas.BrushColor(), clBlack);
  // After the failure the pen and brush are black and the brush is solid, the state the families
  // are drawn in.
  EXPECT_EQ(canvas.BrushStyle(), TBrushStyle::bsSolid);
}

// The picture of a pass without its fixation mark, drawn from params.
TCanvas WithoutMark(const TDrawParams& p) {
  TCanvas c = CirclesOnly();
  // The families are drawn with a black brush, unlike the clear-brush circles.
  c.SetBrushColor(clBlack);
  TProjectionState s = MakeProjectionState(p.ElevationDeg, p.PlaneDistance);
  DrawYParallelLines(p, s, c);
  DrawXParallelLines(p, s, c);
  // Only the first slanted family: when the second one fails at its first sample, nothing of it
  // has been drawn.
  DrawSlantedLines(s, c, SlantedFamilies(p)[0]);
  return c;
}

struct FailureCase {
  const char* name;
  TDrawParams params;
  // A failing family throws at its first sample, so it draws nothing, and these parameters give
  // exactly the families that are drawn.
  TDrawParams drawnBeforeFailure;  // the families that are complete when it fails
  const char* boxText;
};

class PassFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PassFailureTest, LeavesTheFamiliesBeforeTheFailureAndNoMark) {
  const FailureCase& f = GetParam();
  TCanvas canvas = Draw(DefaultDrawParams());
  try {
    RunDrawingPass(canvas, [&] { return f.params; });
    FAIL() << "no error";
  } catch (const EPexolarError& e) {
    // The zero-denominator message differs from the one for 0 / 0.
    EXPECT_EQ(ErrorBoxText(e.what()), f.boxText);
  }
  EXPECT_EQ(canvas.Rgb(), WithoutMark(f.drawnBeforeFailure).Rgb());
  // The next pass draws the complete picture again.
  TDrawParams fixed = f.params;
  // Denominators of 1 remove the failure; the same canvas must then match a picture drawn from
  // scratch, so the failed pass leaves nothing behind that changes the next one.
  fixed.Slant1SlopeDen = fixed.Slant2SlopeDen = 1;
  RunDrawingPass(canvas, [&] { return fixed; });
  EXPECT_EQ(canvas.Rgb(), Draw(fixed).Rgb());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, PassFailureTest,
    ::testing::Values(
        FailureCase{"second_family_zero_denominator",
                    DefaultsWith({{&TDrawParams::Slant1Number, 1}, {&TDrawParams::Slant2Number, 1},
                                  {&TDrawParams::Slant2SlopeNum, 1}, {&TDrawParams::Slant2SlopeDen, 0}}),
                    DefaultsWith({{&TDrawParams::Slant1Number, 1}}), "0 による浮動小数点数除算."},
        FailureCase{"first_family_zero_over_zero",
                    DefaultsWith({{&TDrawParams::Slant1Number, 2}, {&TDrawParams::Slant1SlopeNum, 0},
                                  {&TDrawParams::Slant1SlopeDen, 0}}),
                    DefaultDrawParams(), "不正な浮動小数点数演算命令."},
        FailureCase{"first_family_zero_denominator_with_no_axis_lines",
                    DefaultsWith({{&TDrawParams::XNumber, 0}, {&TDrawParams::YNumber, 0},
                                  {&TDrawParams::Slant1Number, 1}, {&TDrawParams::Slant1SlopeDen, 0}}),
                    DefaultsWith({{&TDrawParams::XNumber, 0}, {&TDrawParams::YNumber, 0}}),
                    "0 による浮動小数点数除算."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DrawingPassTest, ZeroDenominatorInFamilyWithoutSamplesIsHarmless) {
  // The first family keeps its default number of 0 and returns at once; the second has a negative
  // move-x and so no samples, and neither forms a slope.
  const TCanvas c = Draw(DefaultsWith({{&TDrawParams::Slant1SlopeDen, 0}, {&TDrawParams::Slant2Number, 4},
                                       {&TDrawParams::Slant2SlopeDen, 0}, {&TDrawParams::Slant2MoveX, -1}}));
  EXPECT_EQ(c.Rgb(), Draw(DefaultDrawParams()).Rgb());
}

TEST(DrawingPassTest, PreviousPenAndBrushDoNotMatter) {
  TCanvas canvas;
  // A red pen and a clear brush left from earlier must not change the picture, because the pass
  // sets its own pen and brush.
  canvas.SetPenColor(clRed);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  RunDrawingPass(canvas, [] { return DefaultDrawParams(); });
  EXPECT_EQ(canvas.Rgb(), Draw(DefaultDrawParams()).Rgb());
}

}  // namespace
}  // namespace pexolar
