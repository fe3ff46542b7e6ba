// pexolar-render over a conditions table: frames, names, the manifest,
// shards, failing rows, usage errors and a stop; and --describe, --at and
// --write-params per frame of a sweep.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/render_command.h"
#include "child_process.h"
#include "export/params/byte_source.h"
#include "export/params/csv_records.h"
#include "export/sweeps/sha256.h"
#include "picture_support.h"
#include "temp_folder.h"

namespace pexolar {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

// Gives the hex SHA-256 of a byte string, compared with the sha256 value a manifest records for
// each frame.
std::string Sha256Of(const std::string& bytes) {
  return Sha256Hex({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Splits the text at each '\n'; a final newline adds no empty line, and a CR before it stays at
// the end of the line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A CSV file's records.
std::vector<std::vector<std::string>> CsvOf(const std::string& text) {
  // TCsvRecords reads the bytes through TByteSource. Next fills one record's fields and returns
  // false after the last, so the result holds every record in file order, header included.
  TByteSource source({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  TCsvRecords records(source);
  std::vector<std::vector<std::string>> all;
  for (std::vector<std::string> fields; records.Next(fields);) all.push_back(fields);
  return all;
}

// The raw values after "key": in a JSON text, in order.
std::vector<std::string> JsonValues(const std::string& json, const std::string& key) {
  std::vector<std::string> values;
  const std::string marker = "\"" + key + "\": ";
  // Each match of "key": starts a value that runs to the next comma, brace, bracket or newline.
  // Strings therefore keep their quotes, and matches at any depth count. For {"x": 3, "y": "a"}
  // and key y the result is {"\"a\""}.
  for (size_t at = json.find(marker); at != std::string::npos; at = json.find(marker, at + 1)) {
    const size_t begin = at + marker.size();
    values.push_back(json.substr(begin, json.find_first_of(",}]\n", begin) - begin));
  }
  return values;
}

// A table with a byte-order mark, CR LF, quoted cells, an empty cell, a
// figure column and a row whose pass fails (a zero slope denominator).
const std::string kTable =
    "\xEF\xBB\xBF" "elevation-deg,slant1-number,slant1-slope-den,style\r\n"
    "0,,,\r\n"
    "\"30\",2,\"1\",lines\r\n"
    "45,1,0,\r\n"
    "$3C,1,2,\r\n";

// Each test gets a folder dir_ holding t.csv with kTable's bytes; table_ is that file's path.
class StimulusCommandTest : public testing_support::TempFolderTest {
 protected:
  void SetUp() override { table_ = folder_.Write("t.csv", {kTable.begin(), kTable.end()}); }
  // Several tests change into dir_ or its subfolders; this moves the current directory out of them
  // after each test.
  void TearDown() override { fs::current_path(fs::temp_directory_path()); }

  // The program name is put first, as argv[0] would be. out_ and err_ are emptied so each call's
  // output can be checked on its own, and the exit code is returned.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "pexolar-render");
    out_.str("");
    err_.str("");
    return RunRenderCommand(args, out_, err_);
  }

  // The bytes pexolar-render writes for one picture of these options.
  std::string Single(std::vector<std::string> args) {
    // The picture goes to dir_/single.png and is removed after reading, so it never mixes with the
    // frames a test compares.
    const std::string file = (dir_ / "single.png").string();
    args.insert(args.end(), {"-o", file});
    EXPECT_EQ(Run(args), kExitOk) << err_.str();
    std::string bytes = ReadFile(file);
    fs::remove(file);
    return bytes;
  }

  std::string table_;
  std::ostringstream out_, err_;
};

TEST_F(StimulusCommandTest, EachRowIsTheSinglePictureOfItsValuesNamedFromTheTemplate) {
  // Row 3 has slope denominator 0 and fails, but the run still draws rows 1, 2 and 4 and exits
  // kExitFailed. {row:02} pads the row to two digits, so row 3 would be stim-45-03.png.
  EXPECT_EQ(Run({"--conditions", table_, "--move-y=200", "-o", (dir_ / "stim-{elevation-deg}-{row:02}.png").string()}),
            kExitFailed);
  // The summary names the first and last frames written, those of rows 1 and 4, and counts the
  // failed row.
  EXPECT_EQ(err_.str(), "row 3 (" + (dir_ / "stim-45-03.png").string() + "): 0 による浮動小数点数除算.\n3 of 4 frames written: " +
                            (dir_ / "stim-0-01.png").string() + " to " + (dir_ / "stim-60-04.png").string() +
                            "; 1 row failed\n");
  // The same bytes, texts as the table gives them ("$3C") included.
  EXPECT_TRUE(ReadFile(dir_ / "stim-0-01.png") == Single({"--move-y=200"}));
  // Row 2's quoted cells "30" and "1" act as plain values, and its style cell acts as --style.
  EXPECT_TRUE(ReadFile(dir_ / "stim-30-02.png") ==
              Single({"--move-y=200", "--elevation-deg=30", "--slant1-number=2", "--slant1-slope-den=1", "--style=lines"}));
  EXPECT_FALSE(fs::exists(dir_ / "stim-45-03.png")) << "a row that fails writes nothing";
  // Row 4's elevation text $3C is passed on as written, and the name template wrote it as 60.
  EXPECT_TRUE(ReadFile(dir_ / "stim-60-04.png") ==
              Single({"--move-y=200", "--elevation-deg=$3C", "--slant1-number=1", "--slant1-slope-den=2"}));
}

TEST_F(StimulusCommandTest, StopOnErrorEndsTheRunAtTheFailingRow) {
  // With --stop-on-error, row 4 is never drawn.
  EXPECT_EQ(Run({"--conditions", table_, "--stop-on-error", "-o", (dir_ / "f-{row}.png").string(), "--manifest",
                 (dir_ / "m.csv").string()}),
            kExitFailed);
  EXPECT_EQ(err_.str(), "row 3 (" + (dir_ / "f-3.png").string() + "): 0 による浮動小数点数除算.\n2 of 4 frames written: " +
                            (dir_ / "f-1.png").string() + " to " + (dir_ / "f-2.png").string() + "; 1 row failed\n");
  EXPECT_FALSE(fs::exists(dir_ / "f-4.png"));
  EXPECT_EQ(CsvOf(ReadFile(dir_ / "m.csv")).size(), 4u) << "the header, two frames and the failing row";
}

TEST_F(StimulusCommandTest, TheManifestHoldsEachFramesHashParametersAndGeometryAsDescribeGivesThem) {
  // The same run is made with a CSV manifest and with a JSON Lines manifest, the kind chosen by
  // extension.
  for (const char* manifestName : {"m.csv", "m.jsonl"}) {
    const std::string manifest = (dir_ / manifestName).string();
    ASSERT_EQ(Run({"--conditions", table_, "-o", (dir_ / "f-{row}.png").string(), "--manifest", manifest}), kExitFailed);
    // These are the command-line options equal to each row, used to run --describe; row 3's entry
    // is never read because that row fails.
    const std::vector<std::string> args[] = {
        {}, {"--elevation-deg=30", "--slant1-number=2"}, {}, {"--elevation-deg=60", "--slant1-number=1", "--slant1-slope-den=2"}};
    const bool csv = std::string(manifestName).ends_with(".csv");
    const auto records = csv ? CsvOf(ReadFile(manifest)) : std::vector<std::vector<std::string>>{};
    const std::vector<std::string> lines = Lines(ReadFile(manifest));
    // The CSV holds a header and four records; the JSONL file holds one line per row and no
    // header.
    ASSERT_EQ(lines.size(), csv ? 5u : 4u) << manifestName;
    // A column's index is the position of its name in the header record.
    const auto column = [&](const std::string& name) {
      return static_cast<size_t>(std::find(records[0].begin(), records[0].end(), name) - records[0].begin());
    };
    for (int row = 1; row <= 4; ++row) {
      const std::string file = (dir_ / ("f-" + std::to_string(row) + ".png")).string();
      // CSV lines are shifted one down by the header; in JSONL, row r is line r-1.
      const std::string line = lines[static_cast<size_t>(csv ? row : row - 1)];
      if (row == 3) {
        // The failing row: its message and parameters, no hash and no geometry.
        if (csv) {
          EXPECT_EQ(records[3][column("error")], "0 による浮動小数点数除算.");
          EXPECT_EQ(records[3][column("sha256")], "");
          // A failing row still records its parameters, here the denominator 0 that made it fail.
          EXPECT_EQ(records[3][column("slant1-slope-den")], "0");
          EXPECT_EQ(records[3][column("samples")], "");
        } else {
          EXPECT_NE(line.find("\"sha256\": null, \"error\": \"0 による浮動小数点数除算.\""), std::string::npos) << line;
          EXPECT_EQ(JsonValues(line, "slant1-slope-den"), std::vector<std::string>{"0"});
          EXPECT_EQ(line.find("families"), std::string::npos) << line;
        }
        continue;
      }
      std::vector<std::string> describe = args[row - 1];
      describe.push_back("--describe");
      // The single-picture --describe output for the same options, written to out_, gives the
      // reference values.
      ASSERT_EQ(Run(describe), kExitOk) << err_.str();
      const std::string single = out_.str();
      if (csv) {
        const std::vector<std::string>& record = records[static_cast<size_t>(row)];
        EXPECT_EQ(record[column("row")], std::to_string(row));
        EXPECT_EQ(record[column("file")], file);
        EXPECT_EQ(record[column("sha256")], Sha256Of(ReadFile(file))) << row;
        EXPECT_EQ(record[column("px_per_deg")], "1.3264502315156903") << "76 pixels per radian";
        // Only row 2 has a style cell, so only its figure column is filled.
        EXPECT_EQ(record[column("figure")], row == 2 ? "--style=lines" : "");
        for (const char* key : {"elevation-deg", "slant1-slope-den", "samples", "dots"})
          EXPECT_EQ(record[column(key)], JsonValues(single, key).at(0)) << key << ", row " << row;
        // Each family's vanishing points, in the order --describe gives them.
        const char* families[] = {"y-parallel", "x-parallel", "slant1", "slant2"};
        // For each member, the eight CSV columns of four families, toward before away, must equal
        // in that order the member's values as --describe lists them.
        for (const char* member : {"x", "y", "angle_deg", "azimuth_deg", "in_picture"}) {
          const std::vector<std::string> expected = JsonValues(single, member);
          std::vector<std::string> got;
          for (const char* family : families)
            for (const char* end : {".toward.", ".away."}) got.push_back(record[column(family + std::string(end) + member)]);
          EXPECT_EQ(got, expected) << member << ", row " << row;
        }
      } else {
        // JSONL stores the hash as a quoted string.
        EXPECT_EQ(JsonValues(line, "sha256").at(0), "\"" + Sha256Of(ReadFile(file)) + "\"") << row;
        // Every value of each key, in order, must match what --describe gives.
        for (const char* key : {"elevation-deg", "lines", "direction", "x", "y", "angle_deg", "azimuth_deg", "in_picture",
                                "samples", "dots"})
          EXPECT_EQ(JsonValues(line, key), JsonValues(single, key)) << key << ", row " << row;
        EXPECT_EQ(line.find("horizon"), std::string::npos) << "the horizon is --describe's alone";
      }
    }
  }
}

TEST_F(StimulusCommandTest, ARowsScaleAndBackgroundAreDrawnAndRecorded) {
  // A row's px-per-deg takes the place of the command line's --size; an empty cell keeps it.
  const std::string table = folder_.Write("u.csv", Bytes("px-per-deg,background\n2,#808080\n,\n0.5,transparent\n"));
  const std::string manifest = (dir_ / "m.csv").string();
  ASSERT_EQ(Run({"--conditions", table, "--size", "300", "-o", (dir_ / "u-{row}.png").string(), "--manifest", manifest}),
            kExitOk)
      << err_.str();
  EXPECT_TRUE(ReadFile(dir_ / "u-1.png") == Single({"--px-per-deg=2", "--background=#808080"}));
  EXPECT_TRUE(ReadFile(dir_ / "u-2.png") == Single({"--size=300"}));
  EXPECT_TRUE(ReadFile(dir_ / "u-3.png") == Single({"--px-per-deg=0.5", "--background=transparent"}));
  const auto records = CsvOf(ReadFile(manifest));
  ASSERT_EQ(records.size(), 4u);
  const auto column = [&](const std::string& name) {
    return static_cast<size_t>(std::find(records[0].begin(), records[0].end(), name) - records[0].begin());
  };
  EXPECT_EQ(records[1][column("figure")], "--px-per-deg=2 --background='#808080'");
  EXPECT_EQ(records[2][column("figure")], "--size=300");
  EXPECT_EQ(records[3][column("figure")], "--px-per-deg=0.5 --background=transparent");
  // The scale drawn: that of the whole side, 754 pixels for 2, 188 for 0.5.
  EXPECT_EQ(records[1][column("px_per_deg")], "2.000286949125661");
  EXPECT_EQ(records[2][column("px_per_deg")], "0.7958701389094144");
  EXPECT_EQ(records[3][column("px_per_deg")], "0.4987452870498996");
}

TEST_F(StimulusCommandTest, ThreeShardsWriteEveryByteThatOneRunWrites) {
  // Enough rows that the shards are uneven, each drawn a little differently.
  std::string text = "elevation-deg,x-interval,style,caption\n";
  // Row r gives elevation 8r and x-interval r%4+1. Rows that are multiples of 3 get style lines,
  // and multiples of 5 get a quoted caption with a comma and doubled quotes; row 5 reads
  // 40,2,,"trial, ""five""".
  for (int row = 1; row <= 11; ++row)
    text += std::to_string(row * 8) + "," + std::to_string(row % 4 + 1) + "," + (row % 3 == 0 ? "lines" : "") + "," +
            (row % 5 == 0 ? "\"trial, \"\"five\"\"\"" : "") + "\n";
  const std::string table = folder_.Write("big.csv", {text.begin(), text.end()});
  // Each run happens inside its own subfolder, so the relative -o and --manifest names land there;
  // {elevation-deg:03} pads to three digits.
  const auto runIn = [&](const std::string& folder, std::vector<std::string> more) {
    fs::create_directory(dir_ / folder);
    fs::current_path(dir_ / folder);
    std::vector<std::string> args = {"--conditions", table, "-o", "s-{elevation-deg:03}-{row}.png"};
    args.insert(args.end(), more.begin(), more.end());
    EXPECT_EQ(Run(args), kExitOk) << err_.str();
  };
  // Whole-table runs serve as the reference for the shard runs.
  runIn("one", {"--manifest", "m.csv"});
  runIn("one-jsonl", {"--manifest", "m.jsonl"});
  std::string mergedCsv, mergedJsonl;
  // Shards 1/3 to 3/3 all write into the same two folders, each with its own manifest name.
  for (int k = 1; k <= 3; ++k) {
    const std::string shard = std::to_string(k) + "/3";
    runIn("shards", {"--shard", shard, "--manifest", "m" + std::to_string(k) + ".csv"});
    runIn("shards-jsonl", {"--shard", shard, "--manifest", "m" + std::to_string(k) + ".jsonl"});
    const std::string csv = ReadFile(dir_ / "shards" / ("m" + std::to_string(k) + ".csv"));
    // Joined in shard order, the CSVs must equal the whole run's manifest; JSONL has no header and
    // is joined as is.
    mergedCsv += k == 1 ? csv : csv.substr(csv.find('\n') + 1);  // one header
    mergedJsonl += ReadFile(dir_ / "shards-jsonl" / ("m" + std::to_string(k) + ".jsonl"));
  }
  EXPECT_EQ(mergedCsv, ReadFile(dir_ / "one" / "m.csv"));
  EXPECT_EQ(mergedJsonl, ReadFile(dir_ / "one-jsonl" / "m.jsonl"));
  int frames = 0;
  // Each PNG of the whole run must exist with the same bytes in the shard folder.
  for (const auto& entry : fs::directory_iterator(dir_ / "one")) {
    if (entry.path().extension() != ".png") continue;
    ++frames;
    EXPECT_TRUE(ReadFile(dir_ / "shards" / entry.path().filename()) == ReadFile(entry.path())) << entry.path();
  }
  EXPECT_EQ(frames, 11);
  // The shard folder holds the 11 frames and the three CSV manifests, and nothing else.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "shards"), fs::directory_iterator()), 11 + 3);

  // --rows draws the same rows under the same names.
  runIn("rows", {"--rows", "4:6", "--manifest", "m.csv"});
  const std::string whole = ReadFile(dir_ / "one" / "m.csv");
  std::vector<std::string> wholeLines = Lines(whole), partLines = Lines(ReadFile(dir_ / "rows" / "m.csv"));
  EXPECT_EQ(partLines, std::vector<std::string>({wholeLines[0], wholeLines[4], wholeLines[5], wholeLines[6]}));
}

TEST_F(StimulusCommandTest, PdfFramesAreTheSameBytesWheneverTheyAreDrawn) {
  // A PDF names the time it was written; a frame of a table does not.
  const std::string table = folder_.Write("p.csv", {'s', 't', 'y', 'l', 'e', '\n', 'l', 'i', 'n', 'e', 's', '\n', '\n'});
  ASSERT_EQ(Run({"--conditions", table, "-o", (dir_ / "a-{row}.pdf").string()}), kExitOk) << err_.str();
  // No CreationDate entry is written, so the PDF bytes do not depend on when the frame was drawn.
  EXPECT_EQ(ReadFile(dir_ / "a-1.pdf").find("CreationDate"), std::string::npos);
}

struct StimulusUsageCase {
  const char* name;
  std::string table;  // written as t.csv; empty: the fixture's
  std::vector<std::string> args;
  std::string problem;  // the line before the usage line, after "pexolar-render: "
};

// gtest calls this to print a case, so failures show the case name rather than its bytes.
void PrintTo(const StimulusUsageCase& c, std::ostream* os) { *os << c.name; }

// In problem, a leading T stands for the table's path. A table of "-" runs without --conditions,
// and an empty one keeps kTable's four rows, hence "the table has 4 rows".
const StimulusUsageCase kStimulusUsageCases[] = {
    {"UnknownColumn", "elevation-deg,tilt\n1,2\n", {"-o", "f-{row}.png"},
     "T: column 2: 'tilt' is not an option a column can give (a parameter such as elevation-deg, or a figure option such "
     "as style)"},
    {"BadValueNamesRowAndColumn", "elevation-deg\n1\n2x\n", {"-o", "f-{row}.png"},
     "T: row 2, column elevation-deg: '2x' is not a whole number in a form the fields take"},
    {"TwoRowsWriteOneName", "elevation-deg,move-y\n10,1\n20,2\n10,3\n", {"-o", "f-{elevation-deg}.png"},
     "T: the frame of row 3 and the frame of row 1 would both write 'f-10.png'; put {row} in the names to give every row "
     "its own"},
    {"AFrameOverTheManifest", "elevation-deg\n1\n2\n", {"-o", "f-{elevation-deg}.csv", "--manifest", "./f-2.csv"},
     "T: the frame of row 2 and the manifest would both write 'f-2.csv'; put {row} in the names to give every row its own"},
    {"ParametersOverAFrame", "elevation-deg\n1\n2\n", {"-o", "f-{row}.txt", "--write-params", "f-{elevation-deg}.txt"},
     "T: the parameters of row 1 and the frame of row 1 would both write 'f-1.txt'; put {row} in the names to give every "
     "row its own"},
    {"FormatCannotTakeARowsFigure", "background\nwhite\ntransparent\n", {"-o", "f-{row}.bmp"},
     "T: row 2: --background transparent: a BMP has no transparency; write PNG, SVG or PDF"},
    {"SizeAndScaleColumns", "size,px-per-deg\n800,\n,2\n", {"-o", "f-{row}.png"},
     "T: the columns size and px-per-deg both set the size; give one"},
    {"BackgroundNotAColour", "background\n#808080\n#GGGGGG\n", {"-o", "f-{row}.png"},
     "T: row 2, column background: --background: '#GGGGGG' is not a background (white, transparent or #RRGGBB)"},
    {"ScaleOfAVectorRow", "px-per-deg\n2\n", {"-o", "f-{row}.svg"},
     "T: row 1: --px-per-deg is for PNG, GIF and BMP; an SVG takes --page to set its size"},
    {"NoRows", "elevation-deg\r\n", {"-o", "f-{row}.png"}, "T: the table has no rows under its header"},
    {"RowsBeyondTheTable", "", {"-o", "f-{row}.png", "--rows", "9:"}, "--rows: the table has 4 rows"},
    {"UnknownField", "", {"-o", "f-{trial}.png"},
     "-o: {trial} is not a field: write {row} or a parameter's name, such as {elevation-deg}"},
    {"StandardOutput", "", {"-o", "-"},
     "-o -: a --conditions table writes a file per row; name them as in -o 'stim-{row}.png'"},
    {"ManifestOfAnotherKind", "", {"-o", "f-{row}.png", "--manifest", "m.json"},
     "--manifest: 'm.json' names neither a .csv nor a .jsonl file"},
    {"RowsAndShard", "", {"-o", "f-{row}.png", "--rows", "1:2", "--shard", "1/2"},
     "--rows and --shard both choose the rows to draw; give one"},
    {"ShardOutOfRange", "", {"-o", "f-{row}.png", "--shard", "4/3"}, "--shard: '4/3' is not K/N with K from 1 to N"},
    {"WithASweep", "", {"-o", "f-{row}-%d.png", "--sweep", "move-y=0:2:1"}, "--conditions and --sweep both make frames; give one"},
    {"ManifestWithoutATable", "-", {"-o", "f.png", "--manifest", "m.csv"}, "--manifest is for the frames of a --conditions table"},
    {"ShardWithoutATable", "-", {"-o", "f.png", "--shard", "1/2"}, "--shard is for the frames of a --conditions table"},
};

class StimulusUsageTest : public StimulusCommandTest, public ::testing::WithParamInterface<StimulusUsageCase> {};

TEST_P(StimulusUsageTest, ExitsWithTwoBeforeDrawingAnything) {
  const StimulusUsageCase& c = GetParam();
  // Relative names such as ./f-2.csv are checked against the current folder, so it is set to dir_.
  fs::current_path(dir_);
  std::vector<std::string> args = c.args;
  if (c.table != "-") {
    // A case's own table replaces the fixture's t.csv, and table_ is passed as before.
    if (!c.table.empty()) folder_.Write("t.csv", {c.table.begin(), c.table.end()});
    args.insert(args.begin(), {"--conditions", table_});
  }
  EXPECT_EQ(Run(args), kExitUsage);
  std::string problem = c.problem;
  // Turns "T: ..." into the table path followed by ": ...", keeping the colon and space; "T: the
  // table has no rows under its header" becomes table_ + ": the table has no rows under its
  // header".
  if (problem.rfind("T: ", 0) == 0) problem = table_ + problem.substr(1);
  EXPECT_EQ(err_.str(), "pexolar-render: " + problem + "\nusage: pexolar-render [OPTIONS] -o FILE   (--help lists the options)\n");
  EXPECT_EQ(FilesInFolder(), 1u) << "nothing but the table";
}

INSTANTIATE_TEST_SUITE_P(Mistakes, StimulusUsageTest, ::testing::ValuesIn(kStimulusUsageCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(StimulusCommandTest, ATableInAPipeIsRefusedForItIsReadTwice) {
  const std::string fifo = (dir_ / "fifo.csv").string();
  // Unlike a file, a named pipe can be read only once.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for writing waits for a reader, so the table's text comes from a thread while
  // the command runs; joining after Run lets that write finish.
  std::thread writer([&] { std::ofstream(fifo) << "elevation-deg\n1\n"; });
  EXPECT_EQ(Run({"--conditions", fifo, "-o", (dir_ / "f-{row}.png").string()}), kExitUsage);
  writer.join();
  EXPECT_NE(err_.str().find("a table is read twice (checked, then drawn): give a file, not a pipe"), std::string::npos)
      << err_.str();
}

TEST_F(StimulusCommandTest, DescribeAndAtAnswerPerFrameOfATableOrASweep) {
  // With --describe and --at, each row writes JSON lines tagged with its row number, and the
  // failure of row 3 makes the run exit kExitFailed.
  ASSERT_EQ(Run({"--conditions", table_, "--describe", "--at", "250,170"}), kExitFailed);
  std::vector<std::string> lines = Lines(out_.str());
  ASSERT_EQ(lines.size(), 8u) << out_.str();
  EXPECT_EQ(lines[2].rfind("{\"row\": 2, \"parameters\": {\"elevation-deg\": 30,", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("{\"row\": 2, \"at\": [250, 170], \"readout\": \"pixel (250, 170):", 0), 0u) << lines[3];
  // Row 3's error line still echoes the --at point.
  EXPECT_EQ(lines[5], "{\"row\": 3, \"error\": \"0 による浮動小数点数除算.\", \"at\": [250, 170]}");
  EXPECT_EQ(err_.str(), "row 3: 0 による浮動小数点数除算.\n1 of 4 rows failed\n");

  // 0:30:15 gives three frames, at elevations 0, 15 and 30.
  ASSERT_EQ(Run({"--sweep", "elevation-deg=0:30:15", "--describe"}), kExitOk) << err_.str();
  lines = Lines(out_.str());
  ASSERT_EQ(lines.size(), 3u);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(lines[static_cast<size_t>(frame)].rfind("{\"frame\": " + std::to_string(frame) + ", \"parameters\"", 0), 0u);
    EXPECT_EQ(JsonValues(lines[static_cast<size_t>(frame)], "elevation-deg"), std::vector<std::string>{std::to_string(15 * frame)});
  }
  ASSERT_EQ(Run({"--elevation-deg=15", "--describe"}), kExitOk);
  // lines still holds the sweep output, so frame 1's y values must equal those of a single run at
  // elevation 15.
  EXPECT_EQ(JsonValues(lines[1], "y"), JsonValues(out_.str(), "y")) << "the vanishing points and horizon of frame 1";

  // The denominator runs 1, 0, -1. Frame 0 writes its readout line, frame 1 fails with the
  // denominator named in the message, and frame 2 writes no line.
  EXPECT_EQ(Run({"--slant1-number=1", "--sweep", "slant1-slope-den=1:-1:-1", "--at", "1,1"}), kExitFailed);
  EXPECT_EQ(Lines(out_.str()).size(), 1u) << "the frame before the failing one";
  EXPECT_EQ(err_.str(), "frame 1 (slant1-slope-den = 0): 0 による浮動小数点数除算.\n");
}

TEST_F(StimulusCommandTest, WriteParamsBesideFramesWritesOneFilePerFrameOrIsRefused) {
  // %d in both names is the frame number, 0 to 2, beside move-y 1 to 3.
  ASSERT_EQ(Run({"--sweep", "move-y=1:3:1", "-o", (dir_ / "f-%d.png").string(), "--write-params",
                 (dir_ / "p-%d.txt").string()}),
            kExitOk)
      << err_.str();
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_NE(ReadFile(dir_ / ("p-" + std::to_string(frame) + ".txt")).find("move-y = " + std::to_string(frame + 1)),
              std::string::npos);
  // A --write-params name with no counter is refused with kExitUsage before any frame is written.
  EXPECT_EQ(Run({"--sweep", "move-y=1:3:1", "-o", (dir_ / "g-%d.png").string(), "--write-params", (dir_ / "p.txt").string()}),
            kExitUsage);
  EXPECT_NE(err_.str().find("--write-params beside --sweep writes a file per frame: put a counter in its name"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "g-0.png"));

  // --rows :2 takes rows 1 and 2, and with no -o only the parameter files are written, named by
  // {row}.
  ASSERT_EQ(Run({"--conditions", table_, "--rows", ":2", "--write-params", (dir_ / "t-{row}.txt").string()}), kExitOk)
      << err_.str();
  EXPECT_NE(ReadFile(dir_ / "t-2.txt").find("elevation-deg = 30\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "t-3.txt"));
}

// A stop leaves whole frames only, and a manifest that lists exactly them.
TEST(StimulusBinaryTest, AStopLeavesWholeFramesAndAManifestListingExactlyThem) {
  // Each signal goes to a fresh run in its own folder. 2000 rows at size 1500 keep the run going
  // long after the manifest lists its first frames.
  for (const int signal : {SIGINT, SIGTERM}) {
    testing_support::TTempFolder dir;
    std::string text = "elevation-deg\n";
    for (int row = 0; row < 2000; ++row) text += std::to_string(row % 90) + "\n";
    const std::string table = dir.Write("t.csv", {text.begin(), text.end()});
    const std::string manifest = (dir / "m.csv").string();
    const std::string errFile = (dir / "stderr.txt").string();
    // The built program runs as a child process, with its standard error going to errFile for the
    // summary check.
    const pid_t child = testing_support::StartChild(
        PEXOLAR_RENDER_PATH,
        {"pexolar-render", "--conditions", table, "--size", "1500", "-o", (dir / "f-{row:04}.png").string(), "--manifest", manifest},
        errFile);
    // Stopped once a few frames are written, long before the last.
    ASSERT_TRUE(testing_support::WaitFor([&] { return Lines(ReadFile(manifest)).size() >= 3; }));
    ::kill(child, signal);
    // The stopped run exits with kExitInterrupted, not with a failure code.
    EXPECT_EQ(testing_support::WaitForExit(child), kExitInterrupted);
    const auto records = CsvOf(ReadFile(manifest));
    size_t frames = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) frames += entry.path().extension() == ".png";
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(frames, records.size() - 1) << "every frame on disk is in the manifest, and no other";
    for (size_t i = 1; i < records.size(); ++i) {
      // Columns 0, 1 and 2 are the row number, the file name and its hash, and the rows are listed
      // from 1 without gaps.
      const std::string& file = records[i][1];
      EXPECT_EQ(records[i][0], std::to_string(i));
      // A matching hash shows that the frame on disk was written whole before the stop.
      EXPECT_EQ(records[i][2], Sha256Of(ReadFile(file))) << file << ": whole";
    }
    const std::string written = std::to_string(records.size() - 1);
    // Standard error starts with "interrupted" and the count of frames written, naming f-0001.png
    // as the first; {row:04} pads to four digits.
    EXPECT_EQ(ReadFile(errFile).rfind("interrupted\n" + written + " of 2000 frames written: " + (dir / "f-0001.png").string(), 0), 0u)
        << ReadFile(errFile);
  }
}

}  // namespace
}  // namespace pexolar
