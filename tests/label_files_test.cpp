// The overlay's labels in files: an SVG writes each line where the
// placement put it, in the size it measured, so that the boxes read back
// keep apart and inside; cairo draws every label's pixels inside its box,
// the placement's widths being those of the face cairo draws.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "export/formats/raster_labels.h"
#include "export/formats/svg_file.h"
#include "export/params/lessons.h"
#include "label_layout_check.h"
#include "render/fast_pass.h"
#include "render/label_text.h"
#include "render/picture_session.h"

namespace pexolar {
namespace {

using testing_support::TCheckedLabel;

TPictureSession DrawnLesson(const TLesson& lesson) {
  TPictureSession session;
  session.Draw(*LessonTexts(lesson.name), {},
               [](TCanvas& canvas, const TReadDrawParams& read) { RunFastDrawingPass(canvas, read, nullptr, {}); });
  return session;
}

// The text elements of an SVG: where each begins and what it says.
struct TSvgText {
  double x, y, size;
  std::string family, text;
};
std::vector<TSvgText> TextsOf(const std::string& svg) {
  static const std::regex element(
      R"re(<text x="([^"]+)" y="([^"]+)" stroke="none" fill="#[0-9a-f]{6}" font-family="([^"]+)" font-size="([^"]+)">([^<]*)</text>)re");
  std::vector<TSvgText> texts;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
    texts.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[4]), (*it)[3], (*it)[5]});
  return texts;
}

TEST(LabelFiles, AnSvgsTextElementsAreThePlacedLinesAndKeepApart) {
  for (const TLesson& lesson : Lessons()) {
    const TPictureSession session = DrawnLesson(lesson);
    const std::optional<TPictureOverlay> overlay = session.Overlay(OverlayAll);
    ASSERT_TRUE(overlay);
    TPictureInfo info;
    info.texts = session.Texts();
    info.overlay = &*overlay;
    const std::vector<uint8_t> bytes = EncodeSvg(session.Canvas(), info);
    const std::vector<TSvgText> texts = TextsOf(std::string(bytes.begin(), bytes.end()));
    std::vector<TLabelLine> placed;
    for (const TOverlayLabel& label : overlay->labels)
      for (const TLabelLine& line : LabelLines(label)) placed.push_back(line);
    ASSERT_EQ(texts.size(), placed.size()) << lesson.name;
    std::vector<TCheckedLabel> boxes;
    for (size_t i = 0; i < texts.size(); ++i) {
      const TSvgText& t = texts[i];
      EXPECT_EQ(t.text, placed[i].text) << lesson.name;
      EXPECT_NEAR(t.x, placed[i].baseline.x, 1e-9);
      EXPECT_NEAR(t.y, placed[i].baseline.y, 1e-9);
      EXPECT_EQ(t.family, kLabelFontFamily);
      EXPECT_EQ(t.size, 12);
      boxes.push_back({t.text, {t.x, t.y - kLabelAscent * t.size, t.x + LabelTextWidth(t.text, t.size),
                                t.y + kLabelDescent * t.size}, std::nullopt});
    }
    EXPECT_EQ(testing_support::LabelLayoutFaults(boxes, 500, 0), "") << lesson.name;
  }
}

TEST(LabelFiles, CairoDrawsEveryLabelInsideItsBox) {
  for (const TLesson& lesson : Lessons()) {
    const TPictureSession session = DrawnLesson(lesson);
    const std::optional<TPictureOverlay> overlay = session.Overlay(OverlayVanishingPoints | OverlayHorizon | OverlayLabels);
    ASSERT_TRUE(overlay);
    ASSERT_FALSE(overlay->labels.empty()) << lesson.name;
    for (const bool antialias : {true, false}) {
      TCanvas labels;  // white: only the labels' pixels change
      DrawOverlayLabels(labels, *overlay, antialias);
      int inked = 0, outside = 0;
      for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x) {
          if (labels.Pixel(x, y) == clWhite) continue;
          ++inked;
          bool inBox = false;
          // A smoothed edge may touch the pixel beyond its box.
          for (const TOverlayLabel& label : overlay->labels) {
            const TLabelBox b = LabelBox(label);
            inBox = inBox || (x + 1 > b.left - 1 && x < b.right + 1 && y + 1 > b.top - 1 && y < b.bottom + 1);
          }
          outside += !inBox;
        }
      EXPECT_GT(inked, 200) << lesson.name;
      EXPECT_EQ(outside, 0) << lesson.name << (antialias ? ", smoothed" : "");
    }
  }
}

}  // namespace
}  // namespace pexolar
