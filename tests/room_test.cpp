// A room's faces beside the floor: the pass on every core against the plain
// walk, a ceiling against the floor behind the eye it is, the vanishing
// points the faces share, the readout and the files.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "export/params/lessons.h"
#include "export/params/param_file.h"
#include "picture_support.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"
#include "render/pass_control.h"
#include "render/picture_overlay.h"
#include "render/picture_session.h"
#include "render/room_geometry.h"
#include "render/room_pass.h"

namespace pexolar {
namespace {

using testing_support::PictureHash;

// The floor with no line: only the faces beside it draw.
TDrawParams NoFloorLines(int32_t elevationDeg, int32_t distance) {
  TDrawParams p = ConvertParamTexts(DefaultParamTexts());
  p.ElevationDeg = elevationDeg, p.PlaneDistance = distance;
  p.XNumber = 0, p.YNumber = 0, p.Slant1Number = 0, p.Slant2Number = 0;
  return p;
}

TCanvas PlainPicture(const TDrawParams& p, const TPictureLayout& layout) {
  TCanvas canvas(layout.size, layout.size);
  RunDrawingPass(canvas, [&] { return p; }, layout);
  return canvas;
}

TCanvas FastPicture(const TDrawParams& p, const TPictureLayout& layout) {
  TCanvas canvas(layout.size, layout.size);
  RunFastDrawingPass(canvas, [&] { return p; }, nullptr, layout);
  return canvas;
}

TFaceLines RandomFace(std::mt19937& random) {
  static const int32_t distances[] = {50, 20, 1, 0, -30, 400, 7};
  static const int32_t intervals[] = {10, 1, 7, -5, 0, 100};
  static const int32_t numbers[] = {0, 1, 3, 10, 40};
  static const int32_t moves[] = {0, 5, 30, 100, 600, -1};
  auto pick = [&](const auto& values) { return values[random() % std::size(values)]; };
  return {pick(distances), pick(intervals), pick(numbers), pick(moves), pick(intervals), pick(numbers), pick(moves)};
}

TEST(RoomPass, EveryCoreDrawsThePlainWalkDotForDot) {
  std::mt19937 random(20261218);
  for (int round = 0; round < 40; ++round) {
    TPictureLayout layout;
    static const int sizes[] = {500, 500, 333, 1000};
    layout.size = sizes[round % 4];
    if (round % 5 == 4) layout.projection = TProjection::Stereographic;
    layout.turn = {static_cast<int32_t>(random() % 3 == 0 ? 0 : random() % 360) - 180,
                   static_cast<int32_t>(random() % 2 == 0 ? 0 : random() % 90)};
    for (auto& face : layout.walls.faces)
      if (random() % 3 != 0) face = RandomFace(random);
    static const int32_t elevations[] = {0, 30, 45, 90, 120, 180, -60};
    TDrawParams p = ConvertParamTexts(DefaultParamTexts());
    p.ElevationDeg = elevations[random() % std::size(elevations)];
    p.PlaneDistance = round % 2 ? 50 : -20;
    SCOPED_TRACE(::testing::Message() << "round " << round);
    EXPECT_EQ(PictureHash(FastPicture(p, layout)), PictureHash(PlainPicture(p, layout)));
  }
}

TEST(RoomPass, WithoutFacesThePictureIsThePlanesAlone) {
  TDrawParams p = ConvertParamTexts(DefaultParamTexts());
  p.ElevationDeg = 30;
  TPictureLayout withFace;
  withFace.walls.Of(TRoomFace::FrontWall) = TFaceLines{};
  EXPECT_NE(PictureHash(FastPicture(p, withFace)), PictureHash(FastPicture(p, {})));
  // A face with no line adds nothing.
  withFace.walls.Of(TRoomFace::FrontWall) = TFaceLines{.xNumber = 0, .yNumber = 0};
  EXPECT_EQ(PictureHash(FastPicture(p, withFace)), PictureHash(FastPicture(p, {})));
}

// A ceiling at distance d is the plane at -d, behind the eye, with its lines
// in the same order: seen by a turned gaze the two take the same steps.
TEST(RoomPass, ACeilingIsTheFloorBehindTheEye) {
  for (const TGazeTurn turn : {TGazeTurn{30, 0}, TGazeTurn{-135, 20}, TGazeTurn{90, 90}})
    for (int32_t elevation : {0, 45, 90, 150}) {
      const TFaceLines ceiling{40, 10, 10, 100, 7, 6, 300};
      TPictureLayout room;
      room.turn = turn;
      room.walls.Of(TRoomFace::Ceiling) = ceiling;
      TDrawParams floor = NoFloorLines(elevation, 50);
      TDrawParams behind = floor;
      behind.PlaneDistance = -ceiling.distance;
      behind.XInterval = ceiling.xInterval, behind.XNumber = ceiling.xNumber, behind.MoveY = ceiling.moveY;
      behind.YInterval = ceiling.yInterval, behind.YNumber = ceiling.yNumber, behind.MoveX = ceiling.moveX;
      TPictureLayout plane;
      plane.turn = turn;
      SCOPED_TRACE(::testing::Message() << "yaw " << turn.yawDeg << ", roll " << turn.rollDeg << ", elevation " << elevation);
      EXPECT_EQ(PictureHash(FastPicture(floor, room)), PictureHash(FastPicture(behind, plane)));
    }
}

TEST(RoomPass, ACancelledPassKeepsTheFacesDotsFoundAndNoMark) {
  TPictureLayout layout;
  layout.walls.Of(TRoomFace::LeftWall) = TFaceLines{20, 1, 3000, 3000, 1, 3000, 3000};
  TPassControl control;
  control.cancelRequested = true;
  TCanvas canvas;
  EXPECT_THROW(DrawRoomWalls(canvas, 90, layout, &control.cancelRequested), EPassCancelled);
  TDrawParams p = NoFloorLines(90, 50);
  EXPECT_THROW(RunFastDrawingPass(canvas, [&] { return p; }, &control, layout), EPassCancelled);
  EXPECT_NE(canvas.Pixel(250, 250), clRed);
}

// The room's lines that run one way meet at one point, whichever face they
// lie on: the floor's own vanishing point, and each face's line image ends there.
TEST(RoomGeometry, TheFacesLinesMeetAtTheRoomsSharedVanishingPoints) {
  for (const char* preset : {"corridor", "room", "six-point-grid", "five-point-grid", "street"}) {
    SCOPED_TRACE(preset);
    const TParamFile file = *LessonFile(preset);
    TPictureLayout layout;
    layout.turn = file.turn;
    layout.walls = file.walls;
    const TDrawParams p = ConvertParamTexts(file.texts);
    const TPlaneGeometry geometry(p, layout);
    ASSERT_NE(geometry.Room(), nullptr);
    const auto& axes = geometry.Room()->AxisPoints();
    const auto near = [](const std::optional<TVanishingPoint>& a, const std::optional<TVanishingPoint>& b) {
      return a && b && std::hypot(a->place.x - b->place.x, a->place.y - b->place.y) <= 1e-9;
    };
    const TFamilyGeometry& along = geometry.Families()[static_cast<size_t>(TFamilyId::YParallel)];
    const TFamilyGeometry& across = geometry.Families()[static_cast<size_t>(TFamilyId::XParallel)];
    if (along.toward && axes[0].place) {
      EXPECT_TRUE(near(along.toward, axes[0].place)) << "ahead";
    }
    if (across.toward && axes[2].place) {
      EXPECT_TRUE(near(across.toward, axes[2].place)) << "right";
    }
    // Each face's whole lines end at the vanishing points of their direction.
    for (TRoomFace face : kWallFaces)
      for (int family = 0; family < 2; ++family) {
        if (geometry.Room()->LineCount(face, family) == 0) continue;
        const TPictureCurve curve = geometry.Room()->LineImage(face, family, 0, TLineStretch::Whole);
        ASSERT_FALSE(curve.empty());
        int meets = 0;
        for (const TRoomAxisPoint& axis : axes) {
          if (!axis.place || std::find(axis.faces.begin(), axis.faces.end(), face) == axis.faces.end()) continue;
          for (const TPolyline& piece : curve)
            for (const TPicturePoint& end : {piece.front(), piece.back()})
              meets += std::hypot(end.x - axis.place->place.x, end.y - axis.place->place.y) <= 1e-6;
        }
        EXPECT_GE(meets, 1) << NamesOf(face).key << " family " << family;
      }
  }
}

TEST(RoomGeometry, TheSixPointsLieWhereTheirDirectionsAre) {
  // A level gaze straight ahead: ahead at the centre, right and left on the
  // 90-degree circle's horizontal, the zenith and nadir straight above and below.
  const TParamFile file = *LessonFile("five-point-grid");
  TPictureLayout layout;
  layout.walls = file.walls;
  const TPlaneGeometry geometry(ConvertParamTexts(file.texts), layout);
  const auto& axes = geometry.Room()->AxisPoints();
  const double r90 = 76 * kPiD / 2;
  struct Expected {
    size_t axis;
    double x, y;
  };
  for (const Expected& e : {Expected{0, 250, 250}, Expected{2, 250 + r90, 250}, Expected{3, 250 - r90, 250},
                            Expected{4, 250, 250 - r90}, Expected{5, 250, 250 + r90}}) {
    ASSERT_TRUE(axes[e.axis].place) << axes[e.axis].name;
    EXPECT_NEAR(axes[e.axis].place->place.x, e.x, 1e-9) << axes[e.axis].name;
    EXPECT_NEAR(axes[e.axis].place->place.y, e.y, 1e-9) << axes[e.axis].name;
  }
}

// A grid's labels are read against its lines: none may sit on one, neither
// on a face's line nor on the floor's.
TEST(RoomGeometry, TheRoomsLabelsKeepOffEveryLine) {
  for (const TLesson& lesson : Lessons()) {
    const TParamFile file = *LessonFile(lesson.name);
    if (file.walls.IsEmpty()) continue;
    SCOPED_TRACE(lesson.name);
    for (const int size : {500, 1400}) {
      TPictureLayout layout;
      layout.size = size;
      layout.turn = file.turn;
      layout.walls = file.walls;
      const TDrawParams p = ConvertParamTexts(file.texts);
      const TCanvas picture = FastPicture(p, layout);
      const TPlaneGeometry geometry(p, layout);
      const TPictureOverlay overlay =
          BuildPictureOverlay(geometry, OverlayHorizon | OverlayVanishingPoints | OverlayLabels, &picture);
      ASSERT_FALSE(overlay.labels.empty());
      std::vector<TPictureCurve> lines;
      for (const TFamilyGeometry& g : geometry.Families())
        for (int64_t line = -(g.lineCount - 1) / 2; g.lineCount > 0 && line <= (g.lineCount - 1) / 2; ++line)
          lines.push_back(geometry.LineImage(g.id, line, TLineStretch::Sampled));
      for (TRoomFace face : kWallFaces)
        for (int family = 0; family < 2; ++family)
          for (int64_t line = -(geometry.Room()->LineCount(face, family) - 1) / 2;
               line <= (geometry.Room()->LineCount(face, family) - 1) / 2; ++line)
            lines.push_back(geometry.Room()->LineImage(face, family, line, TLineStretch::Sampled));
      for (const TOverlayLabel& label : overlay.labels) {
        const TLabelBox box = LabelBox(label);
        int inside = 0;
        for (const TPictureCurve& curve : lines)
          for (const TPolyline& piece : curve)
            for (size_t i = 1; i < piece.size(); ++i)
              for (int k = 0; k <= 8; ++k) {
                const double t = k / 8.0;
                const double x = piece[i - 1].x + t * (piece[i].x - piece[i - 1].x);
                const double y = piece[i - 1].y + t * (piece[i].y - piece[i - 1].y);
                inside += x > box.left && x < box.right && y > box.top && y < box.bottom;
              }
        EXPECT_EQ(inside, 0) << lesson.name << " at " << size << ": \"" << label.text << "\" lies on a line";
      }
    }
  }
}

// Inside a closed box every point of a face is the first the eye sees in
// its direction: the inverse finds that face and that point again.
TEST(RoomReadout, ThePlaceOfAFacesPointSeesThatPointFirst) {
  for (const TGazeTurn turn : {TGazeTurn{20, 0}, TGazeTurn{-70, 35}, TGazeTurn{0, 0}})
    for (int32_t elevation : {90, 40, 150}) {
      const TParamFile box = *LessonFile("six-point-grid");
      TPictureLayout layout;
      layout.turn = turn;
      layout.walls = box.walls;
      TDrawParams p = ConvertParamTexts(box.texts);
      p.ElevationDeg = elevation;
      const TPlaneGeometry geometry(p, layout);
      const TProjectionConstants& k = geometry.Constants();
      const TTurnConstants t = RoomTurnConstants(layout);
      int checked = 0;
      for (TRoomFace face : {TRoomFace::Floor, TRoomFace::Ceiling, TRoomFace::LeftWall, TRoomFace::RightWall,
                             TRoomFace::FrontWall, TRoomFace::BackWall})
        for (int32_t a = -45; a <= 45; a += 15)
          for (int32_t b = -45; b <= 45; b += 15) {
            const TFrameVector v = FacePoint(face, 50, a, b);
            const std::optional<TPicturePoint> place = FramePlaceOf(k, t, v.x, v.y, v.z, layout);
            if (!place) continue;
            SCOPED_TRACE(::testing::Message() << NamesOf(face).key << " (" << a << ", " << b << ") yaw " << turn.yawDeg
                                              << " elevation " << elevation);
            const std::optional<TFaceSeen> seen = geometry.Room()->FaceSeenAt(*place);
            ASSERT_TRUE(seen.has_value());
            EXPECT_EQ(seen->face, face);
            EXPECT_NEAR(seen->a, a, 1e-6);
            EXPECT_NEAR(seen->b, b, 1e-6);
            ++checked;
          }
      EXPECT_GT(checked, 200);
    }
}

// The five-point grid seen in a field of 90 degrees has four of its points
// on the rim (one a rounding beyond it): all five are marked and lettered.
TEST(RoomGeometry, AHemispheresFivePointsAreAllNamedInANinetyDegreeField) {
  const TParamFile grid = *LessonFile("five-point-grid");
  TPictureLayout layout;
  layout.walls = grid.walls;
  layout.fieldDeg = 90;
  const TDrawParams p = ConvertParamTexts(grid.texts);
  const TCanvas picture = FastPicture(p, layout);
  const TPictureOverlay overlay =
      BuildPictureOverlay(TPlaneGeometry(p, layout), OverlayVanishingPoints | OverlayLabels, &picture);
  std::vector<std::string> names;
  for (const TOverlayLabel& label : overlay.labels) names.push_back(label.text);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ahead", "left", "nadir", "right", "zenith"}));
  EXPECT_EQ(overlay.marks.size(), 5u);
}

// The readout finds a face's dot on exactly the pixels the pass drew, also
// at elevations where the geometry takes the plane as square to the gaze.
TEST(RoomReadout, FindsAFacesDotWhereThePassDrewOne) {
  for (int32_t elevation : {180, 0, 360, 45}) {
    TPictureLayout layout;
    layout.walls = LessonFile("six-point-grid")->walls;
    for (auto& face : layout.walls.faces) face->xInterval = 1, face->yInterval = 1, face->xNumber = 50, face->yNumber = 50;
    const TDrawParams p = NoFloorLines(elevation, 50);
    const TFamilyDotMask drawn = WallDotMask(elevation, layout);
    const TPlaneGeometry geometry(p, layout);
    int differing = 0, dots = 0;
    for (int row = 0; row < 500; ++row)
      for (int column = 0; column < 500; ++column) {
        const bool found = geometry.Room()->FirstWallDotAt(column, row).has_value();
        dots += found;
        differing += found != (drawn.cells[static_cast<size_t>(row) * 500 + static_cast<size_t>(column)] != 0);
      }
    EXPECT_EQ(differing, 0) << "elevation " << elevation;
    EXPECT_GT(dots, 20000) << "elevation " << elevation;
  }
}

TEST(RoomReadout, NamesTheFaceLineAndPointOfAWallsDot) {
  TPictureSession session;
  TParamTexts texts = DefaultParamTexts();
  texts[1] = "20";
  texts[0] = "90";
  texts[3] = "0", texts[6] = "0";  // no floor lines
  TPictureLayout layout;
  layout.walls.Of(TRoomFace::LeftWall) = TFaceLines{20, 10, 2, 20, 10, 0, 0};
  session.Draw(texts, layout, [&](TCanvas& canvas, const TReadDrawParams& read) { RunFastDrawingPass(canvas, read, nullptr, layout); });
  // The left wall's point (10, 0) lies on the horizon, atan(20 / 10) from
  // the gaze to the left: its dot's centre is 84 pixels left of the centre.
  const int column = 250 - 84, row = 250;
  const std::string text = session.ReadoutAt(column, row);
  EXPECT_NE(text.find("dot drawn first by the left wall's upright lines,\nline 1: point (10, 0) of the left wall"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("sees the left wall first, at (10.21, -0.12) on it"), std::string::npos) << text;
  EXPECT_NE(session.ReadoutAt(column, row - 30).find("no dot"), std::string::npos);
  // The samples the pass visits: 5 upright lines of 41 points; the
  // description says where they are.
  EXPECT_EQ(session.Counts().samples, TSampleCount{5 * 41});
  EXPECT_NE(session.Description().find(" Beside the floor: the left wall at 20, 5 and 0 lines. 205 samples in all."),
            std::string::npos)
      << session.Description();
}

TEST(RoomFiles, FacesTravelThroughAParameterFileAndAreRefusedWhenBad) {
  TRoomWalls walls;
  walls.Of(TRoomFace::Ceiling) = TFaceLines{30, 5, 4, 300, 6, 2, 100};
  walls.Of(TRoomFace::BackWall) = TFaceLines{};
  const std::string text = WriteParamFile(DefaultParamTexts(), {10, 0}, walls);
  EXPECT_NE(text.find("\nceiling-distance = 30\n"), std::string::npos);
  EXPECT_NE(text.find("\nback-wall-move-x = 100\n"), std::string::npos);
  const std::optional<TParamFile> read = ReadParamFile(text, "room.txt");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->walls, walls);
  EXPECT_EQ(read->turn, (TGazeTurn{10, 0}));
  // The plane alone writes no face.
  EXPECT_EQ(WriteParamFile(DefaultParamTexts()).find("wall"), std::string::npos);
  // A face named by one number takes the defaults for the rest.
  EXPECT_EQ(ReadParamFile("left-wall-distance = 5\n", "f")->walls.Of(TRoomFace::LeftWall), (TFaceLines{.distance = 5}));

  struct Bad {
    const char* text;
    const char* message;
  };
  for (const Bad& bad : {Bad{"ceiling-distance = 3\nceiling-distance = 4\n", "f:2: \"ceiling-distance\" is given twice (first on line 1)"},
                         Bad{"left-wall-x-number = ten\n", "f:1: bad value of \"left-wall-x-number\": \"ten\" is not a whole number"},
                         Bad{"left-wall-height = 3\n", "f:1: unknown parameter \"left-wall-height\""},
                         Bad{"floor-distance = 3\n", "f:1: unknown parameter \"floor-distance\""}}) {
    try {
      ReadParamFile(bad.text, "f");
      ADD_FAILURE() << bad.text;
    } catch (const EParamsError& e) {
      EXPECT_EQ(std::string(e.what()), bad.message);
    }
  }
  // A value too long to read is refused as too long, a face's or the turn's
  // as a parameter's (not as an unknown name).
  for (const char* name : {"left-wall-distance", "yaw-deg", "elevation-deg"}) {
    try {
      ReadParamFile(std::string(name) + " =" + std::string(1200, '1') + "\n", "f");
      ADD_FAILURE() << name;
    } catch (const EParamsError& e) {
      EXPECT_EQ(std::string(e.what()), "f:1: the value of \"" + std::string(name) + "\" is too long (1200 bytes; at most 256)");
    }
  }
}

}  // namespace
}  // namespace pexolar
