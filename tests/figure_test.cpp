// The figure description and the figure's shapes: options understood and
// refused, dots placed at any scale by the picture's own rule, lines that
// run through every sample as one stroke.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "export/figures/figure_file.h"
#include "export/params/figure_options.h"
#include "export/figures/figure_scene.h"
#include "export/params/lessons.h"
#include "curve_places.h"
#include "format_support.h"
#include "param_changes.h"
#include "render/drawing_pass.h"
#include "render/figure_dots.h"
#include "render/picture_layout.h"
#include "render/plane_geometry.h"
#include "render/retina_readout.h"
#include "render/retinal_projection.h"
#include "render/room_pass.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;
using testing_support::OnTheStraightLine;
using testing_support::PictureOf;
using testing_support::ShapesOnly;

// --- options ----------------------------------------------------------------

TEST(FigureOptions, EveryBadValueIsRefusedNamingItsOption) {
  // Each pair is one option with a value that must be refused. For --px-per-deg the side it gives
  // is the scale times 500 over 76π/180 (about 376.95), so 0.0013 rounds to side 0 and 42.45 to
  // side 16001, both outside 1 to 16000; "1e1" and "inf" are refused as not plain decimals.
  const std::vector<TFigureArg> bad = {
      {"--style", "dot"},          {"--style", ""},           {"--size", "0"},          {"--size", "-5"},
      {"--size", "1e3"},           {"--size", "16001"},       {"--page", "A6"},         {"--page", "A4,sideways"},
      {"--margin", "-1"},          {"--margin", "ten"},       {"--dpi", "5"},           {"--dpi", "300dpi"},
      {"--line-width", "0"},       {"--line-width", "nan"},   {"--color", "red"},       {"--color", "slant3=#000000"},
      {"--color", "mark=#12345"},  {"--color", "mark=#12345g"}, {"--background", "black"}, {"--caption", ""},
      {"--caption", "two\nlines"},
      // A background colour is # and six hexadecimal digits, as --color's are.
      {"--background", "#12345"}, {"--background", "#GGGGGG"}, {"--background", "red"}, {"--background", "#1234567"},
      {"--background", "123456"}, {"--background", "#12 456"}, {"--background", ""},
      // A scale is a positive decimal whose side --size would take.
      {"--px-per-deg", "0"},      {"--px-per-deg", "-10"},     {"--px-per-deg", "abc"},  {"--px-per-deg", "1e1"},
      {"--px-per-deg", ""},       {"--px-per-deg", "nan"},     {"--px-per-deg", "inf"},  {"--px-per-deg", "10px"},
      {"--px-per-deg", "0.0013"}, {"--px-per-deg", "42.45"},   {"--px-per-deg", "1000000"},
      // A field of view is whole degrees from 1 to 180.
      {"--field-of-view", "0"},   {"--field-of-view", "181"},  {"--field-of-view", "45.5"}, {"--field-of-view", "-1"},
      {"--field-of-view", ""},    {"--field-of-view", "full"}, {"--field-of-view", " 90"},
  };
  // A fresh options object per value, so one refusal cannot spoil the next case.
  for (const TFigureArg& arg : bad) {
    TFigureOptions options;
    std::string why;
    EXPECT_FALSE(ApplyFigureArg(options, arg, why)) << arg.option << " " << *arg.value;
    // rfind from position 0 finds the text only as a prefix, so this checks that the reason begins
    // with the option's name, a colon and the quoted value.
    EXPECT_EQ(why.rfind(arg.option + ": '", 0), 0u) << why;
  }
}

// Options applied from arguments and written back by FigureArgsOf must apply again to an equal
// object, and the defaults must write no arguments at all.
TEST(FigureOptions, ArgumentsGiveTheOptionsBack) {
  TFigureOptions options;
  std::string why;
  // Every argument here must be accepted; ASSERT stops the test at the first refusal and prints
  // its reason.
  for (const TFigureArg& arg : std::vector<TFigureArg>{{"--style", "lines"},
                                                       {"--page", "letter,landscape"},
                                                       {"--margin", "12.5"},
                                                       {"--dpi", "300"},
                                                       {"--line-width", "0.35"},
                                                       {"--color", "slant2=#00A0ff"},
                                                       {"--color", "circles=#808080"},
                                                       {"--no-mark", std::nullopt},
                                                       {"--background", "transparent"},
                                                       {"--caption", "auto"},
                                                       {"--field-of-view", "75"}})
    ASSERT_TRUE(ApplyFigureArg(options, arg, why)) << why;
  // Hexadecimal digits are read in either case: "#00A0ff" gives red 0, green 0xa0, blue 0xff.
  EXPECT_EQ(options.ColourOf(TFigurePart::Slant2), (TColor{0, 0xa0, 0xff}));
  // A landscape letter page is 279.4 mm wide, its long side first.
  EXPECT_EQ(PageSizeMm(options)[0], 279.4);
  TFigureOptions again;
  // Reapplying the written-back arguments to default options must rebuild every field that was
  // set.
  for (const TFigureArg& arg : FigureArgsOf(options)) ASSERT_TRUE(ApplyFigureArg(again, arg, why)) << why;
  EXPECT_EQ(again, options);
  EXPECT_TRUE(FigureArgsOf(TFigureOptions{}).empty());
}

