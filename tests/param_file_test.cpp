/*
 * Checks the parameter file format. WriteParamFile turns the 18 field texts, and optionally a gaze
 * turn, into a version comment line and then "name = value" lines in table order. ParseParamFile,
 * ReadParamFile and ReadParamEntries read such text back. Values that need it are written quoted
 * with backslash escapes. Reading skips a BOM, comments, blank lines and CR line ends. Names left
 * out keep their defaults, and every error is an EParamsError naming the file and line.
 */
#include "export/params/param_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "export/params/program_version.h"

namespace pexolar {
namespace {

// Texts a field may hold, each of which must come back unchanged.
const std::vector<std::string> kAwkwardTexts{
    "30",   " 45",  "45 ",     "",         "$2D",  "-0x1F",     "#5",      "a # b", "say \"hi\"", "it's",
    "\\",   "\t7",  "1\n2",    "\r",       "\x01", "\x7F",      "仰角 30", "\xFF",  "\xE4\xBB",   "ab\xC0\xAF",
    "'x'",  "\"",   "=",       "x = y",    "[1]",  "  ",        "é\\x41",
};

TEST(ParamFileTest, EveryTextReadsBackUnchanged) {
  for (const std::string& text : kAwkwardTexts) {
    TParamTexts texts = DefaultParamTexts();
    texts[0] = text;
    // Field 17 is the last in the file's order (slant2-move-x), so each text is tried at the
    // file's start and end, both through a whole file and through a single value.
    texts[17] = text;
    EXPECT_EQ(ParseParamFile(WriteParamFile(texts), "p.txt"), texts) << "text: " << text;
    EXPECT_EQ(ParseParamValue(FormatParamValue(text)), text) << "text: " << text;
  }
}

TEST(ParamFileTest, WrittenFileIsPlainPrintableUtf8InTableOrder) {
  TParamTexts texts = DefaultParamTexts();
  texts[0] = "30";
  // The leading blank forces quotes, and the control byte is written as the escape \x01 inside
  // them.
  texts[1] = " 7";
  texts[2] = std::string("\x01");
  const std::string file = WriteParamFile(texts);
  EXPECT_EQ(file.substr(0, file.find('\n')), "# Pexolar " + std::string(ProgramVersion()) + " drawing parameters");
  EXPECT_NE(file.find("\nelevation-deg = 30\nplane-distance = \" 7\"\nx-interval = \"\\x01\"\nx-number = 10\n"),
            std::string::npos)
      << file;
  EXPECT_TRUE(file.ends_with("slant2-move-x = 1000\n"));
  // Bytes from 0x80 up pass this test, so UTF-8 text is allowed; only control bytes other than the
  // newline are not.
  for (char c : file) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << file;
}

TEST(ParamFileTest, ReadsCommentsQuotesAndLineEndingsAsWritten) {
  // Each line tries one rule: a BOM before the first comment, CRLF ends, indented and trailing
  // comments, quotes keeping blanks, and a '#' inside single quotes kept as text.
  const std::string file =
      "\xEF\xBB\xBF# a sweep start\r\n"
      "\n"
      "   # indented comment\n"
      "elevation-deg = 30   # after a value\r\n"
      "plane-distance=\" 45\"  # quoted, with its blank\n"
      "\tx-interval =   $2D\n"
      "x-number = 'a # b'\n"
      "move-y = \"\\\\ \\\" \\t \\x41\"\n"
      "y-interval =\n"
      "slant2-move-x = 12 34";  // no line end at the end
  const TParamTexts texts = ParseParamFile(file, "p.txt");
  TParamTexts expected = DefaultParamTexts();
  expected[0] = "30";
  expected[1] = " 45";
  // $2D stays as written: reading keeps texts and does not turn them into numbers.
  expected[2] = "$2D";
  expected[3] = "a # b";
  // The escapes \\, \", \t and \x41 give a backslash, a quote, a tab and 'A'.
  expected[4] = "\\ \" \t A";
  // "y-interval =" with nothing after it gives an empty text, not the default.
  expected[5] = "";
  // Blanks inside an unquoted value are kept; only those around it go.
  expected[17] = "12 34";
  EXPECT_EQ(texts, expected);
}

TEST(ParamFileTest, NamesNotGivenKeepTheirDefaults) {
  const auto entries = ReadParamEntries("slant1-number = 3\n", "p.txt");
  // ReadParamEntries gives one optional per field, set only for the names the file gives;
  // slant1-number is field 9.
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].has_value(), i == 9) << kDrawParamFields[i].optionName;
  TParamTexts expected = DefaultParamTexts();
  expected[9] = std::string("3");
  EXPECT_EQ(ParseParamFile("slant1-number = 3\n", "p.txt"), expected);
  EXPECT_EQ(ParseParamFile("", "p.txt"), DefaultParamTexts());
}

