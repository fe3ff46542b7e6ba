// A lesson file's header: the caption, the question and its answer, and the
// overlays, read from comments the parameter reader skips.

#include "export/params/lesson_file.h"

#include <gtest/gtest.h>

#include "export/params/param_file.h"
#include "render/picture_overlay.h"

namespace pexolar {
namespace {

// The caption runs up to the first lone "#". An indented line continues the key above it, and
// "show" takes a comma list of overlays. A comment may also sit among the parameters, which the
// parameter reader accepts too.
const char* const kGoodLesson =
    "# A caption in\n"
    "# two lines.\n"
    "#\n"
    "# look for: A question that\n"
    "#   goes on?\n"
    "# answer: Its answer.\n"
    "# show: horizon,labels\n"
    "elevation-deg = 30\n"
    "# a comment among the parameters\n"
    "move-y = 100000\n";

// Continuation lines are joined with one blank, the overlay names become OverlayHorizon |
// OverlayLabels, and params keeps the whole text unchanged.
TEST(LessonFile, ReadsTheCaptionQuestionAnswerAndOverlaysFromTheHeader) {
  const TLesson lesson = ReadLessonFile("good", kGoodLesson);
  EXPECT_EQ(lesson.name, "good");
  EXPECT_EQ(lesson.caption, "A caption in two lines.");
  EXPECT_EQ(lesson.question, "A question that goes on?");
  EXPECT_EQ(lesson.answer, "Its answer.");
  EXPECT_EQ(lesson.overlay, unsigned{OverlayHorizon | OverlayLabels});
  EXPECT_EQ(lesson.params, kGoodLesson);
  // The program's reader takes the same file as plain parameters.
  const TParamTexts texts = ParseParamFile(kGoodLesson, "good.txt");
  // Parameter texts are indexed by position, so elevation-deg lands at 0 and move-y at 4.
  EXPECT_EQ(texts[0], "30");
  EXPECT_EQ(texts[4], "100000");
}

TEST(LessonFile, RefusesAHeaderThatLeavesSomethingOutOrSaysItTwice) {
  struct TCase {
    const char* what;
    const char* text;
    const char* message;  // a part of the error's text
  };
  // Each error names the lesson and, where a line is blamed, its number counted from 1. For
  // example, a key's second use on the fourth line gives "lesson bad:4".
  const TCase cases[] = {
      {"no caption", "#\n# look for: q\n# answer: a\n# show: horizon\n", "lesson bad:1: no caption"},
      {"no answer", "# C.\n#\n# look for: q\n# show: horizon\n", "no \"answer: \""},
      {"no overlay", "# C.\n#\n# look for: q\n# answer: a\n", "no \"show: \""},
      {"a key twice", "# C.\n#\n# look for: q\n# look for: r\n# answer: a\n# show: horizon\n",
       "lesson bad:4: \"look for\" is given twice"},
      {"an unknown key", "# C.\n#\n# look at: q\n# answer: a\n# show: horizon\n", "lesson bad:3: expected"},
      {"a bad overlay", "# C.\n#\n# look for: q\n# answer: a\n# show: horizon,clouds\n", "'clouds' is not one of"},
      {"an indented line under no key", "# C.\n#\n#   more\n# look for: q\n# answer: a\n# show: horizon\n",
       "lesson bad:3: an indented line"},
      {"an indented line of blanks alone", "# C.\n#\n# look for: q\n#   \n# answer: a\n# show: horizon\n",
       "lesson bad:4: an indented line holds no text"},
      {"no blank after #", "# C.\n#\n#look for: q\n# answer: a\n# show: horizon\n", "lesson bad:3: a header line"},
      {"a bad parameter", "# C.\n#\n# look for: q\n# answer: a\n# show: horizon\nheight = 3\n", "height"},
  };
  // A case passes only by throwing an EParamsError whose message contains the expected part.
  // Returning normally is reported as a failure, and any other exception escapes the test.
  for (const TCase& c : cases) {
    try {
      ReadLessonFile("bad", c.text);
      ADD_FAILURE() << c.what << ": taken";
    } catch (const EParamsError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace pexolar
