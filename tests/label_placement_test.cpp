// Where the overlay's labels go: apart, inside the picture, near what they
// name and clear of the dots where there is room, on every lesson; and how
// wide the placement takes a text to be.

#include "render/label_placement.h"

#include <gtest/gtest.h>

#include "export/params/lessons.h"
#include "label_layout_check.h"
#include "render/fast_pass.h"
#include "render/label_text.h"
#include "render/picture_session.h"

namespace pexolar {
namespace {

using testing_support::CheckedLabelsOf;
using testing_support::LabelLayoutFaults;

void DrawLesson(TPictureSession& session, const TParamTexts& texts, const TPictureLayout& layout = {}) {
  session.Draw(texts, layout,
               [&](TCanvas& canvas, const TReadDrawParams& read) { RunFastDrawingPass(canvas, read, nullptr, layout); });
}

TEST(LabelText, AddsTheFacesAdvancesAtTheSize) {
  // "ii" is 2 x 569 units, at 2048 units per em.
  EXPECT_DOUBLE_EQ(LabelTextWidth("ii", 2048), 1138);
  EXPECT_DOUBLE_EQ(LabelTextWidth("horizon", 12), (1298 + 1253 + 842 + 569 + 1075 + 1253 + 1298) * 12 / 2048.0);
  EXPECT_DOUBLE_EQ(LabelTextWidth("", 12), 0);
  // A character beyond ASCII counts once, an em wide, however many bytes it takes.
  EXPECT_DOUBLE_EQ(LabelTextWidth("\u00B0", 10), 10);
  EXPECT_DOUBLE_EQ(LabelTextWidth("\u4E00", 10), 10);
}

struct TPartsCase {
  const char* what;
  unsigned parts;
};
const TPartsCase kLabelledParts[] = {
    {"all", OverlayAll},
    {"vanishing points", OverlayVanishingPoints | OverlayLabels},
    {"horizon", OverlayHorizon | OverlayLabels},
    {"lines", OverlayLines | OverlayLabels},
};

TEST(LabelPlacement, KeepsEveryLessonsLabelsApartInsideAndNearTheirPlaces) {
  for (const TLesson& lesson : Lessons())
    for (const TProjection projection : {TProjection::Equidistant, TProjection::Stereographic}) {
      TPictureSession session;
      TPictureLayout layout;
      layout.projection = projection;
      DrawLesson(session, *LessonTexts(lesson.name), layout);
      for (const TPartsCase& c : kLabelledParts) {
        const std::optional<TPictureOverlay> overlay = session.Overlay(c.parts);
        ASSERT_TRUE(overlay);
        const double size = DefaultLabelSize(layout);
        EXPECT_EQ(LabelLayoutFaults(CheckedLabelsOf(*overlay), layout.size, LabelReach(size)), "")
            << lesson.name << ", " << c.what << ", projection " << static_cast<int>(projection);
        for (const TOverlayLabel& label : overlay->labels) EXPECT_EQ(label.size, size);
      }
    }
}

TEST(LabelPlacement, EveryLabelOfAPartIsPlacedAndLeadersJoinMovedOnesToTheirMarks) {
  // Four families, each meeting at both ends: nine labels in all.
  TParamTexts texts = *LessonTexts("slanted-lines");
  TPictureSession session;
  DrawLesson(session, texts);
  const std::optional<TPictureOverlay> overlay = session.Overlay(OverlayAll);
  ASSERT_TRUE(overlay);
  size_t marks = overlay->marks.size();
  EXPECT_EQ(overlay->labels.size(), marks + 1) << "one a mark and the horizon's";
  for (const TOverlayStroke& stroke : overlay->strokes) {
    if (!stroke.leader) continue;
    ASSERT_EQ(stroke.curve.size(), 1u);
    ASSERT_EQ(stroke.curve[0].size(), 2u);
    // A leader starts at a ring and ends on its label's box.
    const TPicturePoint from = stroke.curve[0][0], to = stroke.curve[0][1];
    bool atRing = false, atLabel = false;
    for (const TOverlayMark& mark : overlay->marks)
      atRing = atRing || (mark.colour == stroke.colour && std::hypot(from.x - mark.at.x, from.y - mark.at.y) < kMarkRadius + 1.5);
    for (const TOverlayLabel& label : overlay->labels)
      atLabel = atLabel || (label.colour == stroke.colour && testing_support::DistanceToLabel(to, LabelBox(label)) < 1e-9);
    EXPECT_TRUE(atRing && atLabel);
  }
}

TEST(LabelPlacement, MovesOffDotsWhereThereIsRoomAndScalesWithThePicture) {
  // A mark in a white picture whose right half is black: the label goes left.
  TCanvas picture;
  for (int y = 0; y < 500; ++y)
    for (int x = 250; x < 500; ++x) picture.SetPixel(x, y, clBlack);
  TPictureOverlay drawn;
  drawn.marks.push_back({clRed, {250, 250}});
  const TLabelRequest request{clRed, "lines meet here", {{250, 250}}, true};
  const TPlacedLabels placed = PlaceLabels({request}, drawn, &picture, TPictureLayout{}, 12);
  ASSERT_EQ(placed.labels.size(), 1u);
  EXPECT_LE(LabelBox(placed.labels[0]).right, 250);
  EXPECT_TRUE(placed.leaders.empty()) << "right beside its mark";
  // Without the picture it may sit on either side; at twice the size, twice as large.
  TPictureLayout large;
  large.size = 1000;
  EXPECT_EQ(DefaultLabelSize(large), 24);
  EXPECT_EQ(DefaultLabelSize(TPictureLayout{}), 12);
}

TEST(LabelPlacement, CrowdedMarksGetLabelsThatNeverMeet) {
  // Six marks a few pixels apart near a corner: the labels fan out, with leaders.
  TPictureOverlay drawn;
  std::vector<TLabelRequest> requests;
  for (int i = 0; i < 6; ++i) {
    const TPicturePoint at{20.0 + 6 * i, 20.0 + 4 * i};
    drawn.marks.push_back({clBlack, at});
    requests.push_back({clBlack, "lines of the second slanted family meet here (one line in 7 drawn)", {at}, true});
  }
  const TPlacedLabels placed = PlaceLabels(requests, drawn, nullptr, TPictureLayout{}, 12);
  ASSERT_EQ(placed.labels.size(), requests.size());
  TPictureOverlay overlay;
  overlay.labels = placed.labels;
  EXPECT_EQ(LabelLayoutFaults(CheckedLabelsOf(overlay), 500, LabelReach(12)), "");
  EXPECT_FALSE(placed.leaders.empty());
}

TEST(LabelPlacement, ATwoLineLabelsBoxHoldsBothLines) {
  TOverlayLabel label{clBlack, {10, 30}, "lines meet here (one line in 7 drawn)", 12, 16, {}};
  const std::vector<TLabelLine> lines = LabelLines(label);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "lines meet here");
  EXPECT_EQ(lines[1].text, "(one line in 7 drawn)");
  EXPECT_DOUBLE_EQ(lines[1].baseline.y, 30 + kLabelLineSpacing * 12);
  const TLabelBox box = LabelBox(label);
  EXPECT_DOUBLE_EQ(box.right - box.left, LabelTextWidth("(one line in 7 drawn)", 12));
  EXPECT_DOUBLE_EQ(box.top, 30 - kLabelAscent * 12);
  EXPECT_DOUBLE_EQ(box.bottom, lines[1].baseline.y + kLabelDescent * 12);
}

}  // namespace
}  // namespace pexolar
