/*
 * Checks how field texts become drawing parameters: which integer forms the conversion accepts and
 * refuses, the exact message it throws, the order in which the eighteen fields are asked for,
 * which member each lands in, and each field's option name. ConvertDrawParams takes a callback
 * that returns the text for a given field, and the tests use it to record the order of reads and
 * to inject bad texts.
 */
#include "core/draw_params.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/errors.h"

namespace pexolar {
namespace {

struct AcceptedCase {
  const char* text;
  int32_t value;
};

class TextToIntegerAccepts : public ::testing::TestWithParam<AcceptedCase> {};

// Each row gives a text and the 32-bit value it must convert to.
TEST_P(TextToIntegerAccepts, Converts) { EXPECT_EQ(TextToInteger(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(
    Forms, TextToIntegerAccepts,
    ::testing::Values(AcceptedCase{"0", 0}, AcceptedCase{"45", 45}, AcceptedCase{" 45", 45}, AcceptedCase{"   45", 45},
                      AcceptedCase{"+45", 45}, AcceptedCase{"-0", 0}, AcceptedCase{"007", 7},
                      AcceptedCase{"-45", -45}, AcceptedCase{"$2D", 45}, AcceptedCase{"x2d", 45},
                      AcceptedCase{"X2D", 45}, AcceptedCase{"0x2d", 45}, AcceptedCase{"0X2D", 45},
                      AcceptedCase{" $2D", 45}, AcceptedCase{"$0", 0}, AcceptedCase{"$000000000002D", 45},
                      AcceptedCase{"2147483647", 2147483647}, AcceptedCase{"-2147483648", -2147483647 - 1},
                      AcceptedCase{"0002147483647", 2147483647}, AcceptedCase{"$7FFFFFFF", 2147483647},
                      AcceptedCase{"$FFFFFFFF", -1}, AcceptedCase{"$80000000", -2147483647 - 1},
                      AcceptedCase{"0xffffffff", -1}));

class TextToIntegerRefuses : public ::testing::TestWithParam<const char*> {};

// The message must quote the whole text as given, spaces and all.
TEST_P(TextToIntegerRefuses, WithMessageQuotingTheWholeText) {
  const std::string text = GetParam();
  try {
    TextToInteger(text);
    FAIL() << "accepted '" << text << "'";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'" + text + "' は数値ではありません");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TextToIntegerRefuses,
    ::testing::Values("", " ", "   ", "45 ", "- 45", "-", "+", "-$2D", "+0x2D", "$", "0x", "x", "X", "$G", "45.0",
                      "1e3", "\t45", "45\t", "\xEF\xBC\x94\xEF\xBC\x95" /* full-width 45 */,
                      "\xE3\x80\x80" "45" /* full-width space */, "2147483648", "-2147483649", "21474836470",
                      "99999999999", "$100000000", "0x1FFFFFFFF", "0a", "abc", "--1", "+-1", "0x-1"));

TEST(TextToIntegerTest, EmptyTextGivesTwoApostrophes) {
  EXPECT_THROW(
      {
        try {
          TextToInteger("");
        } catch (const EConvertError& e) {
          EXPECT_STREQ(e.what(), "'' は数値ではありません");
          throw;
        }
      },
      EConvertError);
}

TEST(DrawParamsTest, DefaultTextsGiveTheDefaultParameters) {
  const TDrawParams p = DefaultDrawParams();
  // The eighteen members in declaration order, as the default texts convert.
  const TDrawParams expected{0, 50, 10, 10, 100, 10, 10, 100, 20, 0, 1, 1, 1000, 20, 0, -1, 1, 1000};
  EXPECT_EQ(p, expected);
}

TEST(DrawParamsTest, FieldsAreReadInTableOrderWithEdit13BeforeEdit12) {
  std::vector<std::string> asked;
  // The callback is asked once per field and the control names are recorded in the order of
  // asking.
  ConvertDrawParams([&](const TDrawParamField& f) {
    asked.push_back(f.control);
    return std::string(f.defaultText);
  });
  const std::vector<std::string> expected{"Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",
                                          "Edit7",  "Edit8",  "Edit9",  "Edit10", "Edit11", "Edit13",
                                          "Edit12", "Edit14", "Edit15", "Edit16", "Edit17", "Edit18"};
  EXPECT_EQ(asked, expected);
}

TEST(DrawParamsTest, EachFieldLandsInItsMember) {
  // Field n holds the text n; the record must hold n in the n-th member.
  int n = 0;
  std::map<std::string, int> valueOf;
  // The n-th field asked receives the text n, so each member's value shows where it was read in
  // the sequence.
  const TDrawParams p = ConvertDrawParams([&](const TDrawParamField& f) {
    valueOf[f.name] = ++n;
    return std::to_string(n);
  });
  EXPECT_EQ(p.ElevationDeg, valueOf["ElevationDeg"]);
  // Edit13 is asked twelfth and feeds the slope denominator, and Edit12 is asked thirteenth and
  // feeds move-x.
  EXPECT_EQ(p.Slant1SlopeDen, 12);  // read twelfth, from Edit13
  EXPECT_EQ(p.Slant1MoveX, 13);     // read thirteenth, from Edit12
  EXPECT_EQ(p.Slant2MoveX, 18);
  // The field table's member pointers must agree with the values each name received.
  for (const TDrawParamField& f : kDrawParamFields) EXPECT_EQ(p.*f.member, valueOf[f.name]) << f.name;
}

TEST(DrawParamsTest, FirstBadFieldIsReportedAndLaterOnesAreNotRead) {
  std::vector<std::string> asked;
  try {
    ConvertDrawParams([&](const TDrawParamField& f) {
      asked.push_back(f.control);
      const std::string c = f.control;
      // Two fields are bad; only the first one read should be reported.
      if (c == "Edit5") return std::string("bad5");
      if (c == "Edit9") return std::string("bad9");
      return std::string(f.defaultText);
    });
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'bad5' は数値ではありません");
  }
  EXPECT_EQ(asked.back(), "Edit5");
  // Each text is converted as soon as it is read, so the failure at the fifth field stops any
  // later read.
  EXPECT_EQ(asked.size(), 5u);
}

TEST(DrawParamsTest, Edit13IsReportedBeforeEdit12) {
  try {
    ConvertDrawParams([&](const TDrawParamField& f) {
      const std::string c = f.control;
      // Both texts are bad; the one read first, Edit13, decides the message.
      if (c == "Edit12") return std::string("twelve");
      if (c == "Edit13") return std::string("thirteen");
      return std::string(f.defaultText);
    });
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'thirteen' は数値ではありません");
  }
}

TEST(DrawParamsTest, OptionNamesAreTheFieldNamesInLowerCaseHyphenatedWords) {
  // The exact option names, as documented for pexolar-render.
  const std::vector<std::string> expected{
      "elevation-deg",    "plane-distance",   "x-interval",      "x-number",          "move-y",
      "y-interval",       "y-number",         "move-x",          "slant1-interval",   "slant1-number",
      "slant1-slope-num", "slant1-slope-den", "slant1-move-x",   "slant2-interval",   "slant2-number",
      "slant2-slope-num", "slant2-slope-den", "slant2-move-x"};
  std::vector<std::string> actual;
  // The option names come from the field table in the same order as the fields.
  for (const TDrawParamField& f : kDrawParamFields) actual.push_back(f.optionName);
  EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace pexolar