// A scale refused for any reason, whether zero, too large or not a number, gets one message giving
// the allowed range of scales and of sides.
TEST(FigureOptions, RefusedScalesSayWhichScalesTheSidesHave) {
  for (const char* value : {"0", "42.45", "abc"}) {
    TFigureOptions options;
    std::string why;
    EXPECT_FALSE(ApplyFigureArg(options, {"--px-per-deg", value}, why));
    // The range 0.0014 to 42.44 is that of scales whose rounded side is from 1 to 16000.
    EXPECT_EQ(why, std::string("--px-per-deg: '") + value +
                       "' is not a number of pixels per degree from 0.0014 to 42.44: the side it gives must be a whole "
                       "number of pixels from 1 to 16000");
  }
  TFigureOptions options;
  std::string why;
  // A refused background names the three accepted forms.
  EXPECT_FALSE(ApplyFigureArg(options, {"--background", "red"}, why));
  EXPECT_EQ(why, "--background: 'red' is not a background (white, transparent or #RRGGBB)");
}

// The side a scale sets, rounded to the nearest whole pixel, and the scale
// that side draws.
struct TScaleCase {
  // The scale exactly as given on the command line, parsed by ApplyFigureArg.
  const char* pxPerDeg;
  // The expected raster side: the scale times 500 over 76π/180, rounded to the nearest whole
  // pixel.
  int side;
};
// The trailing comments give the unrounded side; 1.3265 is about 76π/180, the default picture's
// own scale, so it gives 500, and ".5" shows a leading point is accepted.
const TScaleCase kScales[] = {
    {"1", 377},          // 376.95
    {"10", 3769},        // 3769.46
    {"0.5", 188},        // 188.47
    {"2", 754},          // 753.89
    {"1.3265", 500},     // the picture's own
    {"0.0014", 1},       // 0.53, the least side
    {"42.44", 15998},    // 15997.58
    {"42.447", 16000},   // 16000.2, the greatest
    {".5", 188},
};

// A scale becomes a side exactly as --size would set it, and the scene laid out from either is the
// same.
TEST(FigureOptions, AScaleSetsTheSideAsSizeWould) {
  for (const TScaleCase& c : kScales) {
    SCOPED_TRACE(c.pxPerDeg);
    TFigureOptions options;
    std::string why;
    ASSERT_TRUE(ApplyFigureArg(options, {"--px-per-deg", c.pxPerDeg}, why)) << why;
    EXPECT_EQ(RasterSideOf(options), c.side);
    // Only the scale giving the 500-pixel picture counts as plain, like --size 500 does.
    EXPECT_EQ(options.IsPlain(), c.side == PictureSize) << "a scale that gives 500 pixels is the picture";
    // What is drawn, and so what a manifest says: the whole side's scale.
    EXPECT_EQ(UnitsPerDegree(options, TImageFormat::Png), PixelsPerDegree(c.side));
    // The side is rounded by at most half a pixel, so the drawn scale stays within half of one
    // pixel's share of a degree from the scale given.
    EXPECT_NEAR(UnitsPerDegree(options, TImageFormat::Png), std::stod(c.pxPerDeg), PixelsPerDegree(1) / 2 + 1e-12);
    // Its figure is drawn on the grid --size gives it.
    TFigureOptions sized;
    // The same side set through --size, for comparing the two laid-out scenes.
    ASSERT_TRUE(ApplyFigureArg(sized, {"--size", std::to_string(c.side)}, why));
    TFigureScene byScale, bySize;
    LayOutFigure(byScale, options, true, false);
    LayOutFigure(bySize, sized, true, false);
    // Grid, width and line width must match, so a scale never lays out a figure differently from
    // its side.
    EXPECT_EQ(byScale.grid, bySize.grid);
    EXPECT_EQ(byScale.width, bySize.width);
    EXPECT_EQ(byScale.lineWidth, bySize.lineWidth);
  }
  // The default 500-pixel picture has 76 pixels per radian, which is 76π/180, about 1.3265, per
  // degree.
  EXPECT_EQ(PixelsPerDegree(PictureSize), 76 * kPiD / 180) << "76 pixels per radian";
  // With neither a size nor a scale given there is no raster side.
  EXPECT_EQ(RasterSideOf(TFigureOptions{}), std::nullopt);
}

