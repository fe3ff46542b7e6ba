// What the readout says about a pixel: the names of the geometry it lies on,
// and why a dot covers a pixel whose own direction misses the plane.

#include "render/readout_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "param_changes.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;
using testing_support::TParamChange;

// One row of the table: parameter changes over the defaults, the pixel and its shade, and the
// lines the readout must and must not contain.
struct TNameCase {
  const char* name;
  std::vector<TParamChange> changes;
  int column, row;
  TPixelShade shade;
  std::vector<std::string> says;     // every one of these lines
  std::vector<std::string> saysNot;  // none of these
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.name; }

// Changes are applied in order through their member pointers, so a later change to the same field
// wins.
TDrawParams ParamsOf(const TNameCase& c) {
  TDrawParams p = DefaultsWith({});
  for (const TParamChange& change : c.changes) p.*change.member = change.value;
  return p;
}

// Elevation 30 with lines long enough to reach their vanishing points.
const std::vector<TParamChange> kLongLinesAt30 = {
    {&TDrawParams::ElevationDeg, 30}, {&TDrawParams::MoveY, 100000}, {&TDrawParams::MoveX, 100000}};

// The centre is at 250, with 76 pixels to the radian. Row 170 is 250 - 76·π/3, 60° up. Row 409 is
// about 250 + 76·2π/3, 120° down. Column 369 is about 250 + 76·π/2, 90° to the right. Row 11 is
// about 250 - 76·π, straight behind the eye.
const TNameCase kNameCases[] = {
    {"WhereTheLinesParallelToTheYAxisMeet", kLongLinesAt30, 250, 170, TPixelShade::Black,
     {"\nvanishing point: the lines parallel to the y axis meet here\n", "\non the horizon\n"},
     {"come from here", "misses the plane"}},
    {"WhereTheyComeFromAndWhyADotIsThere", kLongLinesAt30, 250, 409, TPixelShade::Black,
     {"\nvanishing point: the lines parallel to the y axis come from here\n", "\ndoes not meet the plane\n",
      "\nthe pixel's own direction misses the plane, but the dot of a point behind the eye, placed "},
     {"meet here"}},
    {"WhereTheLinesParallelToTheXAxisMeetOnThe90DegreeCircle", kLongLinesAt30, 369, 250, TPixelShade::Black,
     {"\non the 90° circle: directions at right angles to the gaze\n",
      "\nvanishing point: the lines parallel to the x axis meet here\n", "\non the horizon\n"},
     {"y axis"}},
    // Where lines of slope 1 would meet: the slanted families are off.
    {"OnTheHorizonWhereNoFamilyMeets", kLongLinesAt30, 319, 189, TPixelShade::White,
     {"\non the horizon\n"}, {"vanishing point", "circle"}},
    {"StraightBehindTheEye", {}, 250, 11, TPixelShade::Black,
     {"\non the 180° circle: straight behind the eye\n"}, {"horizon", "vanishing point"}},
    {"AtElevation0TheHorizonIsThe90DegreeCircle", {}, 369, 250, TPixelShade::Black,
     {"\non the 90° circle: directions at right angles to the gaze\n", "\non the horizon\n",
      "\nvanishing point: the lines parallel to the x axis meet here\n"},
     {}},
    {"NothingToNameAtTheCentre", {}, 249, 249, TPixelShade::Red, {"\nmeets the plane at (-0.33, 0.33)"},
     {"horizon", "vanishing point", "circle:", "misses the plane"}},
    {"SlantedLinesMeetOnTheHorizonToo",
     {{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::Slant1Number, 1}, {&TDrawParams::Slant1MoveX, 100000}}, 319, 189,
     TPixelShade::White, {"\nvanishing point: the lines of the first y = ax + b family meet here\n", "\non the horizon\n"}, {}},
};

// The fixture adds no state; each row builds its own geometry.
class ReadoutNames : public testing::TestWithParam<TNameCase> {};

TEST_P(ReadoutNames, NameWhatThePixelLiesOn) {
  const TNameCase& c = GetParam();
  const TPlaneGeometry geometry(ParamsOf(c));
  // A newline is appended, so a wanted line at the very end of the text still matches its "\n…\n"
  // pattern.
  const std::string text = ReadoutText(&geometry.Readout(), c.column, c.row, c.shade, &geometry) + "\n";
  for (const std::string& line : c.says) EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
  for (const std::string& words : c.saysNot) EXPECT_EQ(text.find(words), std::string::npos) << words << "\nin:\n" << text;
}

// Test names come from the rows' names, which are all valid identifiers.
INSTANTIATE_TEST_SUITE_P(Table, ReadoutNames, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<TNameCase>& row) { return std::string(row.param.name); });

TEST(ReadoutText, WithoutTheGeometryNamesOnlyTheCircles) {
  const TPlaneGeometry geometry(DefaultsWith({{&TDrawParams::ElevationDeg, 30}}));
  // With no geometry passed, the readout names neither vanishing points nor the horizon, even at
  // the pixel where the lines meet.
  const std::string text = ReadoutText(&geometry.Readout(), 250, 170, TPixelShade::White);
  EXPECT_EQ(text.find("vanishing point"), std::string::npos) << text;
  EXPECT_EQ(text.find("horizon"), std::string::npos) << text;
  // With no readout at all, the circles are still named: row 11 is straight behind the eye.
  EXPECT_NE(ReadoutText(nullptr, 250, 11, TPixelShade::Black).find("straight behind the eye"), std::string::npos);
}

}  // namespace
}  // namespace pexolar
