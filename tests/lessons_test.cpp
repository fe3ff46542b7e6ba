// Every lesson's caption and answer, checked claim by claim against the
// geometry of its parameters.

#include "export/params/lessons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "render/picture_overlay.h"
#include "render/plane_geometry.h"
#include "render/room_geometry.h"

namespace pexolar {
namespace {

// Looks the lesson up by name and builds the plane geometry from its parameter texts alone, with
// no turn or room. A missing lesson records a failure but still yields the default texts'
// geometry, so the calling test runs on instead of stopping.
TPlaneGeometry GeometryOf(const char* name) {
  const std::optional<TParamTexts> texts = LessonTexts(name);
  EXPECT_TRUE(texts.has_value()) << name;
  return TPlaneGeometry(ConvertParamTexts(texts.value_or(DefaultParamTexts())));
}

// Both helpers index the family list by the id's numeric value and dereference the toward or away
// point held there, as the tests below do for families whose points they expect.
const TVanishingPoint& Toward(const TPlaneGeometry& g, TFamilyId id) { return *g.Families()[static_cast<size_t>(id)].toward; }
const TVanishingPoint& Away(const TPlaneGeometry& g, TFamilyId id) { return *g.Families()[static_cast<size_t>(id)].away; }

// A vanishing point counts as on the horizon when its place lies within kCurveTolerance of the
// drawn horizon curve.
bool OnHorizon(const TPlaneGeometry& g, const TVanishingPoint& p) { return DistanceToCurve(g.Horizon(), p.place) <= kCurveTolerance; }

// Distance from (250, 250), the picture centre throughout these tests; the tiled floor's 90-degree
// points at (369, 250) and (131, 250) both lie 119 from it.
double Radius(TPicturePoint p) { return std::hypot(p.x - 250, p.y - 250); }

// Besides names and captions, every lesson must convert without throwing, turn on the
// vanishing-point overlay and report no change against its own texts.
TEST(Lessons, HaveDistinctNamesTwoOrThreeSentencesAndParametersThatDraw) {
  std::set<std::string> names;
  ASSERT_GE(Lessons().size(), 6u);
  ASSERT_LE(Lessons().size(), 16u);
  for (const TLesson& lesson : Lessons()) {
    EXPECT_TRUE(names.insert(lesson.name).second) << lesson.name;
    const std::string caption = lesson.caption;
    size_t sentences = 0;
    // Counts ". " pairs. The closing period has nothing after it and is not counted, hence the +1
    // below: "Rails meet. They meet far off." holds one pair and counts as two sentences.
    for (size_t i = 0; i + 1 < caption.size(); ++i) sentences += caption[i] == '.' && caption[i + 1] == ' ';
    EXPECT_TRUE(sentences + 1 == 2 || sentences + 1 == 3) << lesson.name;
    EXPECT_EQ(caption.back(), '.') << lesson.name;
    const std::optional<TParamTexts> texts = LessonTexts(lesson.name);
    ASSERT_TRUE(texts.has_value());
    EXPECT_NO_THROW(ConvertParamTexts(*texts)) << lesson.name;
    // Something to look for, and its answer, as sentences of their own.
    EXPECT_EQ(lesson.question.back(), '?') << lesson.name;
    EXPECT_EQ(lesson.answer.back(), '.') << lesson.name;
    EXPECT_TRUE(lesson.overlay & OverlayVanishingPoints) << lesson.name;
    // Compared with its own texts, a lesson reports nothing changed as the empty string.
    EXPECT_EQ(ChangedSinceLesson(lesson, *texts), "") << lesson.name;
  }
  // Unknown names give no texts and no lesson rather than a default.
  EXPECT_FALSE(LessonTexts("no-such-lesson").has_value());
  EXPECT_EQ(LessonNamed("no-such-lesson"), nullptr);
}

// A file added to lessons/ but not to the build's list would never reach the menu.
TEST(Lessons, AreTheFilesInTheLessonsFolderWithTheirLeadingCommentsAsCaptions) {
  // Counted so that the total can be set against the number of lessons at the end.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PEXOLAR_LESSONS_DIR)) {
    ++files;
    const std::string name = entry.path().stem().string();
    EXPECT_EQ(entry.path().extension(), ".txt") << name;
    // Binary mode keeps the bytes, line endings included, as they are, since the lesson's params
    // must equal the file text exactly.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const TLesson* lesson = nullptr;
    for (const TLesson& l : Lessons())
      if (name == l.name) lesson = &l;
    ASSERT_NE(lesson, nullptr) << name << " is not among the lessons";
    EXPECT_EQ(lesson->params, text.str()) << name;
    // The caption is the file's leading comment up to its first bare "#", its lines joined.
    std::string caption, line;
    // rfind("# ", 0) only tests whether the line starts with "# ", so the loop stops at the first
    // line that does not, such as a bare "#" or a parameter line. For example, "# Two rails."
    // followed by "# They meet." gives "Two rails. They meet.".
    for (std::istringstream lines(text.str()); std::getline(lines, line) && line.rfind("# ", 0) == 0;) {
      if (!caption.empty()) caption.push_back(' ');
      // Appends the line from its third character on, dropping the "# " mark.
      caption.append(line, 2);
    }
    EXPECT_EQ(lesson->caption, caption) << name;
  }
  // Every file matched a lesson above, so equal counts leave no lesson without a file.
  EXPECT_EQ(files, Lessons().size());
}

TEST(Lessons, ChangedSinceTheLessonNamesTheParametersThatDiffer) {
  const TLesson& railway = *LessonNamed("railway");
  TParamTexts texts = *LessonTexts("railway");
  // Field 0 is elevation-deg and field 17 is slant2-move-x, as the expected message names them.
  texts[0] = "30";
  texts[17] = "5";
  // Changed fields are named in field order, joined by ", " and closed with a period.
  EXPECT_EQ(ChangedSinceLesson(railway, texts), "Changed since the lesson: elevation-deg, slant2-move-x.");
  // Against the defaults more fields differ; only the first two names are checked, as a prefix of
  // the message.
  EXPECT_EQ(ChangedSinceLesson(railway, DefaultParamTexts()).rfind("Changed since the lesson: elevation-deg, plane-distance,", 0), 0u);
}

TEST(Lessons, RailwayRailsMeetTenDegreesAboveTheCentreOnTheHorizon) {
  const TPlaneGeometry g = GeometryOf("railway");
  const TVanishingPoint& rails = Toward(g, TFamilyId::YParallel);
  // The rails' point lies 10 degrees from the gaze, at azimuth 90, and on the horizon.
  EXPECT_NEAR(rails.angleDeg, 10, 1e-9);
  EXPECT_NEAR(rails.azimuthDeg, 90, 1e-9);
  EXPECT_TRUE(OnHorizon(g, rails));
  // Family 0 is the y-parallel one, the rails.
  EXPECT_EQ(g.Families()[0].lineCount, 3);  // two rails and the middle line
  // The sleepers (x-parallel lines 3 apart) come ever closer to it and to
  // each other as they run off: their middles' distances to the point
  // shrink, and so do the gaps between them.
  const TProjectionConstants& k = g.Constants();
  // Starting from infinity lets the first sleeper pass both comparisons.
  double lastDistance = INFINITY, lastGap = INFINITY;
  std::optional<TPicturePoint> last;
  for (int sleeper = 0; sleeper <= 200; ++sleeper) {
    // The middle of sleeper n is the plane point (0, 3n); sleepers 0 to 200 reach y = 600.
    const std::optional<TPicturePoint> middle = ExactPlaceOf(k, 0, 3.0L * sleeper, k.I);
    ASSERT_TRUE(middle.has_value());
    const double distance = std::hypot(middle->x - rails.place.x, middle->y - rails.place.y);
    EXPECT_LT(distance, lastDistance);
    // A gap needs two middles, so the gap check starts at the second sleeper.
    if (last) {
      const double gap = std::hypot(middle->x - last->x, middle->y - last->y);
      EXPECT_LT(gap, lastGap) << sleeper;
      lastGap = gap;
    }
    lastDistance = distance, last = middle;
  }
  // The x-parallel family draws 401 sleepers; the loop above walks only the 201 at y from 0 to
  // 600.
  EXPECT_EQ(g.Families()[1].lineCount, 401);
}

TEST(Lessons, TiledFloorMeetsWhereTheCaptionSays) {
  const TPlaneGeometry g = GeometryOf("tiled-floor");
  struct TPlace {
    const TVanishingPoint& p;
    double x, y, angle;
  };
  // The y-parallel lines meet 80 above the centre at 60 degrees and 159 below it at 120 degrees;
  // the x-parallel lines meet 119 to either side at 90 degrees.
  for (const TPlace& c : {TPlace{Toward(g, TFamilyId::YParallel), 250, 170, 60}, TPlace{Away(g, TFamilyId::YParallel), 250, 409, 120},
                          TPlace{Toward(g, TFamilyId::XParallel), 369, 250, 90}, TPlace{Away(g, TFamilyId::XParallel), 131, 250, 90}}) {
    // Places are compared after rounding to whole picture units.
    EXPECT_EQ(std::nearbyint(c.p.place.x), c.x);
    EXPECT_EQ(std::nearbyint(c.p.place.y), c.y);
    EXPECT_NEAR(c.p.angleDeg, c.angle, 1e-9);
  }
  // The answer: 90 degrees from the gaze at every elevation.
  TParamTexts texts = *LessonTexts("tiled-floor");
  // Only the elevation changes, and the x-parallel points stay 90 degrees from the gaze at every
  // elevation from 0 to 90.
  for (const int elevation : {0, 15, 45, 60, 75, 90}) {
    texts[0] = std::to_string(elevation);
    const TPlaneGeometry turned(ConvertParamTexts(texts));
    EXPECT_NEAR(Toward(turned, TFamilyId::XParallel).angleDeg, 90, 1e-9) << elevation;
    EXPECT_NEAR(Away(turned, TFamilyId::XParallel).angleDeg, 90, 1e-9) << elevation;
  }
}

TEST(Lessons, LyingOnTheFloorTheHorizonIsTheCentreRowAndTheLinesMeetAtTheCentre) {
  const TPlaneGeometry g = GeometryOf("lying-on-the-floor");
  // On the outer circle, RetinaScale·π from the centre, the horizon may run along the rim; every
  // other horizon point must lie on the centre row y = 250.
  for (const TPolyline& piece : g.Horizon())
    for (const TPicturePoint& p : piece)
      if (std::fabs(Radius(p) - RetinaScale * M_PI) > 1e-3) {  // off the outer circle
        EXPECT_NEAR(p.y, 250, 1e-6);
      }
  // Looking along the floor, the rails' toward point is the centre itself.
  EXPECT_NEAR(Radius(Toward(g, TFamilyId::YParallel).place), 0, 1e-9);
  // The answer: the lines parallel to the x axis meet left and right on the
  // 90-degree circle, on the horizontal line.
  for (const TVanishingPoint* p : {&Toward(g, TFamilyId::XParallel), &Away(g, TFamilyId::XParallel)}) {
    // The 90-degree circle has half the outer circle's radius, RetinaScale·π/2.
    EXPECT_NEAR(Radius(p->place), RetinaScale * M_PI / 2, 1e-9);
    EXPECT_NEAR(p->place.y, 250, 1e-9);
  }
}

TEST(Lessons, TheCeilingsLinesMeetAtTheFloorsVanishingPointsOnTheSameHorizon) {
  const TPlaneGeometry ceiling = GeometryOf("ceiling");
  TParamTexts floorTexts = *LessonTexts("ceiling");
  // Setting field 1 to 50 turns the ceiling into a floor at distance 50. The assertion below
  // confirms that field 1 is PlaneDistance, so the edit means what the test assumes.
  floorTexts[1] = "50";
  ASSERT_EQ(kDrawParamFields[1].member, &TDrawParams::PlaneDistance);
  const TPlaneGeometry floor(ConvertParamTexts(floorTexts));
  // The ceiling lesson's plane distance is negative, which puts its plane on the other side of the
  // eye from the floor's.
  EXPECT_LT(ceiling.Readout().State().PlaneDistance, 0);
  for (const TFamilyId id : {TFamilyId::YParallel, TFamilyId::XParallel}) {
    for (const bool toward : {true, false}) {
      const TVanishingPoint& c = toward ? Toward(ceiling, id) : Away(ceiling, id);
      const TVanishingPoint& f = toward ? Toward(floor, id) : Away(floor, id);
      // Each toward and away point of the ceiling coincides with the floor's, and the ceiling's
      // points lie on both horizons.
      EXPECT_NEAR(c.place.x, f.place.x, 1e-9);
      EXPECT_NEAR(c.place.y, f.place.y, 1e-9);
      EXPECT_TRUE(OnHorizon(ceiling, c));
      EXPECT_TRUE(OnHorizon(floor, c));
    }
  }
}

// How far a picture point lies beyond the horizon along its own ray from
// the centre: the point's radius less that of the horizon's point nearest
// to the ray.
double BeyondHorizon(const TPlaneGeometry& g, TPicturePoint p) {
  // Azimuth of p around the centre, in radians.
  const double azimuth = std::atan2(p.y - 250, p.x - 250);
  double nearest = INFINITY, horizonRadius = 0;
  for (const TPolyline& piece : g.Horizon())
    for (const TPicturePoint& h : piece) {
      // remainder with 2π folds the difference into [−π, π]. Horizon points at 350 and 10 degrees,
      // seen from an azimuth of 0, are therefore both 10 degrees off, not 350 and 10.
      const double off = std::fabs(std::remainder(std::atan2(h.y - 250, h.x - 250) - azimuth, 2 * M_PI));
      // Keeps the radius of the horizon point whose direction is nearest to p's.
      if (off < nearest) nearest = off, horizonRadius = Radius(h);
    }
  // Positive when p lies farther out than the horizon along its ray, negative when it lies nearer
  // the centre.
  return Radius(p) - horizonRadius;
}

// The answer: the floor's side of the horizon holds the centre, the
// ceiling lies on the other.
TEST(Lessons, TheCeilingLiesBeyondTheHorizonTheFloorWithinIt) {
  TParamTexts floorTexts = *LessonTexts("ceiling");
  // Field 1, PlaneDistance per the earlier test, set to 50 makes the floor.
  floorTexts[1] = std::string("50");
  for (const bool ceiling : {true, false}) {
    // The first pass uses the ceiling lesson as it is; the second uses the same texts as a floor.
    const TPlaneGeometry g(ConvertParamTexts(ceiling ? *LessonTexts("ceiling") : floorTexts));
    size_t points = 0;
    // Takes three lines of each axis family (numbers −10, 0 and 7) and every fourth sample point
    // of each of their pieces.
    for (const TFamilyId id : {TFamilyId::YParallel, TFamilyId::XParallel})
      for (const int64_t line : {-10, 0, 7})
        for (const TPolyline& piece : g.LineImage(id, line, TLineStretch::Sampled))
          for (size_t i = 0; i < piece.size(); i += 4) {
            const double beyond = BeyondHorizon(g, piece[i]);
            if (std::fabs(beyond) < 2) continue;  // at the horizon, where the far ends crowd
            ++points;
            // Ceiling samples must lie beyond the horizon, floor samples within it.
            EXPECT_EQ(beyond > 0, ceiling) << (ceiling ? "ceiling " : "floor ") << piece[i].x << ", " << piece[i].y;
          }
    // More than 100 points must survive the skip, so the check cannot pass by skipping everything.
    EXPECT_GT(points, 100u);
  }
}

TEST(Lessons, SlantedFamiliesMeetAtPointsOfTheirOwnOnTheHorizon) {
  const TPlaneGeometry g = GeometryOf("slanted-lines");
  const TVanishingPoint& first = Toward(g, TFamilyId::Slant1);
  const TVanishingPoint& second = Toward(g, TFamilyId::Slant2);
  // The two slanted families' toward points lie more than 10 apart, so they are distinct points.
  EXPECT_GT(std::hypot(first.place.x - second.place.x, first.place.y - second.place.y), 10);
  for (const TFamilyId id : {TFamilyId::Slant1, TFamilyId::Slant2}) {
    EXPECT_GT(g.Families()[static_cast<size_t>(id)].lineCount, 0);
    EXPECT_TRUE(OnHorizon(g, Toward(g, id)));
    EXPECT_TRUE(OnHorizon(g, Away(g, id)));
  }
  // The answer: mirror images in the upright centre line (the mirror turns
  // the direction (1, 1) into (-1, 1), where the second family comes from).
  for (const auto& [one, other] : {std::pair{&first, &Away(g, TFamilyId::Slant2)}, std::pair{&Away(g, TFamilyId::Slant1), &second}}) {
    EXPECT_NEAR(one->place.x + other->place.x, 500, 1e-9);
    EXPECT_NEAR(one->place.y, other->place.y, 1e-9);
  }
  // The axis-parallel families are off, yet their points are on it too.
  EXPECT_TRUE(OnHorizon(g, Toward(g, TFamilyId::YParallel)));
  EXPECT_TRUE(OnHorizon(g, Toward(g, TFamilyId::XParallel)));
}

TEST(Lessons, FromAboveEveryFamilyMeetsOnThe90DegreeCircleOppositeItself) {
  const TPlaneGeometry g = GeometryOf("from-above");
  // Seen from straight above, the whole horizon is the 90-degree circle.
  for (const TPolyline& piece : g.Horizon())
    for (const TPicturePoint& p : piece) EXPECT_NEAR(Radius(p), RetinaScale * M_PI / 2, 1e-6);
  for (const TFamilyGeometry& f : g.Families()) {
    // Families with no lines are skipped.
    if (f.lineCount == 0) continue;
    EXPECT_NEAR(Radius(f.toward->place), RetinaScale * M_PI / 2, 1e-9);
    // Each family's toward and away points are point-symmetric about the centre, so their
    // coordinates sum to 500.
    EXPECT_NEAR(f.toward->place.x + f.away->place.x, 500, 1e-9);
    EXPECT_NEAR(f.toward->place.y + f.away->place.y, 500, 1e-9);
  }
  // The answer: the slope 1/2's angle round the centre, 26.6 degrees.
  const TVanishingPoint& slanted = Toward(g, TFamilyId::Slant1);
  const TVanishingPoint& across = Toward(g, TFamilyId::XParallel);
  // Angle between the two points' directions from the centre, in degrees; a difference past 180 is
  // folded back below so that it is the smaller of the two turns.
  double turn = std::fabs(std::atan2(slanted.place.y - 250, slanted.place.x - 250) -
                          std::atan2(across.place.y - 250, across.place.x - 250)) * 180 / M_PI;
  if (turn > 180) turn = 360 - turn;
  // atan(0.5) is about 26.565 degrees, which rounds to the caption's 26.6.
  EXPECT_NEAR(turn, std::atan(0.5) * 180 / M_PI, 1e-6);
  EXPECT_EQ(std::round(turn * 10) / 10, 26.6);
}

}  // namespace
}  // namespace pexolar