// --size and --px-per-deg replace each other: whichever came last sets the side and clears the
// other.
TEST(FigureOptions, SizeAndScaleReplaceEachOtherAndReadBack) {
  TFigureOptions options;
  std::string why;
  ASSERT_TRUE(ApplyFigureArg(options, {"--size", "800"}, why));
  // Giving a scale after a size clears the size.
  ASSERT_TRUE(ApplyFigureArg(options, {"--px-per-deg", "12.5"}, why));
  EXPECT_EQ(options.size, std::nullopt);
  // 12.5 × 500 / (76π/180) is about 4711.8, so the side is 4712.
  EXPECT_EQ(RasterSideOf(options), 4712);
  // Only the scale is written back; the cleared size leaves no argument.
  EXPECT_EQ(FigureArgsOf(options), (std::vector<TFigureArg>{{"--px-per-deg", "12.5"}}));
  // The options written as text and read back as arguments give the same list.
  EXPECT_EQ(FigureArgsInText(FigureOptionsText(options)), FigureArgsOf(options));
  ASSERT_TRUE(ApplyFigureArg(options, {"--size", "800"}, why));
  EXPECT_EQ(options.pxPerDeg, std::nullopt);
  EXPECT_EQ(RasterSideOf(options), 800);
  // A refused value leaves the other way's side alone.
  EXPECT_FALSE(ApplyFigureArg(options, {"--px-per-deg", "0"}, why));
  // The refused "0" neither clears the size nor sets a scale.
  EXPECT_EQ(RasterSideOf(options), 800);
}

// Backgrounds given one after another: the last accepted one wins and a refused one keeps what was
// there; white, including #FFFFFF, is the default and writes nothing back.
TEST(FigureOptions, BackgroundIsWhiteTransparentOrAColourTheLastGiven) {
  // One sequence of --background values and what the options must hold after it.
  struct TCase {
    std::vector<const char*> values;  // given in this order
    bool transparent;
    std::optional<TColor> colour;
    std::vector<TFigureArg> args;  // written back
  };
  const TCase cases[] = {
      {{"white"}, false, std::nullopt, {}},
      {{"transparent"}, true, std::nullopt, {{"--background", "transparent"}}},
      {{"#808080"}, false, TColor{128, 128, 128}, {{"--background", "#808080"}}},
      {{"#0A0b0C"}, false, TColor{10, 11, 12}, {{"--background", "#0a0b0c"}}},
      {{"#000000"}, false, clBlack, {{"--background", "#000000"}}},
      {{"#FFFFFF"}, false, std::nullopt, {}},  // white itself
      {{"transparent", "#808080"}, false, TColor{128, 128, 128}, {{"--background", "#808080"}}},
      {{"#808080", "transparent"}, true, std::nullopt, {{"--background", "transparent"}}},
      {{"#808080", "white"}, false, std::nullopt, {}},
      {{"#808080", "red"}, false, TColor{128, 128, 128}, {{"--background", "#808080"}}},  // refused: kept
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.values.back());
    TFigureOptions options;
    std::string why;
    // The result is ignored on purpose: the last case's "red" is refused and must leave the
    // earlier grey in place.
    for (const char* value : c.values) ApplyFigureArg(options, {"--background", value}, why);
    EXPECT_EQ(options.transparent, c.transparent);
    EXPECT_EQ(options.background, c.colour);
    // With no colour stored the background is white, whether or not it is transparent.
    EXPECT_EQ(options.BackgroundColour(), c.colour.value_or(clWhite));
    EXPECT_EQ(FigureArgsOf(options), c.args);
    // Options are plain just when nothing needs writing back.
    EXPECT_EQ(options.IsPlain(), c.args.empty());
    // A parameter file's figure lines (a conditions table's cell is the value itself) give it back.
    TFigureOptions again;
    // Colours are written back in lower case, "#0a0b0c", and still read back to the same options.
    for (const TFigureArg& arg : FigureArgsInText(FigureOptionsText(options))) ASSERT_TRUE(ApplyFigureArg(again, arg, why)) << why;
    EXPECT_EQ(again, options);
  }
}

// Only the defaults, or a size equal to the picture's 500, count as plain.
TEST(FigureOptions, OnlyTheDefaultsArePlain) {
  EXPECT_TRUE(TFigureOptions{}.IsPlain());
  TFigureOptions options;
  options.size = 500;
  // Setting the size to the picture's own 500 keeps the options plain.
  EXPECT_TRUE(options.IsPlain()) << "the picture's own size";
  options.size = 1000;
  EXPECT_FALSE(options.IsPlain());
}

