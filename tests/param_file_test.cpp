#include "export/params/param_file.h"

#include <gtest/gtest.h>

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
    texts[17] = text;
    EXPECT_EQ(ParseParamFile(WriteParamFile(texts), "p.txt"), texts) << "text: " << text;
    EXPECT_EQ(ParseParamValue(FormatParamValue(text)), text) << "text: " << text;
  }
}

TEST(ParamFileTest, WrittenFileIsPlainPrintableUtf8InTableOrder) {
  TParamTexts texts = DefaultParamTexts();
  texts[0] = "30";
  texts[1] = " 7";
  texts[2] = std::string("\x01");
  const std::string file = WriteParamFile(texts);
  EXPECT_EQ(file.substr(0, file.find('\n')), "# Pexolar " + std::string(ProgramVersion()) + " drawing parameters");
  EXPECT_NE(file.find("\nelevation-deg = 30\nplane-distance = \" 7\"\nx-interval = \"\\x01\"\nx-number = 10\n"),
            std::string::npos)
      << file;
  EXPECT_TRUE(file.ends_with("slant2-move-x = 1000\n"));
  for (char c : file) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << file;
}

TEST(ParamFileTest, ReadsCommentsQuotesAndLineEndingsAsWritten) {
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
  expected[2] = "$2D";
  expected[3] = "a # b";
  expected[4] = "\\ \" \t A";
  expected[5] = "";
  expected[17] = "12 34";
  EXPECT_EQ(texts, expected);
}

TEST(ParamFileTest, NamesNotGivenKeepTheirDefaults) {
  const auto entries = ReadParamEntries("slant1-number = 3\n", "p.txt");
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
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const EParamsError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
}

TEST(ParamFileTest, OptionNamesFindTheirFields) {
  for (size_t i = 0; i < kDrawParamFields.size(); ++i) EXPECT_EQ(ParamIndexOf(kDrawParamFields[i].optionName), i);
  EXPECT_EQ(ParamIndexOf("Edit1"), std::nullopt);
  EXPECT_EQ(ParamIndexOf(""), std::nullopt);
}

}  // namespace
}  // namespace pexolar
