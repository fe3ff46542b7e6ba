// The picture session: how a pass ended, the field at fault as data, the
// words and counts, the readout and the ghost, for the parameter sets where
// the front ends used to disagree.

#include "render/picture_session.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "export/params/param_file.h"
#include "render/fast_pass.h"
#include "render/ghost.h"
#include "render/pass_control.h"

namespace pexolar {
namespace {

TParamTexts With(std::initializer_list<std::pair<const char*, const char*>> changes) {
  TParamTexts texts = DefaultParamTexts();
  for (const auto& [option, text] : changes) texts[*ParamIndexOf(option)] = text;
  return texts;
}

TPassEnd DrawFast(TPictureSession& session, const TParamTexts& texts, const TPictureLayout& layout = {}) {
  return session.Draw(texts, layout, [&](TCanvas& canvas, const TReadDrawParams& read) {
    RunFastDrawingPass(canvas, read, nullptr, layout);
  });
}

struct TFaultCase {
  const char* name;
  TParamTexts texts;
  const char* field;       // option name of the field at fault, or nullptr
  const char* message;     // the error box's text
  const char* ruleStarts;  // the rule's first words
};

TEST(PictureSessionTest, AFailedPassNamesItsFieldAndRuleAsData) {
  const TFaultCase cases[] = {
      {"zero slope denominator", With({{"slant1-number", "2"}, {"slant1-slope-den", "0"}}), "slant1-slope-den",
       "0 による浮動小数点数除算.", "The slope's denominator"},
      {"second family's zero over zero", With({{"slant2-number", "1"}, {"slant2-slope-num", "0"}, {"slant2-slope-den", "0"}}),
       "slant2-slope-den", "不正な浮動小数点数演算命令.", "The slope's denominator"},
      {"a word for a number", With({{"move-y", "many"}}), "move-y", "'many' は数値ではありません.", "Not a whole number"},
      {"the first of two bad fields", With({{"x-number", "?"}, {"move-y", "many"}}), "x-number",
       "'?' は数値ではありません.", "Not a whole number"},
  };
  for (const TFaultCase& c : cases) {
    TPictureSession session;
    EXPECT_EQ(DrawFast(session, c.texts), TPassEnd::Failed) << c.name;
    ASSERT_TRUE(session.Fault()) << c.name;
    ASSERT_TRUE(session.Fault()->field) << c.name;
    EXPECT_STREQ(session.Fault()->field->optionName, c.field) << c.name;
    EXPECT_EQ(session.Fault()->message, c.message) << c.name;
    EXPECT_EQ(session.Fault()->rule.rfind(c.ruleStarts, 0), 0u) << c.name << ": " << session.Fault()->rule;
    EXPECT_NE(session.Description().find("The pass stopped with the error: " + std::string(c.message)), std::string::npos)
        << c.name;
    EXPECT_THROW(session.RethrowError(), EPexolarError) << c.name;
  }
}

TEST(PictureSessionTest, APassThatEndsWellOrIsCancelledHasNoFault) {
  TPictureSession session;
  EXPECT_EQ(DrawFast(session, With({{"elevation-deg", "30"}})), TPassEnd::Done);
  EXPECT_FALSE(session.Fault());
  EXPECT_NO_THROW(session.RethrowError());
  EXPECT_EQ(session.Description().find("stopped"), std::string::npos);

  EXPECT_EQ(session.Draw(DefaultParamTexts(), {}, [](TCanvas&, const TReadDrawParams&) { throw EPassCancelled(); }),
            TPassEnd::Cancelled);
  EXPECT_FALSE(session.Fault());
  EXPECT_NE(session.Description().find("The pass was cancelled"), std::string::npos);
}

TEST(PictureSessionTest, CountsAndWordsAreExactBeyondSixtyFourBits) {
  TPictureSession session;
  session.BeginPass(With({{"x-number", "2147483647"}, {"y-number", "2147483647"}, {"move-x", "2147483647"},
                          {"move-y", "2147483647"}}));
  // 2 (2^32 - 1)^2: a long double (64-bit significand) cannot hold it.
  EXPECT_EQ(CountDigits(session.Counts().samples), "36893488130239234050");
  EXPECT_NE(session.Description().find(" 36893488130239234050 samples in all."), std::string::npos)
      << session.Description();
}

TEST(PictureSessionTest, TheReadoutReadsThePictureTheSessionDrew) {
  TPictureSession session;
  DrawFast(session, With({{"elevation-deg", "30"}}));
  EXPECT_EQ(session.ShadeAt(250, 250), TPixelShade::Red) << "the fixation mark";
  EXPECT_EQ(session.ShadeAt(0, 0), TPixelShade::White);
  EXPECT_EQ(session.ShadeAt(-1, 600), TPixelShade::White) << "outside the picture";
  EXPECT_NE(session.ReadoutAt(250, 250).find("0"), std::string::npos);
  // A field that is no number: the direction only, as the readout gives it without a pass.
  DrawFast(session, With({{"move-y", "many"}}));
  EXPECT_EQ(session.Readout(), nullptr);
  EXPECT_EQ(session.Geometry(), nullptr);
  EXPECT_FALSE(session.Overlay(OverlayAll));
  EXPECT_EQ(session.ReadoutAt(250, 250), ReadoutText(nullptr, 250, 250, session.ShadeAt(250, 250)));
}

// Whether two overlays draw the same pixels and say the same words.
bool DrawSame(const TPictureOverlay& a, const TPictureOverlay& b) {
  TCanvas drawnA(500, 500), drawnB(500, 500);
  DrawPictureOverlay(drawnA, a);
  DrawPictureOverlay(drawnB, b);
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x)
      if (!(drawnA.Pixel(x, y) == drawnB.Pixel(x, y))) return false;
  auto words = [](const TPictureOverlay& o) {
    std::string all;
    for (const TOverlayLabel& label : o.labels) all += label.text + "\n";
    return all;
  };
  return words(a) == words(b);
}

// Stepping the scroll bar back to a view drawn a moment ago traces nothing
// again; an overlay is never one of another view or of other parts.
TEST(PictureSessionTest, OverlaysOfRecentViewsAreKeptAndNeverMixedUp) {
  TPictureSession session;
  auto overlayAt = [&](int elevation, unsigned parts, const TPictureLayout& layout = {}) {
    DrawFast(session, With({{"elevation-deg", std::to_string(elevation).c_str()}}), layout);
    return session.SharedOverlay(parts);
  };
  const auto first = overlayAt(30, OverlayAll);
  ASSERT_TRUE(first);
  EXPECT_TRUE(DrawSame(*first, BuildPictureOverlay(*session.Geometry(), OverlayAll)));
  const auto other = overlayAt(45, OverlayAll);
  EXPECT_NE(other, first);
  EXPECT_EQ(overlayAt(30, OverlayAll), first) << "back one step: the same overlay";
  EXPECT_NE(overlayAt(30, OverlayHorizon), first) << "other parts";
  EXPECT_NE(overlayAt(30, OverlayAll, TPictureLayout{.size = 250}), first) << "another layout";
  // Many views later the first has gone, and is traced again, the same.
  for (int elevation = 1; elevation <= 9; ++elevation) overlayAt(elevation, OverlayAll);
  const auto again = overlayAt(30, OverlayAll);
  EXPECT_NE(again, first);
  EXPECT_TRUE(DrawSame(*again, *first));
}

TEST(PictureSessionTest, TheGhostLiesUnderTheNextPictureUntilDropped) {
  TPictureSession session;
  DrawFast(session, With({{"elevation-deg", "0"}}));
  const TCanvas first = session.Canvas();
  session.KeepGhost();
  DrawFast(session, With({{"elevation-deg", "60"}}));
  const TCanvas shown = session.Shown();
  int ghostPixels = 0;
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x) {
      if (session.Canvas().Pixel(x, y) != clWhite) EXPECT_EQ(shown.Pixel(x, y), session.Canvas().Pixel(x, y));
      else if (first.Pixel(x, y) != clWhite) ghostPixels += shown.Pixel(x, y) == kGhostColour;
    }
  EXPECT_GT(ghostPixels, 100);
  session.DropGhost();
  EXPECT_EQ(session.Shown().Rgb(), session.Canvas().Rgb());
}

}  // namespace
}  // namespace pexolar