// Each image format refuses options it cannot hold, and its message names the option concerned.
TEST(FigureOptions, FormatsRefuseWhatTheyCannotHold) {
  // Applies every argument, which must be accepted, then returns the format's problem, or "" when
  // there is none.
  const auto problem = [](std::vector<TFigureArg> args, TImageFormat format) {
    TFigureOptions options;
    std::string why;
    for (const TFigureArg& arg : args) EXPECT_TRUE(ApplyFigureArg(options, arg, why)) << why;
    // An empty string stands for no problem so that find and EXPECT_EQ can be used directly.
    return FigureFormatProblem(options, format).value_or("");
  };
  // Only PNG keeps a transparent background; BMP and GIF refuse it.
  EXPECT_EQ(problem({{"--background", "transparent"}}, TImageFormat::Png), "");
  EXPECT_NE(problem({{"--background", "transparent"}}, TImageFormat::Bmp).find("--background"), std::string::npos);
  EXPECT_NE(problem({{"--background", "transparent"}}, TImageFormat::Gif).find("--background"), std::string::npos);
  EXPECT_NE(problem({{"--size", "800"}}, TImageFormat::Svg).find("--size"), std::string::npos);
  // --size cannot be combined with --page, and --dpi needs a page and is refused for a PDF.
  EXPECT_NE(problem({{"--size", "800"}, {"--page", "A4"}}, TImageFormat::Png).find("--size"), std::string::npos);
  EXPECT_NE(problem({{"--dpi", "300"}}, TImageFormat::Png).find("--dpi"), std::string::npos);
  EXPECT_NE(problem({{"--dpi", "300"}, {"--page", "A4"}}, TImageFormat::Pdf).find("--dpi"), std::string::npos);
  EXPECT_NE(problem({{"--margin", "5"}}, TImageFormat::Pdf).find("--margin"), std::string::npos);
  EXPECT_NE(problem({{"--margin", "100"}, {"--page", "A5"}}, TImageFormat::Pdf).find("--margin"), std::string::npos);
  // A page with a dpi is accepted for a PNG.
  EXPECT_EQ(problem({{"--page", "A4"}, {"--dpi", "300"}}, TImageFormat::Png), "");
  // A solid background colour is accepted by every one of the five formats.
  for (const TImageFormat format : {TImageFormat::Png, TImageFormat::Gif, TImageFormat::Bmp, TImageFormat::Svg, TImageFormat::Pdf})
    EXPECT_EQ(problem({{"--background", "#336699"}}, format), "") << FormatName(format);
  EXPECT_EQ(problem({{"--px-per-deg", "2"}}, TImageFormat::Gif), "");
  // The scale is refused for SVG with a message pointing to --page instead.
  EXPECT_EQ(problem({{"--px-per-deg", "2"}}, TImageFormat::Svg), "--px-per-deg is for PNG, GIF and BMP; an SVG takes --page to set its size");
  EXPECT_EQ(problem({{"--px-per-deg", "2"}, {"--page", "A4"}}, TImageFormat::Png), "--px-per-deg and --page both set the size; give one");
  EXPECT_EQ(problem({{"--size", "800"}, {"--page", "A4"}}, TImageFormat::Png), "--size and --page both set the size; give one");
}

// --- dots at any scale --------------------------------------------------------

TEST(FigureDots, AtThePictureSizeTheyAreThePassDots) {
  // Three parameter sets, one of them with the plane behind the eye (distance −50) at elevation
  // 120, each checked with alike families on and off.
  for (const TDrawParams& p : {DefaultsWith({{&TDrawParams::ElevationDeg, 30}}), testing_support::DenseParams(),
                               DefaultsWith({{&TDrawParams::PlaneDistance, -50}, {&TDrawParams::ElevationDeg, 120}})}) {
    const TCanvas picture = PictureOf(p), shapes = ShapesOnly();
    for (const bool alike : {true, false}) {
    // FamilyDotMask in the default layout must mark exactly the pixels the drawing pass blackens
    // as dots.
    const TFamilyDotMask mask = FamilyDotMask(p, TPictureLayout{}, alike);
    for (int y = 0; y < PictureSize; ++y) {
      for (int x = 0; x < PictureSize; ++x) {
        // The mask is row-major: pixel (x, y) is at index y × side + x.
        const bool dot = mask.cells[static_cast<size_t>(y * PictureSize + x)] != 0;
        const bool shape = shapes.Pixel(x, y) != clWhite;
        // Every dot pixel is drawn in some non-white colour in the picture, even where it lies on
        // a shape.
        if (dot) {
          ASSERT_NE(picture.Pixel(x, y), clWhite) << x << "," << y;
        }
        // Off the shapes, a pixel is black exactly when the mask marks a dot there.
        if (!shape) {
          ASSERT_EQ(dot, picture.Pixel(x, y) == clBlack) << x << "," << y;
        }
      }
    }
    }
  }
}

// At other sizes and projections the mask must still match the layout's drawing pass, pixel for
// pixel, off the background shapes and fixation mark.
TEST(FigureDots, InAnotherLayoutTheyAreTheLayoutPassDots) {
  const TDrawParams p = DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::Slant1Number, 3}});
  for (const auto& [size, projection] : {std::pair{1000, TProjection::Equidistant}, std::pair{700, TProjection::Gnomonic},
                                         std::pair{500, TProjection::Stereographic}}) {
    SCOPED_TRACE(std::string(ProjectionName(projection)) + " at " + std::to_string(size));
    TPictureLayout layout;
    layout.size = size;
    layout.projection = projection;
    TCanvas picture(size, size), shapes(size, size);
    // The lambda hands the same parameters to the pass each time it asks for them.
    RunDrawingPass(picture, [&] { return p; }, layout);
    // The shapes canvas holds only the background and fixation mark for this layout, so white
    // there means no shape.
    DrawPassBackground(shapes, layout);
    DrawFixationMark(shapes, layout);
    const TFamilyDotMask mask = FamilyDotMask(p, layout, true);
    int dots = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const bool dot = mask.cells[static_cast<size_t>(y * size + x)] != 0;
        dots += dot;
        if (shapes.Pixel(x, y) == clWhite) {
          ASSERT_EQ(dot, picture.Pixel(x, y) == clBlack) << x << "," << y;
        }
      }
    }
    // More than 1000 dots shows the comparison did not pass on an empty mask.
    EXPECT_GT(dots, 1000);
  }
}

