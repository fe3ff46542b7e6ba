// The overlay: which parts a list names, what each part holds for the
// geometry, and the pixels it draws into a canvas.

#include "render/picture_overlay.h"

#include <gtest/gtest.h>

#include <string>

#include "param_changes.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;

struct TListCase {
  const char* list;
  std::optional<unsigned> parts;
};

TEST(PictureOverlayParts, ComeFromACommaSeparatedList) {
  const TListCase cases[] = {
      {"horizon", OverlayHorizon},
      {"vanishing-points,labels", OverlayVanishingPoints | OverlayLabels},
      {"lines,lines", OverlayLines},
      {"all", OverlayAll},
      {"horizon,all", OverlayAll},
      {"", std::nullopt},
      {"horizon,", std::nullopt},
      {"Horizon", std::nullopt},
      {"horizon, labels", std::nullopt},
  };
  for (const TListCase& c : cases) {
    std::string why;
    EXPECT_EQ(ParseOverlayParts(c.list, why), c.parts) << c.list;
    EXPECT_EQ(why.empty(), c.parts.has_value()) << c.list;
  }
}

TEST(PictureOverlay, HoldsOnlyThePartsAskedFor) {
  const TPlaneGeometry geometry(DefaultsWith({{&TDrawParams::ElevationDeg, 30}}));
  EXPECT_TRUE(BuildPictureOverlay(geometry, OverlayNone).strokes.empty());
  const TPictureOverlay horizon = BuildPictureOverlay(geometry, OverlayHorizon);
  ASSERT_EQ(horizon.strokes.size(), 1u);
  EXPECT_EQ(horizon.strokes[0].colour, kHorizonColour);
  EXPECT_TRUE(horizon.marks.empty() && horizon.labels.empty());
  // Two families, each meeting at both ends inside the picture.
  const TPictureOverlay points = BuildPictureOverlay(geometry, OverlayVanishingPoints | OverlayLabels);
  ASSERT_EQ(points.marks.size(), 4u);
  EXPECT_EQ(points.marks[0].colour, FamilyColour(TFamilyId::YParallel));
  EXPECT_NEAR(points.marks[0].at.y, geometry.Families()[0].toward->place.y, 1e-12);
  ASSERT_EQ(points.labels.size(), 4u);
  EXPECT_EQ(points.labels[0].text, "lines parallel to the y axis meet here");
  EXPECT_EQ(points.labels[1].text, "where they come from");
  EXPECT_EQ(points.labels[2].text, "lines parallel to the x axis meet here");
}

TEST(PictureOverlay, DrawsAReadableSubsetOfALargeFamilyAndSaysSo) {
  // 2 x 100 + 1 lines: every 10th is drawn, the centre line among them.
  const TPlaneGeometry geometry(DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XNumber, 100}}));
  const TPictureOverlay overlay = BuildPictureOverlay(geometry, OverlayAll);
  size_t yLines = 0;
  for (const TOverlayStroke& s : overlay.strokes) yLines += s.colour == FamilyColour(TFamilyId::YParallel) && !s.leader;
  EXPECT_EQ(yLines, 21u);
  EXPECT_EQ(overlay.labels[0].text, "lines parallel to the y axis meet here (one line in 10 drawn)");
  // Without the vanishing points' labels the middle line carries the note, inside the picture.
  const TPictureOverlay lines = BuildPictureOverlay(geometry, OverlayLines | OverlayLabels);
  ASSERT_EQ(lines.labels.size(), 1u);
  EXPECT_EQ(lines.labels[0].text, "lines parallel to the y axis (one line in 10 drawn)");
  EXPECT_EQ(lines.labels[0].colour, FamilyColour(TFamilyId::YParallel));
  EXPECT_TRUE(lines.labels[0].at.x >= 0 && lines.labels[0].at.x < 500 && lines.labels[0].at.y >= 0 && lines.labels[0].at.y < 500);
  // A family drawn whole needs no note.
  const TPictureOverlay few = BuildPictureOverlay(TPlaneGeometry(DefaultsWith({{&TDrawParams::ElevationDeg, 30}})),
                                                  OverlayLines | OverlayLabels);
  EXPECT_TRUE(few.labels.empty());
}

// The overlay takes the lines parallel to the y axis right of the centre as
// mirror images of those on the left; each must still be its own line's
// image, also where a turned gaze breaks the symmetry.
TEST(PictureOverlay, EveryWholeLineIsItsOwnLinesImage) {
  for (const TGazeTurn turn : {TGazeTurn{}, TGazeTurn{25, 0}, TGazeTurn{0, 40}})
    for (const int elevation : {0, 30, 90, 135, -60}) {
      TPictureLayout layout;
      layout.turn = turn;
      const TPlaneGeometry geometry(DefaultsWith({{&TDrawParams::ElevationDeg, elevation}, {&TDrawParams::PlaneDistance, 40}}),
                                    layout);
      const TPictureOverlay overlay = BuildPictureOverlay(geometry, OverlayLines);
      ASSERT_EQ(overlay.strokes.size(), 42u);
      for (size_t i = 0; i < overlay.strokes.size(); ++i) {
        const TFamilyId family = i < 21 ? TFamilyId::YParallel : TFamilyId::XParallel;
        const TPictureCurve traced = geometry.LineImage(family, static_cast<int64_t>(i % 21) - 10, TLineStretch::Whole);
        for (const TPolyline& piece : overlay.strokes[i].curve)
          for (const TPicturePoint& p : piece)
            ASSERT_LE(DistanceToCurve(traced, p), kCurveTolerance)
                << elevation << " yaw " << turn.yawDeg << " roll " << turn.rollDeg << " stroke " << i;
      }
    }
}

TEST(PictureOverlay, DrawsIntoTheCanvasInItsColoursAndLeavesPenAndBrush) {
  const TPlaneGeometry geometry(DefaultsWith({{&TDrawParams::ElevationDeg, 30}}));
  TCanvas canvas;
  canvas.SetPenColor(clRed);
  canvas.SetBrushColor(clRed);
  DrawPictureOverlay(canvas, BuildPictureOverlay(geometry, OverlayHorizon | OverlayVanishingPoints));
  EXPECT_EQ(canvas.PenColor(), clRed);
  EXPECT_EQ(canvas.BrushColor(), clRed);
  EXPECT_EQ(canvas.BrushStyle(), TBrushStyle::bsSolid);
  // The horizon passes the centre column at 60 degrees up; the ring of the
  // vanishing point there reaches 4 pixels to its left.
  EXPECT_EQ(canvas.Pixel(250, 170), kHorizonColour);
  EXPECT_EQ(canvas.Pixel(246, 170), FamilyColour(TFamilyId::YParallel));
  int coloured = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) coloured += !(canvas.Pixel(x, y) == clWhite);
  EXPECT_GT(coloured, 600);
}

}  // namespace
}  // namespace pexolar