namespace pexolar {
namespace {

// The geometry of a lesson's whole file: its turn and its room too.
TPlaneGeometry RoomGeometryOf(const char* name) {
  // A missing file falls back to a default-built TParamFile.
  const TParamFile file = LessonFile(name).value_or(TParamFile{});
  TPictureLayout layout;
  layout.turn = file.turn;
  layout.walls = file.walls;
  // Unlike GeometryOf, the layout carries the file's turn and walls, so room axis points exist.
  return TPlaneGeometry(ConvertParamTexts(file.texts), layout);
}

// Finds a room axis point by name and throws logic_error carrying the name when none matches,
// which fails the calling test.
const TRoomAxisPoint& Axis(const TPlaneGeometry& g, const char* name) {
  for (const TRoomAxisPoint& axis : g.Room()->AxisPoints())
    if (std::string(axis.name) == name) return axis;
  throw std::logic_error(name);
}

TEST(Lessons, ChangedSinceTheLessonNamesATurnAndFacesThatDiffer) {
  const TLesson& corridor = *LessonNamed("corridor");
  TParamFile shown = *LessonFile("corridor");
  EXPECT_EQ(ChangedSinceLesson(corridor, shown), "");
  // Changes the yaw and two fields of the left wall, adds an empty front wall and takes away the
  // ceiling.
  shown.turn.yawDeg = 15;
  shown.walls.Of(TRoomFace::LeftWall)->distance = 5;
  shown.walls.Of(TRoomFace::LeftWall)->moveX = 9;
  shown.walls.Of(TRoomFace::FrontWall) = TFaceLines{};
  shown.walls.Of(TRoomFace::Ceiling).reset();
  // The message names yaw first, then the ceiling, the left wall's two fields and the front wall,
  // in that order.
  EXPECT_EQ(ChangedSinceLesson(corridor, shown),
            "Changed since the lesson: yaw-deg, ceiling taken away, left-wall-distance, left-wall-move-x, front wall added.");
  // The texts alone take the lesson's turn and room as they are.
  EXPECT_EQ(ChangedSinceLesson(*LessonNamed("turning-your-head"), *LessonTexts("turning-your-head")), "");
}

TEST(Lessons, TurningTheHeadMovesTheRailsMeetingPointThirtyDegreesLeftAlongTheHorizon) {
  const TPlaneGeometry g = RoomGeometryOf("turning-your-head");
  const TVanishingPoint& rails = Toward(g, TFamilyId::YParallel);
  // The turned head puts the rails 30 degrees from the gaze at azimuth ±180, to the left: 40
  // picture units left of the centre, at (210, 250).
  EXPECT_NEAR(rails.angleDeg, 30, 1e-9);
  EXPECT_NEAR(std::fabs(rails.azimuthDeg), 180, 1e-9);
  EXPECT_EQ(std::lround(rails.place.x), 210);
  EXPECT_EQ(std::lround(rails.place.y), 250);
  EXPECT_TRUE(OnHorizon(g, rails));
  // The horizon still runs through the picture centre.
  EXPECT_LE(DistanceToCurve(g.Horizon(), {250, 250}), kCurveTolerance);
}

TEST(Lessons, TheCorridorsLinesMeetAheadAtTheCentreAndItsUprightsAtTheZenithAndNadir) {
  const TPlaneGeometry g = RoomGeometryOf("corridor");
  const TRoomAxisPoint& ahead = Axis(g, "ahead");
  // The point ahead is shared by the floor, the ceiling and both walls, listed in that order.
  EXPECT_EQ(ahead.faces, (std::vector<TRoomFace>{TRoomFace::Floor, TRoomFace::Ceiling, TRoomFace::LeftWall, TRoomFace::RightWall}));
  EXPECT_NEAR(ahead.place->place.x, 250, 1e-9);
  EXPECT_NEAR(ahead.place->place.y, 250, 1e-9);
  EXPECT_NEAR(Axis(g, "right").place->angleDeg, 90, 1e-9);
  EXPECT_NEAR(Axis(g, "left").place->angleDeg, 90, 1e-9);
  // Zenith and nadir sit 119 above and below the centre, the 90-degree radius seen in the tiled
  // floor.
  EXPECT_EQ(std::lround(Axis(g, "zenith").place->place.y), 131);
  EXPECT_EQ(std::lround(Axis(g, "nadir").place->place.y), 369);
  EXPECT_EQ(std::lround(Axis(g, "zenith").place->place.x), 250);
}

TEST(Lessons, ARoomsSixPointsComeInOppositePairsFourOfThemOnTheHorizon) {
  for (const char* name : {"room", "six-point-grid"}) {
    SCOPED_TRACE(name);
    const TPlaneGeometry g = RoomGeometryOf(name);
    // The four level directions each meet on the horizon and each gather four faces' lines.
    for (const char* level : {"ahead", "behind", "right", "left"}) {
      const TRoomAxisPoint& axis = Axis(g, level);
      ASSERT_TRUE(axis.place) << level;
      EXPECT_TRUE(OnHorizon(g, *axis.place)) << level;
      EXPECT_EQ(axis.faces.size(), 4u) << level;
    }
    for (const char* upright : {"zenith", "nadir"}) {
      ASSERT_TRUE(Axis(g, upright).place) << upright;
      EXPECT_FALSE(OnHorizon(g, *Axis(g, upright).place)) << upright;
      EXPECT_EQ(Axis(g, upright).faces.size(), 4u) << upright;
    }
    // Opposite directions lie 180 degrees apart.
    for (auto [a, b] : {std::pair{"ahead", "behind"}, std::pair{"right", "left"}, std::pair{"zenith", "nadir"}})
      EXPECT_NEAR(Axis(g, a).place->angleDeg + Axis(g, b).place->angleDeg, 180, 1e-6) << a;
  }
  const TPlaneGeometry grid = RoomGeometryOf("six-point-grid");
  // The grid's turn puts the point ahead 20 degrees off the gaze at azimuth ±180, and the point
  // behind at 160 degrees, azimuth 0.
  EXPECT_NEAR(Axis(grid, "ahead").place->angleDeg, 20, 1e-9);
  EXPECT_NEAR(std::fabs(Axis(grid, "ahead").place->azimuthDeg), 180, 1e-9);
  EXPECT_NEAR(Axis(grid, "behind").place->angleDeg, 160, 1e-9);
  EXPECT_NEAR(Axis(grid, "behind").place->azimuthDeg, 0, 1e-9);
}

TEST(Lessons, TheStreetsKerbsAndEavesMeetStraightAhead) {
  const TPlaneGeometry g = RoomGeometryOf("street");
  const TRoomAxisPoint& ahead = Axis(g, "ahead");
  // With no ceiling, the street's point ahead gathers only the floor and walls, and its zenith
  // only the two walls.
  EXPECT_EQ(ahead.faces, (std::vector<TRoomFace>{TRoomFace::Floor, TRoomFace::LeftWall, TRoomFace::RightWall}));
  EXPECT_NEAR(ahead.place->place.x, 250, 1e-9);
  EXPECT_NEAR(ahead.place->place.y, 250, 1e-9);
  EXPECT_EQ(Axis(g, "zenith").faces, (std::vector<TRoomFace>{TRoomFace::LeftWall, TRoomFace::RightWall}));
}

}  // namespace
}  // namespace pexolar