// An equidistant figure's dots are found by the fast walk; the plain walk in
// drawing order must mark the same pixels with the same family, alike or
// not, at sizes whose dots are one pixel, two, or many.
TEST(FigureDots, TheFastWalkMarksWhatThePlainWalkMarks) {
  using P = TDrawParams;
  // Four parameter sets; the third puts the origin on the line of sight at distance 0 with a y
  // shift of 300.
  const TDrawParams cases[] = {
      DefaultsWith({{&P::ElevationDeg, 30}, {&P::Slant1Number, 3}, {&P::Slant2Number, 2}}),
      DefaultsWith({{&P::ElevationDeg, 45}, {&P::XInterval, 1}, {&P::YInterval, 1}, {&P::XNumber, 60},
                    {&P::YNumber, 60}, {&P::MoveX, 60}, {&P::MoveY, 60}}),
      // The line of sight holds samples of both axis-parallel families.
      DefaultsWith({{&P::ElevationDeg, 0}, {&P::PlaneDistance, 0}, {&P::MoveY, 300}}),
      DefaultsWith({{&P::ElevationDeg, 150}, {&P::PlaneDistance, -7}, {&P::Slant1Number, 2}, {&P::Slant1SlopeDen, 3}}),
  };
  // A turned gaze too: the origin on its line of sight at distance 0.
  for (const TGazeTurn turn : {TGazeTurn{}, TGazeTurn{30, 10}, TGazeTurn{0, 90}})
    for (const TDrawParams& p : cases)
      for (const int size : {137, 500, 777, 2000})
        for (const bool alike : {true, false}) {
          SCOPED_TRACE(std::to_string(size) + (alike ? " alike" : " apart") + " yaw " + std::to_string(turn.yawDeg) +
                       " roll " + std::to_string(turn.rollDeg));
          // Only the size is set here; projection and the rest keep the layout's defaults, and the
          // turn follows.
          TPictureLayout layout{.size = size};
          layout.turn = turn;
          const TFamilyDotMask fast = FamilyDotMask(p, layout, alike);
          const TFamilyDotMask plain = FamilyDotMaskPointByPoint(p, layout, alike);
          ASSERT_EQ(fast.grid, plain.grid);
          // The fast and point-by-point masks must agree cell for cell, including which family
          // each cell records.
          EXPECT_TRUE(fast.cells == plain.cells);
        }
}

// Dot centres at any size use the same rounding as the picture's own: 76 pixels per radian at 500,
// scaled with the side.
TEST(FigureDots, CentresFollowTheRoundingRuleAtTheScale) {
  // A fixed seed makes the 2000 random angles the same on every run.
  std::mt19937 random(20261215);
  std::uniform_real_distribution<double> angle(0, 3), turn(-kPiD, kPiD);
  for (int i = 0; i < 2000; ++i) {
    const double phi = angle(random), a = turn(random), c = std::cos(a), s = std::sin(a);
    // In the default layout the layout-aware centre must equal the picture's own RetinaDotCentre.
    const TDotCentre at500 = *RetinaDotCentreIn(TPictureLayout{}, phi, c, s), picture = RetinaDotCentre(phi, c, s);
    ASSERT_EQ(at500.px, picture.px);
    ASSERT_EQ(at500.py, picture.py);
    const TDotCentre at1000 = *RetinaDotCentreIn(TPictureLayout{.size = 1000}, phi, c, s);
    // At size 1000 the scale is 2 × 76 = 152 pixels per radian around centre 500; the product is
    // taken in long double and rounded by llrintl, and y is subtracted because rows grow downward.
    EXPECT_EQ(at1000.px, 500 + llrintl((static_cast<long double>(phi) * c) * 152));
    EXPECT_EQ(at1000.py, 500 - llrintl((static_cast<long double>(phi) * s) * 152));
  }
  // Dot side follows the size: 2 pixels at 500, 4 at 1000, 1 at 100.
  for (const auto& [size, side] : {std::pair{500, 2}, std::pair{1000, 4}, std::pair{100, 1}})
    EXPECT_EQ(TPictureLayout{.size = size}.DotSide(), side) << size;
}

// --- lines --------------------------------------------------------------------

