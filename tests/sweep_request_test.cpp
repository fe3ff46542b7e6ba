// A sweep as the window's dialog asks for it: what it accepts and why it
// refuses.

#include "export/sweeps/sweep_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pexolar {
namespace {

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

  const TSweepJob frames = SweepJobFor("slant1-slope-num", "5", "-5", "-2", "f-%02d.png", texts);
  EXPECT_EQ(frames.sweep.param, 10u);
  EXPECT_EQ(frames.sweep.frames, 6);
  EXPECT_EQ(frames.format, TImageFormat::Png);
}

TEST(SweepJobForTest, RefusesWhatTheCommandLineRefuses) {
  struct TCase {
    std::vector<std::string> words;  // name, from, to, step, output
    std::string why;
  };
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
      ADD_FAILURE() << "accepted " << c.words[0] << "=" << c.words[1] << ":" << c.words[2] << ":" << c.words[3];
    } catch (const ESweepError& e) {
      EXPECT_EQ(std::string(e.what()), c.why);
    }
  }
}

}  // namespace
}  // namespace pexolar
