// The pieces of a stimulus set: CSV records, the conditions table over them,
// name templates, row selections and the SHA-256 of the manifest.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "export/params/byte_source.h"
#include "export/params/conditions_table.h"
#include "export/params/csv_records.h"
#include "export/sweeps/name_template.h"
#include "export/sweeps/row_range.h"
#include "export/sweeps/sha256.h"
#include "temp_folder.h"

namespace pexolar {
namespace {

using Records = std::vector<std::vector<std::string>>;

// Wraps the text's bytes in a TByteSource and pulls records from TCsvRecords until Next returns
// false, so a malformed input surfaces here as the ECsvError that Next throws.
Records ReadRecords(const std::string& text) {
  TByteSource source({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  TCsvRecords records(source);
  Records all;
  // One fields vector is handed to every Next call; push_back copies it, so each stored record
  // keeps its own fields.
  for (std::vector<std::string> fields; records.Next(fields);) all.push_back(fields);
  return all;
}

// Each case's what is streamed after the expectation so that a failure names the case. The cases
// show that line ends may be LF or CR LF, a final line break is optional, a leading byte-order
// mark is dropped, blank lines yield no record, and spaces around a field are kept, not trimmed.
TEST(CsvRecordsTest, ReadsWhatRfc4180AllowsAndWhatSpreadsheetsWrite) {
  struct Case {
    const char* what;
    std::string text;
    Records expected;
  };
  const Case cases[] = {
      {"LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"CR LF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"no line break after the last record", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"a byte-order mark", "\xEF\xBB\xBF" "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"empty fields", ",\n,x,\n", {{"", ""}, {"", "x", ""}}},
      {"quoted fields with commas, doubled quotes and line breaks",
       "\"a,1\",\"say \"\"hi\"\"\",\"two\r\nlines\"\n",
       {{"a,1", "say \"hi\"", "two\r\nlines"}}},
      {"an empty quoted field", "\"\",x\n", {{"", "x"}}},
      {"blank lines between records", "a\n\n\r\nb\n\n", {{"a"}, {"b"}}},
      {"blanks are kept", " a , b \n", {{" a ", " b "}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadRecords(c.text), c.expected) << c.what;
}

TEST(CsvRecordsTest, RefusesMalformedRecordsNamingTheirLine) {
  struct Case {
    const char* what;
    std::string text;
    int64_t line;
    const char* why;
  };
  // One byte over the limit. The expected message spells out 4096, so changing kMaxFieldBytes
  // means changing that text too.
  const std::string longField(TCsvRecords::kMaxFieldBytes + 1, 'x');
  const Case cases[] = {
      {"a quote never closed", "a\n\"open,\nstill\n", 2, "a quoted field is not closed by the end of the file"},
      {"a quote inside a field", "a\nab\"c\n", 2, "a quote inside a field that does not begin with one"},
      {"text after a closing quote", "a\n\"b\"c\n", 2, "a quoted field goes on after its closing quote"},
      {"a lone carriage return", "a\rb\n", 1, "a carriage return that does not end a line"},
      {"a field too long", "a\n" + longField + "\n", 2, "a field is longer than 4096 bytes"},
  };
  for (const Case& c : cases) {
    // If nothing is thrown, ADD_FAILURE marks the case. Any exception other than ECsvError escapes
    // the loop and fails the whole test.
    try {
      ReadRecords(c.text);
      ADD_FAILURE() << c.what;
    } catch (const ECsvError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.what;
      EXPECT_STREQ(e.what(), c.why) << c.what;
    }
  }
}

// The fixture supplies folder_, in which each table is written as a real file, because
// TConditionsTable reads from a path.
class ConditionsTableTest : public testing_support::TempFolderTest {
 protected:
  // The rows of a table given as text, over the default texts, or the message that refuses it.
  std::vector<TConditionsRow> Rows(const std::string& text, std::string* refusal = nullptr,
                                   const TParamTexts& texts = DefaultParamTexts()) {
    const std::string file = folder_.Write("t.csv", {text.begin(), text.end()});
    std::vector<TConditionsRow> rows;
    try {
      TConditionsTable table(file, texts, TFigureOptions{});
      for (TConditionsRow row; table.Next(row);) rows.push_back(row);
    } catch (const EParamsError& e) {
      // Without a place for the refusal, the error is rethrown and fails the test.
      if (!refusal) throw;
      *refusal = std::string(e.what()).substr(file.size() + 2);  // without "FILE: "
    }
    return rows;
  }
};

TEST_F(ConditionsTableTest, CellsOverrideTheCommandLineAndEmptyCellsKeepIt) {
  TParamTexts texts = DefaultParamTexts();
  texts[1] = "70";  // plane-distance from the command line
  // Here color appears twice, which is accepted, while a repeated move-y is refused below. Each
  // color cell names a part and its colour, and empty color cells add nothing.
  const std::vector<TConditionsRow> rows =
      Rows("elevation-deg,plane-distance,style,no-mark,color,color\n"
           "30,,lines,yes,slant1=#ff0000,mark=#00ff00\n"
           "$2D,-5,,no,,\n",
           nullptr, texts);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].number, 1);
  EXPECT_EQ(rows[0].params.ElevationDeg, 30);
  EXPECT_EQ(rows[0].params.PlaneDistance, 70) << "an empty cell takes the command line's value";
  EXPECT_EQ(rows[0].params.MoveY, 100) << "a column left out takes the command line's value";
  EXPECT_EQ(rows[0].figure.style, TFigureStyle::Lines);
  // A no-mark cell of yes clears mark; in row 2, no leaves it set.
  EXPECT_FALSE(rows[0].figure.mark);
  EXPECT_EQ(rows[0].figure.ColourOf(TFigurePart::Slant1), (TColor{255, 0, 0}));
  EXPECT_EQ(rows[0].figure.ColourOf(TFigurePart::Mark), (TColor{0, 255, 0}));
  EXPECT_EQ(rows[1].number, 2);
  EXPECT_EQ(rows[1].texts[0], "$2D") << "the text is kept as the fields keep it";
  // The cell "$2D" is read as hexadecimal: 2·16 + 13 = 45.
  EXPECT_EQ(rows[1].params.ElevationDeg, 45);
  EXPECT_EQ(rows[1].params.PlaneDistance, -5);
  // Row 1 set style to lines, but row 2's empty cell gives Dots again, so one row's cells never
  // carry into the next.
  EXPECT_EQ(rows[1].figure.style, TFigureStyle::Dots) << "each row starts from the command line again";
  EXPECT_TRUE(rows[1].figure.mark);
}

TEST_F(ConditionsTableTest, RefusesNamingTheRowAndTheColumn) {
  struct Case {
    const char* what;
    std::string text;
    const char* refusal;
  };
  const Case cases[] = {
      {"an unknown column", "elevation-deg,elevation\n1,2\n",
       "column 2: 'elevation' is not an option a column can give (a parameter such as elevation-deg, or a figure "
       "option such as style)"},
      {"a column given twice", "move-y,move-x,move-y\n1,2,3\n", "column 3: move-y is given twice"},
      {"a value that is not a number", "elevation-deg,move-y\n1,2\n3,abc\n",
       "row 2, column move-y: 'abc' is not a whole number in a form the fields take"},
      {"a figure option's bad value", "style\nlines\ncurves\n", "row 2, column style: --style: 'curves' is not a style (dots, lines)"},
      {"a flag that is neither yes nor no", "no-mark\ntrue\n", "row 1, column no-mark: 'true' is not yes or no"},
      {"a row shorter than the header", "move-y,move-x\n1,2\n3\n", "row 2 (line 3) has 1 fields; the header names 2"},
      {"a malformed record", "move-y\n1\n\"2\n", "row 2 (line 3): a quoted field is not closed by the end of the file"},
      {"an empty file", "", "the table is empty: its first line names the columns"},
  };
  for (const Case& c : cases) {
    std::string refusal;
    // The rows are ignored; only the refusal is checked.
    Rows(c.text, &refusal);
    EXPECT_EQ(refusal, c.refusal) << c.what;
  }
}

TEST_F(ConditionsTableTest, ACommandLineValueThatIsNoNumberIsNamedAsSuch) {
  TParamTexts texts = DefaultParamTexts();
  texts[4] = "abc";  // move-y
  std::string refusal;
  // Move-y is not a column of this table, yet its command-line text is still parsed for each row.
  // It is refused at row 1, with the column marked as coming from the command line.
  Rows("elevation-deg\n1\n", &refusal, texts);
  EXPECT_EQ(refusal, "row 1, column move-y (from the command line): 'abc' is not a whole number in a form the fields take");
}

// A width such as :05 pads to at least that many characters, and the sign counts toward it: -30
// becomes "-0030". A value longer than the width is never cut, so 12345 stays whole under :02. A
// doubled brace writes one brace.
TEST(NameTemplateTest, FillsRowsAndParametersWithTheirPadding) {
  TDrawParams params = DefaultDrawParams();
  params.ElevationDeg = -30;
  params.MoveY = 7;
  struct Case {
    const char* text;
    int64_t row;
    const char* name;
  };
  const Case cases[] = {
      {"stim-{elevation-deg}-{row}.png", 3, "stim--30-3.png"},
      {"stim-{row:04}.png", 12, "stim-0012.png"},
      {"{row:02}", 12345, "12345"},
      {"{elevation-deg:05}_{move-y:03}", 1, "-0030_007"},
      {"{{row}}-{row}", 5, "{row}-5"},
      {"plain.png", 9, "plain.png"},
  };
  for (const Case& c : cases) {
    std::string why;
    // On failure, Parse returns nothing and puts the reason in why.
    const std::optional<TNameTemplate> names = TNameTemplate::Parse(c.text, why);
    ASSERT_TRUE(names) << c.text << ": " << why;
    EXPECT_EQ(names->NameOf(c.row, params), c.name) << c.text;
  }
}

TEST(NameTemplateTest, RefusesUnknownFieldsBadWidthsAndLoneBraces) {
  // A width must start with 0, and its number may be at most 255. So :4 is refused for lacking the
  // 0, and :0300 because 300 exceeds 255.
  const std::pair<const char*, const char*> cases[] = {
      {"a-{elevation}.png", "{elevation} is not a field: write {row} or a parameter's name, such as {elevation-deg}"},
      {"a-{row:4}.png", "{row:4}: the width after : is a 0 and a number of digits up to 255, as in {row:04}"},
      {"a-{row:0300}.png", "{row:0300}: the width after : is a 0 and a number of digits up to 255, as in {row:04}"},
      {"a-{row.png", "a { without its } (write {{ for a brace)"},
      {"a}.png", "a } without its { (write }} for a brace)"},
  };
  for (const auto& [text, expected] : cases) {
    std::string why;
    EXPECT_FALSE(TNameTemplate::Parse(text, why)) << text;
    EXPECT_EQ(why, expected) << text;
  }
}

// Shard k of n must start right after the previous shard ends. With fewer rows than shards, some
// shards are empty, for example last = first − 1. The max keeps next from moving back, so an empty
// shard still has to start at next. The size bound allows rows/shards + 1 per shard, which for 10
// rows in 3 shards is 4.
TEST(RowSelectionTest, ShardsCoverEveryRowOnceInOrder) {
  for (const int64_t rows : {1, 2, 7, 10, 1000}) {
    for (const int64_t shards : {1, 2, 3, 7, 16}) {
      int64_t next = 1;
      for (int64_t k = 1; k <= shards; ++k) {
        std::string why;
        const std::optional<TRowSelection> shard = ParseShard(std::to_string(k) + "/" + std::to_string(shards), why);
        ASSERT_TRUE(shard) << why;
        const auto [first, last] = shard->RowsOf(rows);
        EXPECT_EQ(first, next) << rows << " rows, shard " << k << "/" << shards;
        EXPECT_LE(last - first + 1, rows / shards + 1) << "nearly equal parts";
        next = std::max(next, last + 1);
      }
      // After the last shard, every row from 1 to rows has been covered exactly once.
      EXPECT_EQ(next, rows + 1) << rows << " rows in " << shards << " shards";
    }
  }
}

TEST(RowSelectionTest, RowsTakeEitherEndAndRefuseWhatIsNoRange) {
  std::string why;
  // Ranges are 1-based and inclusive. An end left out means the last row, a start left out means
  // row 1, and an end past the count is clamped, so 8:20 over 10 rows gives 8 to 10.
  EXPECT_EQ(ParseRows("3:5", why)->RowsOf(10), std::make_pair(int64_t{3}, int64_t{5}));
  EXPECT_EQ(ParseRows("3:", why)->RowsOf(10), std::make_pair(int64_t{3}, int64_t{10}));
  EXPECT_EQ(ParseRows(":4", why)->RowsOf(10), std::make_pair(int64_t{1}, int64_t{4}));
  EXPECT_EQ(ParseRows("8:20", why)->RowsOf(10), std::make_pair(int64_t{8}, int64_t{10}));
  // A range is refused without a colon, with nothing on either side, with a start below 1, with
  // start after end, with a sign, or when it is not a number. A shard k/n is refused unless 1 ≤ k
  // ≤ n.
  for (const char* bad : {"", ":", "3", "0:2", "-1:2", "5:3", "a:b", "+1:2"}) EXPECT_FALSE(ParseRows(bad, why)) << bad;
  for (const char* bad : {"", "1", "0/3", "4/3", "1/0", "a/b", "1/-3"}) EXPECT_FALSE(ParseShard(bad, why)) << bad;
}

// These are the known digests of the empty input and of "abc", as printed in lowercase hex.
TEST(Sha256Test, GivesWhatSha256sumPrints) {
  const auto hex = [](const std::string& text) {
    return Sha256Hex({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  };
  EXPECT_EQ(hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace pexolar