std::vector<TDrawParams> RandomParameterSets(int count) {
  // Seed 17 fixes the random parameter sets, so failures repeat.
  std::mt19937 random(17);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<TDrawParams> sets;
  for (int i = 0; i < count; ++i) {
    TDrawParams p = DefaultsWith({});
    p.ElevationDeg = pick(-100, 100);
    // One time in four the plane is behind the eye (distance −80 to −1), otherwise in front (1 to
    // 200).
    p.PlaneDistance = pick(0, 3) == 0 ? pick(-80, -1) : pick(1, 200);
    p.XInterval = pick(-40, 40), p.XNumber = pick(0, 3), p.MoveY = pick(0, 120);
    p.YInterval = pick(-40, 40), p.YNumber = pick(0, 3), p.MoveX = pick(0, 120);
    p.Slant1Interval = pick(-40, 40), p.Slant1Number = pick(0, 2), p.Slant1MoveX = pick(0, 120);
    // Slant 1 keeps denominator 1, so its slopes are whole numbers from −4 to 4; slant 2 may have
    // a fractional slope.
    p.Slant1SlopeNum = pick(-4, 4), p.Slant1SlopeDen = 1;
    p.Slant2Interval = pick(-40, 40), p.Slant2Number = pick(0, 2), p.Slant2MoveX = pick(0, 120);
    p.Slant2SlopeNum = pick(-6, 6), p.Slant2SlopeDen = pick(1, 3);
    sets.push_back(p);
  }
  return sets;
}

// Default options switched to the lines style.
TFigureOptions LinesStyle() {
  TFigureOptions options;
  options.style = TFigureStyle::Lines;
  return options;
}


// For random parameters, every straight-line sample's place in the picture must lie within the
// curve tolerance of its family's drawn path.
TEST(FigureLines, EverySampleLiesOnTheDrawnPath) {
  for (const TDrawParams& p : RandomParameterSets(16)) {
    SCOPED_TRACE("elevation " + std::to_string(p.ElevationDeg) + ", distance " + std::to_string(p.PlaneDistance));
    // A vector figure, a raster one at another size, one in a flat
    // projection, and turned gazes.
    struct TCase {
      bool raster;
      int size;
      TProjection projection;
      TGazeTurn turn{};
    };
    for (const TCase c : {TCase{false, PictureSize, TProjection::Equidistant}, TCase{true, 1300, TProjection::Equidistant},
                          TCase{true, 900, TProjection::Gnomonic}, TCase{false, PictureSize, TProjection::Equidistant, {35, -20}},
                          TCase{true, 700, TProjection::Stereographic, {-120, 90}}}) {
      TFigureOptions options = LinesStyle();
      if (c.raster) options.size = c.size;
      options.projection = c.projection;
      options.turn = c.turn;
      // Each case's scene is built from the lines-style options: raster at the case's size, or
      // vector at the default size.
      const TFigureScene scene = BuildFigureScene(p, options, c.raster, true, "", nullptr);
      TPictureLayout layout;
      layout.size = scene.grid;
      layout.projection = c.projection;
      layout.turn = c.turn;
      // The readout gets only the turn, keeping the default size and projection; places are then
      // found in the scene's own layout.
      TPictureLayout turnedOnly;
      turnedOnly.turn = c.turn;
      const TRetinaReadout readout(p, turnedOnly);
      for (int fi = 0; fi < readout.DrawnFamilies(); ++fi) {
        const TLineFamily& f = readout.Families()[static_cast<size_t>(fi)];
        // Families without samples have nothing to check.
        if (!f.HasSamples()) continue;
        const TPictureCurve path = scene.families[static_cast<size_t>(fi)].lines.All();
        for (int64_t line = f.FirstLine(); line <= f.LastLine(); ++line)
          for (int64_t along = -f.HalfLength(); along <= f.HalfLength(); along += 1 + f.HalfLength() / 40) {
            // Only samples that OnTheStraightLine accepts are checked.
            if (!OnTheStraightLine(f, p, along)) continue;
            const TSampleId sample = f.Sample(line, along);
            const auto place =
                PicturePlaceOf(readout.State(), {static_cast<double>(sample.x), static_cast<double>(sample.y)}, layout);
            // Samples with no place in the picture are skipped.
            if (!place) continue;
            // A flat projection's curves are cut far outside the picture.
            if (c.projection != TProjection::Equidistant &&
                (place->x < 0 || place->y < 0 || place->x > scene.grid || place->y > scene.grid))
              continue;
            // The tolerance gets 0.01 extra for rounding in the distance measure.
            ASSERT_LT(DistanceToCurve(path, *place), kCurveTolerance + 0.01)
                << "family " << fi << " sample " << sample.x << "," << sample.y;
          }
      }
    }
  }
}

