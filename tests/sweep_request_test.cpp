// A sweep, or a conditions table's frames, as the window's dialog asks for
// them: what it accepts and why it refuses.

#include "export/sweeps/stimulus_request.h"
#include "export/sweeps/sweep_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pexolar {
namespace {

// Field texts reach the job unchanged: texts[1] is set to "70" so that the equality below can only
// hold if the job keeps the texts it was given, not the defaults. For elevation-deg (parameter 0),
// 0 to 90 in steps of 15 gives the frames 0, 15, …, 90, which is (90 − 0) / 15 + 1 = 7 frames, and
// frame 6 is 0 + 6 × 15 = 90. The extension ".GIF" in capitals still chooses the GIF format.
TEST(SweepJobForTest, TakesAnAnimationOrCountedFramesWithTheFieldTexts) {
  TParamTexts texts = DefaultParamTexts();
  texts[1] = "70";
  const TSweepJob gif = SweepJobFor("elevation-deg", "0", "90", "15", "/tmp/s.GIF", texts);
  EXPECT_EQ(gif.sweep.param, 0u);
  EXPECT_EQ(gif.sweep.frames, 7);
  EXPECT_EQ(gif.sweep.ValueOf(6), 90);
  EXPECT_EQ(gif.format, TImageFormat::Gif);
  EXPECT_EQ(gif.texts, texts);
  EXPECT_EQ(gif.output, "/tmp/s.GIF");

  // A negative step is accepted when it heads from FROM toward TO: 5, 3, 1, −1, −3, −5 is 6
  // frames. An output with a counter such as %02d and a .png ending writes numbered PNG frames.
  const TSweepJob frames = SweepJobFor("slant1-slope-num", "5", "-5", "-2", "f-%02d.png", texts);
  EXPECT_EQ(frames.sweep.param, 10u);
  EXPECT_EQ(frames.sweep.frames, 6);
  EXPECT_EQ(frames.format, TImageFormat::Png);
}

// Each refusal must throw ESweepError with exactly the command line's message.
TEST(SweepJobForTest, RefusesWhatTheCommandLineRefuses) {
  struct TCase {
    std::vector<std::string> words;  // name, from, to, step, output
    std::string why;
  };
  // The six cases are a zero step, a step pointing away from TO, a TO that is not a number, an
  // unknown parameter name, a .png output with no counter, and an empty output name.
  const std::vector<TCase> cases{
      {{"elevation-deg", "0", "90", "0", "s.gif"}, "sweep: the step must not be 0"},
      {{"elevation-deg", "0", "90", "-15", "s.gif"}, "sweep: a step of -15 never gets from 0 to 90"},
      {{"elevation-deg", "0", "x", "15", "s.gif"},
       "sweep: FROM, TO and STEP must be whole numbers from -2147483648 to 2147483647"},
      {{"elevation", "0", "90", "15", "s.gif"},
       "sweep: 'elevation' is not a parameter's name (as in elevation-deg=0:90:15)"},
      {{"elevation-deg", "0", "90", "15", "s.png"},
       "sweep: name the frames with a counter such as frame-%03d.png, or write one .gif"},
      {{"elevation-deg", "0", "90", "15", ""}, "sweep: name the file to write"},
  };
  for (const TCase& c : cases) {
    try {
      SweepJobFor(c.words[0], c.words[1], c.words[2], c.words[3], c.words[4], DefaultParamTexts());
      // This is reached only if nothing was thrown, so accepting a case fails the test. An
      // exception of any type other than ESweepError propagates and also fails the test.
      ADD_FAILURE() << "accepted " << c.words[0] << "=" << c.words[1] << ":" << c.words[2] << ":" << c.words[3];
    } catch (const ESweepError& e) {
      EXPECT_EQ(std::string(e.what()), c.why);
    }
  }
}

// The projection is set only on the layout. The test expects both the job's layout and its figure
// to carry it, and expects the figure to be otherwise plain.
TEST(StimulusJobForTest, TakesTheTableTheNamesAndTheManifestOverTheFieldsAndTheirProjection) {
  TParamTexts texts = DefaultParamTexts();
  texts[3] = "4";
  TPictureLayout layout;
  layout.projection = TProjection::Stereographic;
  // The frame names come from a template with a parameter field and a zero-padded row field. The
  // manifest's ".JSONL" in capitals is kept as given.
  const TStimulusJob job = StimulusJobFor("t.csv", "out/stim-{elevation-deg}-{row:03}.png", "m.JSONL", texts, layout);
  EXPECT_EQ(job.conditions, "t.csv");
  EXPECT_EQ(job.texts, texts);
  EXPECT_EQ(job.layout.projection, TProjection::Stereographic);
  EXPECT_EQ(job.figure.projection, TProjection::Stereographic);
  EXPECT_TRUE(job.figure.IsPlain());
  ASSERT_TRUE(job.output);
  // All fields are value-initialised and only ElevationDeg is set. Row 7 padded to three digits
  // gives 007. The elevation −5 follows the template's own hyphen, which gives "stim--5".
  TDrawParams params{};
  params.ElevationDeg = -5;
  EXPECT_EQ(job.output->NameOf(7, params), "out/stim--5-007.png");
  EXPECT_EQ(job.manifest, "m.JSONL");
  EXPECT_FALSE(job.format);
  // An empty manifest name is accepted and leaves the job with no manifest.
  EXPECT_TRUE(StimulusJobFor("t.csv", "s-{row}.bmp", "", texts, layout).manifest.empty());
}

TEST(StimulusJobForTest, RefusesMissingNamesABadTemplateAndAManifestOfNoFormat) {
  struct TCase {
    std::vector<std::string> names;  // table, frame names, manifest
    std::string why;
  };
  const std::vector<TCase> cases{
      {{"", "s-{row}.png", ""}, "conditions: name the table to read"},
      {{"t.csv", "", ""}, "conditions: name the frames, as in stim-{row:04}.png"},
      {{"t.csv", "s-{row.png", ""}, "conditions: frame names: a { without its } (write {{ for a brace)"},
      {{"t.csv", "s-{row}.png", "m.txt"}, "conditions: manifest: 'm.txt' names neither a .csv nor a .jsonl file"},
  };
  // As above, any case that does not throw EStimulusSetError with exactly its message fails.
  for (const TCase& c : cases) {
    try {
      StimulusJobFor(c.names[0], c.names[1], c.names[2], DefaultParamTexts(), TPictureLayout{});
      ADD_FAILURE() << "accepted " << c.names[0] << " " << c.names[1] << " " << c.names[2];
    } catch (const EStimulusSetError& e) {
      EXPECT_EQ(std::string(e.what()), c.why);
    }
  }
}

// first = 1 and last = 5 make five frames in the plan. The shown lambda wraps each name in angle
// brackets, so the expected texts show where names are inserted. With one frame written only the
// first name appears. With more than one the text gives first "to" last. Failed rows are appended
// as "1 row" or "n rows". With names off and nothing written, the failures are counted against the
// plan's rows.
TEST(StimulusWrittenTextTest, TellsTheFramesWrittenTheirFirstAndLastAndTheRowsFailed) {
  TStimulusPlan plan;
  plan.first = 1;
  plan.last = 5;
  const auto shown = [](const std::string& name) { return "<" + name + ">"; };
  struct TCase {
    int64_t written, failed;
    bool named;
    std::string text;
  };
  const std::vector<TCase> cases{
      {0, 0, true, "0 of 5 frames written"},
      {1, 0, true, "1 of 5 frames written: <a.png>"},
      {3, 1, true, "3 of 5 frames written: <a.png> to <c.png>; 1 row failed"},
      {2, 2, true, "2 of 5 frames written: <a.png> to <c.png>; 2 rows failed"},
      {0, 2, false, "2 of 5 rows failed"},
  };
  for (const TCase& c : cases) {
    TStimulusReport report;
    report.framesWritten = c.written;
    report.rowsFailed = c.failed;
    report.firstWritten = "a.png";
    report.lastWritten = "c.png";
    EXPECT_EQ(StimulusWrittenText(plan, report, c.named, shown), c.text);
  }
}

}  // namespace
}  // namespace pexolar