TEST(ParamFileTest, BadFilesNameTheFileAndLine) {
  struct TCase {
    const char* text;
    const char* message;
  };
  const TCase cases[] = {
      {"# ok\nelevation = 30\n", "my params.txt:2: unknown parameter \"elevation\""},
      {"ElevationDeg = 30\n", "my params.txt:1: unknown parameter \"ElevationDeg\""},
      {"--elevation-deg = 30\n", "my params.txt:1: unknown parameter \"--elevation-deg\""},
      {"\n\nelevation-deg 30\n", "my params.txt:3: expected a line \"name = value\", e.g. \"elevation-deg = 30\""},
      {"= 30\n", "my params.txt:1: expected a line \"name = value\", e.g. \"elevation-deg = 30\""},
      {"[section]\n", "my params.txt:1: expected a line \"name = value\", e.g. \"elevation-deg = 30\""},
      {"move-x = 1\nmove-y = 2\nmove-x = 3\n", "my params.txt:3: \"move-x\" is given twice (first on line 1)"},
      {"move-x = \"12\n", "my params.txt:1: bad value of \"move-x\": no closing quote"},
      {"move-x = '12\n", "my params.txt:1: bad value of \"move-x\": no closing quote"},
      {"move-x = \"1\" 2\n", "my params.txt:1: bad value of \"move-x\": text after the closing quote"},
      {"move-x = \"\\q\"\n", "my params.txt:1: bad value of \"move-x\": unknown escape \\q"},
      {"move-x = \"\\x4\"\n", "my params.txt:1: bad value of \"move-x\": \\x needs two hexadecimal digits"},
  };
  for (const TCase& c : cases) {
    try {
      ParseParamFile(c.text, "my params.txt");
      // Reached only when parsing did not throw.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const EParamsError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
}

TEST(ParamFileTest, TurnReadsBackAndIsWrittenOnlyWhenItTurns) {
  TParamTexts texts = DefaultParamTexts();
  texts[0] = "30";
  // Turns with either part zero and the int32 extremes, each written and read back.
  for (const TGazeTurn turn : {TGazeTurn{30, 0}, TGazeTurn{0, -15}, TGazeTurn{-200, 45}, TGazeTurn{INT32_MIN, INT32_MAX}}) {
    const std::string file = WriteParamFile(texts, turn);
    const std::optional<TParamFile> read = ReadParamFile(file, "p.txt");
    ASSERT_TRUE(read) << file;
    EXPECT_EQ(read->texts, texts) << file;
    EXPECT_EQ(read->turn, turn) << file;
    // The yaw and roll lines are written only when their value is nonzero.
    EXPECT_EQ(file.find("yaw-deg") != std::string::npos, turn.yawDeg != 0) << file;
    EXPECT_EQ(file.find("roll-deg") != std::string::npos, turn.rollDeg != 0) << file;
    // ParseParamFile reads such a file too and returns only the texts, ignoring the turn lines.
    EXPECT_EQ(ParseParamFile(file, "p.txt"), texts) << "the 18 texts alone, as before";
  }
  // The turn lines come after the 18 fields, yaw before roll.
  EXPECT_TRUE(WriteParamFile(texts, {30, -5}).ends_with("slant2-move-x = 1000\nyaw-deg = 30\nroll-deg = -5\n"));
  // A straight gaze's file is the file of a program that knows no turn.
  const std::string straight = WriteParamFile(DefaultParamTexts(), {});
  EXPECT_EQ(straight.substr(straight.find('\n') + 1),
      "elevation-deg = 0\n"
      "plane-distance = 50\n"
      "x-interval = 10\n"
      "x-number = 10\n"
      "move-y = 100\n"
      "y-interval = 10\n"
      "y-number = 10\n"
      "move-x = 100\n"
      "slant1-interval = 20\n"
      "slant1-number = 0\n"
      "slant1-slope-num = 1\n"
      "slant1-slope-den = 1\n"
      "slant1-move-x = 1000\n"
      "slant2-interval = 20\n"
      "slant2-number = 0\n"
      "slant2-slope-num = -1\n"
      "slant2-slope-den = 1\n"
      "slant2-move-x = 1000\n");
}

TEST(ParamFileTest, TurnIsReadAsTheCommandLineReadsIt) {
  struct TCase {
    const char* text;
    TGazeTurn turn;
  };
  const TCase cases[] = {
      {"elevation-deg = 30\n", {}},
      {"roll-deg = 7\n", {0, 7}},  // a turn alone is a file too
      {"yaw-deg = ' +12'  # quoted\nelevation-deg = 30\n", {12, 0}},
      {"yaw-deg = $10\nroll-deg = 0xFFFFFFFF\n", {16, -1}},
      {"yaw-deg = 0\nroll-deg = 0\n", {}},
  };
  for (const TCase& c : cases) {
    const std::optional<TParamFile> read = ReadParamFile(c.text, "p.txt");
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(read->turn, c.turn) << c.text;
  }
  // A file with only comments and blank lines gives no TParamFile at all.
  EXPECT_EQ(ReadParamFile("# nothing\n\n", "p.txt"), std::nullopt);
  EXPECT_EQ(ReadParamFile("roll-deg = 7\n", "p.txt")->texts, DefaultParamTexts()) << "the 18 texts: none given";
}

TEST(ParamFileTest, BadTurnsNameTheFileAndLine) {
  struct TCase {
    const char* text;
    const char* message;
  };
  const TCase cases[] = {
      {"yaw-deg = 12.5\n", "t.txt:1: bad value of \"yaw-deg\": \"12.5\" is not a whole number of degrees"},
      {"roll-deg =\n", "t.txt:1: bad value of \"roll-deg\": \"\" is not a whole number of degrees"},
      {"roll-deg = \"5\n", "t.txt:1: bad value of \"roll-deg\": no closing quote"},
      {"yaw-deg = 1\n\nyaw-deg = 2\n", "t.txt:3: \"yaw-deg\" is given twice (first on line 1)"},
      {"yaw = 10\n", "t.txt:1: unknown parameter \"yaw\""},
  };
  for (const TCase& c : cases) {
    // Both readers must reject each bad turn line with the same message, so ParseParamFile checks
    // turn entries even though it returns no turn.
    for (const bool withTurn : {true, false}) {
      try {
        if (withTurn) ReadParamFile(c.text, "t.txt");
        else ParseParamFile(c.text, "t.txt");
        ADD_FAILURE() << "accepted: " << c.text;
      } catch (const EParamsError& e) {
        EXPECT_EQ(std::string(e.what()), c.message) << c.text;
      }
    }
  }
}

// What a program that knows no turn does with a turned file: the name it
// does not know is refused, on its line, so nothing is drawn straight.
TEST(ParamFileTest, AnEntryOfANewerVersionIsRefusedOnItsLine) {
  TParamTexts texts = DefaultParamTexts();
  std::string file = WriteParamFile(texts, {30, 0});
  // Replaces the 7 characters of "yaw-deg".
  file.replace(file.find("yaw-deg"), 7, "tilt-deg");  // a name this version does not know, where the turn stands
  try {
    ReadParamFile(file, "newer.txt");
    ADD_FAILURE() << "accepted: " << file;
  } catch (const EParamsError& e) {
    EXPECT_EQ(std::string(e.what()), "newer.txt:20: unknown parameter \"tilt-deg\"");
  }
}

TEST(ParamFileTest, OptionNamesFindTheirFields) {
  // The index ParamIndexOf gives each option name is its place in kDrawParamFields.
  for (size_t i = 0; i < kDrawParamFields.size(); ++i) EXPECT_EQ(ParamIndexOf(kDrawParamFields[i].optionName), i);
  EXPECT_EQ(ParamIndexOf("Edit1"), std::nullopt);
  // The turn's name has no field index, so it is kept apart from the 18 texts.
  EXPECT_EQ(ParamIndexOf(kYawEntryName), std::nullopt) << "the turn is no field";
  EXPECT_EQ(ParamIndexOf(""), std::nullopt);
}

}  // namespace
}  // namespace pexolar