// A room's faces: their dots are the faces' own, each in the face's colour,
// drawn over the floor's; their lines run through every sample.
TEST(FigureRooms, EachFaceIsDrawnInItsColourThroughItsSamples) {
  // The corridor lesson must exist; dereferencing assumes so.
  const TParamFile corridor = *LessonFile("corridor");
  const TDrawParams p = ConvertParamTexts(corridor.texts);
  TFigureOptions dots;
  dots.size = 800;
  dots.walls = corridor.walls;
  dots.turn = {25, 10};
  // A raster scene at 800 pixels with the corridor's walls and a turned gaze; it must carry a dot
  // mask.
  const TFigureScene raster = BuildFigureScene(p, dots, true, true, "", nullptr);
  ASSERT_TRUE(raster.dotMask);
  TPictureLayout layout;
  layout.size = raster.grid;
  layout.turn = dots.turn;
  layout.walls = corridor.walls;
  // WallDotMask marks each pixel with a face value, or 0 where no face dot falls.
  const TFamilyDotMask walls = WallDotMask(p.ElevationDeg, layout);
  size_t faceDots = 0;
  for (size_t i = 0; i < walls.cells.size(); ++i) {
    if (!walls.cells[i]) continue;
    ++faceDots;
    const uint8_t value = raster.dotMask->cells[i];
    // Face dots are stored after the kFamilyCount plane families, which replaces any floor value
    // at that pixel.
    ASSERT_EQ(value, kFamilyCount + walls.cells[i]) << "pixel " << i;
  }
  EXPECT_GT(faceDots, 1000u);
  // Each wall face has two families, and both must carry the face's colour.
  for (TRoomFace face : kWallFaces)
    for (int family = 0; family < 2; ++family)
      EXPECT_EQ(raster.families[static_cast<size_t>(kFamilyCount + WallFamilyIndex(face, family))].colour,
                NamesOf(face).colour);

  TFigureOptions lines = dots;
  lines.style = TFigureStyle::Lines;
  // The vector scene drops the raster size.
  lines.size.reset();
  const TFigureScene vector = BuildFigureScene(p, lines, false, true, "", nullptr);
  TPictureLayout picture;
  picture.turn = lines.turn;
  // Projection constants at distance 0: FacePoint already places each face point at its face's own
  // distance.
  const TProjectionConstants k = MakeProjectionState(p.ElevationDeg, 0).Constants;
  const TTurnConstants turn = RoomTurnConstants(picture);
  for (TRoomFace face : kWallFaces) {
    const std::optional<TFaceLines>& f = corridor.walls.Of(face);
    if (!f) continue;
    std::array<TPictureCurve, 2> paths{vector.families[static_cast<size_t>(kFamilyCount + WallFamilyIndex(face, 0))].lines.All(),
                                       vector.families[static_cast<size_t>(kFamilyCount + WallFamilyIndex(face, 1))].lines.All()};
    int checked = 0;
    // Each face sample is placed in the picture and must lie near its own family's path.
    ForEachFaceSample(*f, [&](int family, int64_t, int32_t a, int32_t b) {
      // For negative sums % gives a negative remainder, but it is still zero when the sum divides
      // by 7, so about one sample in seven is checked.
      if ((a + b) % 7 != 0) return;  // a spread of samples is enough
      const TFrameVector v = FacePoint(face, f->distance, a, b);
      const std::optional<TPicturePoint> place = FramePlaceOf(k, turn, v.x, v.y, v.z, picture);
      if (!place) return;
      ++checked;
      EXPECT_LT(DistanceToCurve(paths[static_cast<size_t>(family)], *place), kCurveTolerance + 0.01)
          << NamesOf(face).key << " (" << a << ", " << b << ")";
    });
    // At least 100 samples per face must have been placed and checked.
    EXPECT_GT(checked, 100) << NamesOf(face).key;
  }
}

// Neighbouring samples far apart in the picture must still be joined by a path traced finely
// between them, never by long straight jumps.
TEST(FigureLines, SamplesFarApartAreOneConnectedStroke) {
  // Close to the eye, neighbouring samples land tens of pixels apart.
  const TDrawParams p = DefaultsWith({{&TDrawParams::PlaneDistance, 3}, {&TDrawParams::XNumber, 1},
                                      {&TDrawParams::XInterval, 2}, {&TDrawParams::MoveY, 30},
                                      {&TDrawParams::YNumber, 0}, {&TDrawParams::Slant1Number, 0},
                                      {&TDrawParams::Slant2Number, 0}});
  const TFigureScene scene = BuildFigureScene(p, LinesStyle(), false, true, "", nullptr);
  const TPictureCurve lines = scene.families[0].lines.All();
  // XNumber 1 gives three y-parallel lines, and each must be a single unbroken piece.
  ASSERT_EQ(lines.size(), 3u) << "one piece per line";
  TProjectionState state = MakeProjectionState(0, 3);
  // Samples (0, 0) and (0, 1) on the plane at distance 3 land more than 10 pixels apart, while the
  // traced steps stay at 8 or less.
  const auto a = PicturePlaceOf(state, {0, 0}), b = PicturePlaceOf(state, {0, 1});
  ASSERT_TRUE(a && b);
  EXPECT_GT(std::hypot(a->x - b->x, a->y - b->y), 10) << "the samples are far apart";
  for (const TPolyline& piece : lines)
    for (size_t i = 1; i < piece.size(); ++i)
      EXPECT_LE(std::hypot(piece[i].x - piece[i - 1].x, piece[i].y - piece[i - 1].y), 8.0) << "traced between the samples";
}

