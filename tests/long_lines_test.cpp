// "Reach the vanishing points": the families that draw lines made long and
// put back, and whether the lines a set of texts draws reach their points.

#include "export/params/long_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "export/params/lessons.h"
#include "render/picture_overlay.h"
#include "render/plane_geometry.h"

namespace pexolar {
namespace {

constexpr size_t Index(int32_t TDrawParams::*member) {
  for (const TDrawParamField& field : kDrawParamFields)
    if (field.member == member) return ParamIndex(field);
  return kDrawParamCount;
}

constexpr size_t kMoveY = Index(&TDrawParams::MoveY), kMoveX = Index(&TDrawParams::MoveX),
             kSlant1Move = Index(&TDrawParams::Slant1MoveX), kSlant1Number = Index(&TDrawParams::Slant1Number),
             kYNumber = Index(&TDrawParams::YNumber), kXNumber = Index(&TDrawParams::XNumber);
static_assert(kMoveY < kDrawParamCount && kMoveX < kDrawParamCount && kSlant1Move < kDrawParamCount &&
              kSlant1Number < kDrawParamCount && kYNumber < kDrawParamCount && kXNumber < kDrawParamCount);

// (Through a string: GCC 12 warns falsely about assigning a literal here.)
void Set(TParamTexts& texts, size_t index, std::string text) { texts.at(index) = std::move(text); }

TEST(LongLines, LengthenTheFamiliesThatDrawLinesAndPutBackWhatTheyHeld) {
  TParamTexts texts = DefaultParamTexts();
  Set(texts, kMoveY, "250");
  EXPECT_FALSE(LinesReachVanishingPoints(texts));
  TShortLineTexts before;
  const TParamTexts long_ = LengthenLines(texts, before);
  EXPECT_EQ(long_[kMoveY], "100000");
  EXPECT_EQ(long_[kMoveX], "100000");
  EXPECT_EQ(long_[kSlant1Move], "1000");  // its family draws no line: left as it was
  EXPECT_TRUE(LinesReachVanishingPoints(long_));
  // Back: each as it was, and nothing else changed.
  EXPECT_EQ(ShortenLines(long_, before), texts);
  EXPECT_FALSE(before[0].has_value());
  // The choice goes one way or the other by whether the lines reach.
  EXPECT_EQ(SwitchLongLines(texts, before), long_);
  EXPECT_EQ(SwitchLongLines(long_, before), texts);
}

TEST(LongLines, ShortenWhatTheyDidNotLengthenToTheDefaultsAndLeaveLongerLinesAlone) {
  TParamTexts texts = DefaultParamTexts();
  Set(texts, kMoveY, "300000");  // longer already: kept
  Set(texts, kSlant1Number, "2");
  TShortLineTexts before;
  TParamTexts long_ = LengthenLines(texts, before);
  EXPECT_EQ(long_[kMoveY], "300000");
  EXPECT_EQ(long_[kSlant1Move], "100000");
  EXPECT_TRUE(LinesReachVanishingPoints(long_));
  Set(long_, kMoveX, "200000");  // typed over since: not what the choice wrote
  const TParamTexts shortened = ShortenLines(long_, before);
  EXPECT_EQ(shortened[kMoveY], "100");
  EXPECT_EQ(shortened[kMoveX], "100");
  EXPECT_EQ(shortened[kSlant1Move], "1000");
  EXPECT_FALSE(LinesReachVanishingPoints(shortened));
}

TEST(LongLines, NoFamilyOrATextThatIsNoNumberReachesNothing) {
  TParamTexts texts = DefaultParamTexts();
  Set(texts, kXNumber, "0");
  Set(texts, kYNumber, "-3");
  TShortLineTexts before;
  EXPECT_FALSE(LinesReachVanishingPoints(LengthenLines(texts, before)));
  texts = DefaultParamTexts();
  Set(texts, kMoveX, "far");
  const TParamTexts long_ = LengthenLines(texts, before);
  EXPECT_EQ(long_[kMoveX], "100000");
  EXPECT_EQ(ShortenLines(long_, before)[kMoveX], "far");
}

// What the choice is for: the lines drawn end at their vanishing points
// (the whole-lines overlay always runs on to them), and the default ones
// stop short by more than a dot.
TEST(LongLines, TheWholeLinesEndAtTheirVanishingPoints) {
  TShortLineTexts before;
  for (const int elevation : {0, 30, 60}) {
    TParamTexts texts = DefaultParamTexts();
    texts[0] = std::to_string(elevation);
    Set(texts, kSlant1Number, "1");
    for (const bool long_ : {false, true}) {
      const TParamTexts drawn = long_ ? LengthenLines(texts, before) : texts;
      const TPlaneGeometry g(ConvertParamTexts(drawn));
      for (const TFamilyGeometry& f : g.Families()) {
        if (f.lineCount == 0) continue;
        const TPictureCurve line = g.LineImage(f.id, 0, TLineStretch::Sampled);
        double nearest = INFINITY;
        for (const TPolyline& piece : line)
          for (const TPicturePoint& p : piece)
            nearest = std::min(nearest, std::hypot(p.x - f.toward->place.x, p.y - f.toward->place.y));
        if (long_) EXPECT_LT(nearest, 1.0) << elevation << " " << static_cast<int>(f.id);
        else EXPECT_GT(nearest, 2.0) << elevation << " " << static_cast<int>(f.id);
      }
    }
  }
}

// A room's lines are its edges, of the room's size; the rails' sleepers are
// short, whichever way the head is turned.
TEST(LongLines, EveryLessonButTheRailwaysShortSleepersAndTheRoomsReachesItsPoints) {
  for (const TLesson& lesson : Lessons()) {
    const bool room = !LessonFile(lesson.name)->walls.IsEmpty();
    const bool sleepers = lesson.name == "railway" || lesson.name == "turning-your-head";
    EXPECT_EQ(LinesReachVanishingPoints(*LessonTexts(lesson.name)), !room && !sleepers) << lesson.name;
  }
}

}  // namespace
}  // namespace pexolar