// Behind the eye the middle line breaks into two pieces where its image jumps, and the two side
// lines stay single pieces.
TEST(FigureLines, ALineStraightBehindTheEyeSplitsWhereItsImageJumps) {
  // With the plane behind the eye, the middle y-parallel line runs through
  // the point straight behind it, where its image jumps across the outer
  // circle; the lines beside it stay whole.
  const TDrawParams p = DefaultsWith({{&TDrawParams::PlaneDistance, -50}, {&TDrawParams::XNumber, 1},
                                      {&TDrawParams::MoveY, 400}, {&TDrawParams::YNumber, 0},
                                      {&TDrawParams::Slant1Number, 0}, {&TDrawParams::Slant2Number, 0}});
  const TFigureScene scene = BuildFigureScene(p, LinesStyle(), false, true, "", nullptr);
  // Three lines, the middle one split, make four pieces.
  EXPECT_EQ(scene.families[0].lines.All().size(), 4u);
}


// Taking the pieces in batches must give every line's image in drawing order, in batches of
// kLinePiecesPerBatch except the last, and a stop must end the tracing after the current batch.
TEST(FigureLines, AreTracedWhileDrawnInFullBatchesThatAStopEnds) {
  // 3001 lines parallel to the y axis, several batches of pieces: the batches must be full
  // but for the last and together be every line's image in drawing order,
  // and a stop raised while they are taken must end the tracing at once.
  const TDrawParams p = DefaultsWith({{&TDrawParams::XNumber, 1500}, {&TDrawParams::YNumber, 0}});
  // The flag is handed to the scene here and raised later inside the batch callback.
  std::atomic<bool> stop{false};
  const TFigureScene scene = BuildFigureScene(p, LinesStyle(), false, true, "", nullptr, &stop);
  const TFigureLines& lines = scene.families[0].lines;
  ASSERT_FALSE(lines.Empty());
  EXPECT_TRUE(scene.families[1].lines.Empty()) << "no lines parallel to the x axis";

  const TPlaneGeometry geometry(p);
  TPictureCurve expected;
  for (int64_t line = -1500; line <= 1500; ++line)
    for (const TPolyline& piece : geometry.LineImage(TFamilyId::YParallel, line, TLineStretch::Sampled))
      expected.push_back(piece);
  // More than four batches' worth of pieces, so batching, not a single full batch, is what gets
  // tested.
  ASSERT_GT(expected.size(), 4 * kLinePiecesPerBatch);

  std::vector<size_t> sizes;
  TPictureCurve taken;
  // forEachBatch returns true when every batch was delivered.
  EXPECT_TRUE(lines.forEachBatch([&](const TPictureCurve& batch) {
    sizes.push_back(batch.size());
    taken.insert(taken.end(), batch.begin(), batch.end());
    return true;
  }));
  ASSERT_FALSE(sizes.empty());
  // Every batch but the last must be full.
  for (size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], kLinePiecesPerBatch) << "batch " << i;
  EXPECT_GT(sizes.back(), 0u);
  ASSERT_EQ(taken.size(), expected.size());
  for (size_t i = 0; i < taken.size(); ++i) {
    ASSERT_EQ(taken[i].size(), expected[i].size()) << "piece " << i;
    for (size_t j = 0; j < taken[i].size(); ++j)
      ASSERT_TRUE(taken[i][j].x == expected[i][j].x && taken[i][j].y == expected[i][j].y) << "piece " << i;
  }

  int batches = 0;
  // The callback keeps returning true, so only the raised flag can end the walk, and forEachBatch
  // reports false.
  EXPECT_FALSE(lines.forEachBatch([&](const TPictureCurve&) {
    if (++batches == 2) stop = true;
    return true;
  }));
  // Exactly two batches: the one during which the stop was raised, and none after.
  EXPECT_EQ(batches, 2) << "no batch after the stop";
}
// An automatic caption names elevation and distance, and adds the swept value when one is given.
TEST(FigureCaption, AutoNamesTheViewAndTheSweptValue) {
  const TDrawParams p = DefaultsWith({{&TDrawParams::ElevationDeg, 30}});
  EXPECT_EQ(AutoCaption(p), "elevation 30\u00B0, distance 50");
  // Passing 0 gives the same caption as passing nothing, while 3 adds "x-number 10".
  EXPECT_EQ(AutoCaption(p, 0), "elevation 30\u00B0, distance 50");
  EXPECT_EQ(AutoCaption(p, 3), "elevation 30\u00B0, distance 50, x-number 10");
  TFigureOptions options;
  options.caption = "Grid";
  // A caption given in the options is used as it stands.
  EXPECT_EQ(FigureCaption(options, p), "Grid");
}

}  // namespace
}  // namespace pexolar
