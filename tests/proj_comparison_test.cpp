// The picture is meant to be the azimuthal equidistant map of the sphere of
// directions, centred on the gaze at 76 pixels per radian, with up being the
// way the gaze turns as the elevation grows and right being +x. PROJ's `proj`
// program (Debian package proj-bin) draws that map independently; its
// coordinates must land on the program's dots, with no mirror or rotation.
// The other projections a picture can be drawn in are checked against
// PROJ's maps of the same names in the same way.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "render/canvas.h"
#include "render/retinal_projection.h"
#include "render/room_pass.h"
#include "temp_folder.h"

namespace pexolar {
namespace {

// The full path of an executable found on PATH.
std::optional<std::string> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

struct Sample {
  int32_t distance, x, y;
};

// The sphere of directions as a globe: the plane's normal at longitude 0,
// latitude 0, +y the north pole and +x at longitude 90 east. The gaze, the
// normal turned towards +y by the elevation, then lies at latitude A on the
// prime meridian, and north at the gaze is up in the picture.
std::string LonLatLine(const Sample& s) {
  const double x = s.x, y = s.y, i = s.distance;
  char line[80];
  std::snprintf(line, sizeof line, "%.17g %.17g\n", std::atan2(x, i) * 180 / kPiD,
                std::atan2(y, std::hypot(x, i)) * 180 / kPiD);
  return line;
}

// Cosine of the angle between the direction of a sample and the gaze.
double CosineFromGaze(const Sample& s, int elevationDeg) {
  const double a = elevationDeg * kPiD / 180;
  const double x = s.x, y = s.y, i = s.distance;
  return (y * std::sin(a) + i * std::cos(a)) / std::sqrt(x * x + y * y + i * i);
}

// The pixel offsets a map coordinate may round to: both neighbours when it
// lies on a rounding boundary, as far as PROJ's printed digits can tell.
std::vector<int> RoundingsOf(double v) {
  const double f = std::floor(v);
  if (std::abs(v - f - 0.5) < 1e-6) return {static_cast<int>(f), static_cast<int>(f) + 1};
  return {static_cast<int>(std::lround(v))};
}

struct MapPoint {
  double east, north;
};

// The dot is the 2x2 block left of and above its centre: finds the one dot
// in a window around where the map puts the point, checks that its centre is
// the map's place rounded either way, and wipes it for the next sample.
void ExpectOneDotAt(TCanvas& canvas, const MapPoint& place) {
  const int cx = RetinaCentre + static_cast<int>(std::lround(place.east));
  const int cy = RetinaCentre - static_cast<int>(std::lround(place.north));
  int black = 0, right = -1, bottom = -1;
  for (int row = cy - 4; row <= cy + 4; ++row) {
    for (int col = cx - 4; col <= cx + 4; ++col) {
      if (col < 0 || row < 0 || col >= canvas.Width() || row >= canvas.Height()) continue;
      if (canvas.Pixel(col, row) == clBlack) {
        ++black;
        right = std::max(right, col);
        bottom = std::max(bottom, row);
        canvas.SetPixel(col, row, clWhite);
      }
    }
  }
  ASSERT_EQ(black, 4) << "no single dot where the map puts the point";
  bool matches = false;
  for (int dx : RoundingsOf(place.east))
    for (int dy : RoundingsOf(place.north)) matches |= right == RetinaCentre + dx && bottom == RetinaCentre - dy;
  EXPECT_TRUE(matches) << "dot centre (" << right << ", " << bottom << ")";
}

// PROJ's map of each sample's direction: a sphere of radius 76 mapped
// around the gaze by `projection` (azimuthal equidistant: "aeqd"), in pixels
// east and north.
class ProjMapTest : public testing_support::TempFolderTest {
 protected:
  std::vector<MapPoint> Project(const std::string& proj, int elevationDeg, const std::vector<Sample>& samples,
                                const std::string& projection = "aeqd") {
    const std::filesystem::path input = dir_ / "directions.txt";
    {
      std::ofstream out(input);
      for (const Sample& s : samples) out << LonLatLine(s);
    }
    return Run(proj, "+proj=" + projection + " +R=76 +lat_0=" + std::to_string(elevationDeg) + " +lon_0=0", input);
  }

  // PROJ's map of the directions in the file (longitude and latitude a line).
  std::vector<MapPoint> Run(const std::string& proj, const std::string& definition, const std::filesystem::path& input) {
    const std::string command = "'" + proj + "' " + definition + " -f %.9f < '" + input.string() + "'";
    std::vector<MapPoint> points;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return points;
    MapPoint p;
    while (std::fscanf(pipe, "%lf %lf", &p.east, &p.north) == 2) points.push_back(p);
    ::pclose(pipe);
    return points;
  }
};

class ProjComparisonTest : public ProjMapTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProjComparisonTest, DotsLieWhereTheAzimuthalEquidistantMapPutsThem) {
  const std::optional<std::string> proj = FindOnPath("proj");
  if (!proj) GTEST_SKIP() << "PROJ's proj program is not installed (Debian package proj-bin)";
  const int elevation = GetParam();

  // Points in front of the eye, behind it and near 90 degrees from the gaze,
  // with the plane in front of the eye and behind it.
  std::vector<Sample> samples;
  for (int32_t distance : {50, 7, 1000, -50, -3}) {
    for (int32_t x : {-150, -40, 0, 7, 90}) {
      for (int32_t y : {-300, -60, -5, 0, 25, 120, 1000}) {
        const Sample s{distance, x, y};
        // Straight behind the eye the map has no direction to go.
        if (CosineFromGaze(s, elevation) > -1 + 1e-12) samples.push_back(s);
      }
    }
  }
  const std::vector<MapPoint> map = Project(*proj, elevation, samples);
  ASSERT_EQ(map.size(), samples.size()) << "proj printed fewer points than it was given";

  TCanvas canvas;
  for (size_t n = 0; n < samples.size(); ++n) {
    const Sample& s = samples[n];
    SCOPED_TRACE(::testing::Message() << "elevation " << elevation << ", distance " << s.distance << ", point (" << s.x
                                      << ", " << s.y << "), map (" << map[n].east << ", " << map[n].north << ")");
    TProjectionState state = MakeProjectionState(elevation, s.distance);
    DrawPlanePoint(state, canvas, s.x, s.y);

    ExpectOneDotAt(canvas, map[n]);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The elevations whose cosine is positive, in the scroll bar's steps; 90 is
// taken as the program takes it, a hair below a right angle.
INSTANTIATE_TEST_SUITE_P(ScrollBarElevations, ProjComparisonTest, ::testing::Values(0, 15, 30, 45, 60, 75, 90));

// A turned gaze against the same map centred on it. Here the globe has the
// plane's normal as its north pole, +y at longitude 0 and -x at 90 east:
// a gaze at elevation A turned by yaw Y lies at latitude 90 - A, longitude
// -Y, and the picture is that map turned half round (up away from the
// normal, right to the west), then by the roll.
struct TurnedGaze {
  int elevationDeg, yawDeg, rollDeg;
};

class TurnedGazeProjTest : public ProjMapTest, public ::testing::WithParamInterface<TurnedGaze> {};

TEST_P(TurnedGazeProjTest, DotsLieWhereTheMapCentredOnTheTurnedGazePutsThem) {
  const std::optional<std::string> proj = FindOnPath("proj");
  if (!proj) GTEST_SKIP() << "PROJ's proj program is not installed (Debian package proj-bin)";
  const TurnedGaze gaze = GetParam();
  TPictureLayout layout;
  layout.turn = {gaze.yawDeg, gaze.rollDeg};
  const double a = gaze.elevationDeg * kPiD / 180, yaw = gaze.yawDeg * kPiD / 180, roll = gaze.rollDeg * kPiD / 180;
  const double g[3] = {std::sin(yaw) * std::sin(a), std::cos(yaw) * std::sin(a), std::cos(a)};

  std::vector<Sample> samples;
  const std::filesystem::path input = dir_ / "turned.txt";
  {
    std::ofstream out(input);
    for (int32_t distance : {50, 7, 1000, -50, -3})
      for (int32_t x : {-150, -40, 0, 7, 90})
        for (int32_t y : {-300, -60, -5, 0, 25, 120, 1000}) {
          const double i = distance, length = std::sqrt(double(x) * x + double(y) * y + i * i);
          // Straight behind the eye the map has no direction to go.
          if ((x * g[0] + y * g[1] + i * g[2]) / length < -1 + 1e-12) continue;
          samples.push_back({distance, x, y});
          char line[80];
          std::snprintf(line, sizeof line, "%.17g %.17g\n", std::atan2(-double(x), double(y)) * 180 / kPiD,
                        std::atan2(i, std::hypot(double(x), double(y))) * 180 / kPiD);
          out << line;
        }
  }
  char definition[80];
  std::snprintf(definition, sizeof definition, "+proj=aeqd +R=76 +lat_0=%d +lon_0=%d", 90 - gaze.elevationDeg,
                -gaze.yawDeg);
  const std::vector<MapPoint> map = Run(*proj, definition, input);
  ASSERT_EQ(map.size(), samples.size()) << "proj printed fewer points than it was given";

  TCanvas canvas;
  for (size_t n = 0; n < samples.size(); ++n) {
    const Sample& s = samples[n];
    const double right = -map[n].east, up = -map[n].north;
    const MapPoint place{right * std::cos(roll) - up * std::sin(roll), right * std::sin(roll) + up * std::cos(roll)};
    SCOPED_TRACE(::testing::Message() << "elevation " << gaze.elevationDeg << ", yaw " << gaze.yawDeg << ", roll "
                                      << gaze.rollDeg << ", distance " << s.distance << ", point (" << s.x << ", "
                                      << s.y << "), map (" << place.east << ", " << place.north << ")");
    TProjectionState state = MakeProjectionState(gaze.elevationDeg, s.distance, layout.turn);
    DrawPlanePoint(state, canvas, s.x, s.y, layout);
    ExpectOneDotAt(canvas, place);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Turns on their own and together, the plane in front and behind (the
// samples' distances), up to a gaze along the plane.
INSTANTIATE_TEST_SUITE_P(Turns, TurnedGazeProjTest,
                         ::testing::Values(TurnedGaze{0, 30, 0}, TurnedGaze{30, 45, 0}, TurnedGaze{30, 0, 20},
                                           TurnedGaze{60, -120, 35}, TurnedGaze{90, 200, -70},
                                           TurnedGaze{15, 90, 90}, TurnedGaze{45, 180, 0},
                                           TurnedGaze{75, -33, 181}),
                         [](const auto& row) {
                           char name[64];
                           std::snprintf(name, sizeof name, "e%d_y%d_r%d", row.param.elevationDeg, row.param.yawDeg,
                                         row.param.rollDeg);
                           std::string text = name;
                           std::replace(text.begin(), text.end(), '-', 'm');
                           return text;
                         });

// The faces of a room: each face's points, placed in the floor's frame by
// the face's axes, go where the map centred on the turned gaze puts their
// directions (the globe as for the turned gaze: its north pole the floor's
// normal, +y at longitude 0, -x at 90 east).
struct RoomFaceCase {
  TRoomFace face;
  TurnedGaze gaze;
};

class RoomFaceProjTest : public ProjMapTest, public ::testing::WithParamInterface<RoomFaceCase> {};

TEST_P(RoomFaceProjTest, FacePointsLieWhereTheMapCentredOnTheGazePutsThem) {
  const std::optional<std::string> proj = FindOnPath("proj");
  if (!proj) GTEST_SKIP() << "PROJ's proj program is not installed (Debian package proj-bin)";
  const auto [face, gaze] = GetParam();
  TPictureLayout layout;
  layout.turn = {gaze.yawDeg, gaze.rollDeg};
  const double a = gaze.elevationDeg * kPiD / 180, yaw = gaze.yawDeg * kPiD / 180, roll = gaze.rollDeg * kPiD / 180;
  const double g[3] = {std::sin(yaw) * std::sin(a), std::cos(yaw) * std::sin(a), std::cos(a)};

  struct FaceSample {
    int32_t distance, a, b;
    TFrameVector v;
  };
  std::vector<FaceSample> samples;
  const std::filesystem::path input = dir_ / "faces.txt";
  {
    std::ofstream out(input);
    for (int32_t distance : {30, 7, 400, -20})
      for (int32_t fa : {-150, -40, 0, 7, 90})
        for (int32_t fb : {-300, -60, -5, 0, 25, 120}) {
          const TFrameVector v = FacePoint(face, distance, fa, fb);
          const double x = static_cast<double>(v.x), y = static_cast<double>(v.y), z = static_cast<double>(v.z);
          const double length = std::sqrt(x * x + y * y + z * z);
          if (length == 0 || (x * g[0] + y * g[1] + z * g[2]) / length < -1 + 1e-12) continue;
          samples.push_back({distance, fa, fb, v});
          char line[80];
          std::snprintf(line, sizeof line, "%.17g %.17g\n", std::atan2(-x, y) * 180 / kPiD,
                        std::atan2(z, std::hypot(x, y)) * 180 / kPiD);
          out << line;
        }
  }
  char definition[80];
  std::snprintf(definition, sizeof definition, "+proj=aeqd +R=76 +lat_0=%d +lon_0=%d", 90 - gaze.elevationDeg,
                -gaze.yawDeg);
  const std::vector<MapPoint> map = Run(*proj, definition, input);
  ASSERT_EQ(map.size(), samples.size()) << "proj printed fewer points than it was given";

  const TProjectionConstants k = MakeProjectionState(gaze.elevationDeg, 0).Constants;
  const TTurnConstants turn = RoomTurnConstants(layout);
  TCanvas canvas;
  for (size_t n = 0; n < samples.size(); ++n) {
    const FaceSample& s = samples[n];
    const double right = -map[n].east, up = -map[n].north;
    const MapPoint place{right * std::cos(roll) - up * std::sin(roll), right * std::sin(roll) + up * std::cos(roll)};
    SCOPED_TRACE(::testing::Message() << NamesOf(face).key << " at " << s.distance << ", elevation "
                                      << gaze.elevationDeg << ", yaw " << gaze.yawDeg << ", roll " << gaze.rollDeg
                                      << ", point (" << s.a << ", " << s.b << "), map (" << place.east << ", "
                                      << place.north << ")");
    double c = 1, sn = 0;
    const std::optional<double> phi = ProjectFrameVector(k, turn, c, sn, s.v);
    if (!phi) {  // only a direction at right angles to the gaze has no dot
      const double x = static_cast<double>(s.v.x), y = static_cast<double>(s.v.y), z = static_cast<double>(s.v.z);
      EXPECT_LT(std::fabs(x * g[0] + y * g[1] + z * g[2]) / std::sqrt(x * x + y * y + z * z), 1e-9);
      continue;
    }
    PlotRetinaPoint(canvas, *phi, c, sn, layout);
    ExpectOneDotAt(canvas, place);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Every face, with a straight gaze (seen as a turn of 0 degrees) and turned ones.
const RoomFaceCase kRoomFaceCases[] = {
    {TRoomFace::Ceiling, {90, 0, 0}},     {TRoomFace::Ceiling, {30, 45, 10}},   {TRoomFace::LeftWall, {90, 0, 0}},
    {TRoomFace::LeftWall, {60, -120, 35}}, {TRoomFace::RightWall, {45, 30, 0}}, {TRoomFace::RightWall, {0, 0, 0}},
    {TRoomFace::FrontWall, {90, 0, 0}},   {TRoomFace::FrontWall, {75, -33, 181}}, {TRoomFace::BackWall, {120, 0, 0}},
    {TRoomFace::BackWall, {15, 200, -70}},
};

std::string RoomFaceCaseName(const ::testing::TestParamInfo<RoomFaceCase>& info) {
  char numbers[80];
  std::snprintf(numbers, sizeof numbers, "_e%d_y%d_r%d", info.param.gaze.elevationDeg, info.param.gaze.yawDeg,
                info.param.gaze.rollDeg);
  std::string face = NamesOf(info.param.face).key, angles = numbers;
  std::replace(face.begin(), face.end(), '-', '_');
  std::replace(angles.begin(), angles.end(), '-', 'm');
  return face + angles;
}

INSTANTIATE_TEST_SUITE_P(Faces, RoomFaceProjTest, ::testing::ValuesIn(kRoomFaceCases), RoomFaceCaseName);

// The other projections a picture can be drawn in, each against PROJ's map
// of the same name: the same samples, drawn in that layout, wherever the
// map puts them inside the picture.
struct OtherProjection {
  TProjection projection;
  const char* proj;          // PROJ's name of the same map
  double leastCosine;        // samples farther from the gaze are left out (PROJ cannot map them, or far off)
};

class OtherProjectionTest : public ProjMapTest,
                            public ::testing::WithParamInterface<std::tuple<OtherProjection, int>> {};

TEST_P(OtherProjectionTest, DotsLieWhereTheMapOfTheSameNamePutsThem) {
  const std::optional<std::string> proj = FindOnPath("proj");
  if (!proj) GTEST_SKIP() << "PROJ's proj program is not installed (Debian package proj-bin)";
  const auto& [other, elevation] = GetParam();
  const TPictureLayout layout{PictureSize, other.projection};

  std::vector<Sample> samples;
  for (int32_t distance : {50, 7, 1000, -50, -3})
    for (int32_t x : {-150, -40, 0, 7, 90, 400})
      for (int32_t y : {-300, -60, -5, 0, 25, 120, 1000}) {
        const Sample s{distance, x, y};
        if (CosineFromGaze(s, elevation) > other.leastCosine) samples.push_back(s);
      }
  const std::vector<MapPoint> map = Project(*proj, elevation, samples, other.proj);
  ASSERT_EQ(map.size(), samples.size()) << "proj printed fewer points than it was given";

  TCanvas canvas;
  int checked = 0;
  for (size_t n = 0; n < samples.size(); ++n) {
    const Sample& s = samples[n];
    // Only dots well inside the picture can be looked for.
    if (std::fabs(map[n].east) > 240 || std::fabs(map[n].north) > 240) continue;
    SCOPED_TRACE(::testing::Message() << other.proj << ", elevation " << elevation << ", distance " << s.distance
                                      << ", point (" << s.x << ", " << s.y << "), map (" << map[n].east << ", "
                                      << map[n].north << ")");
    TProjectionState state = MakeProjectionState(elevation, s.distance);
    DrawPlanePoint(state, canvas, s.x, s.y, layout);
    ExpectOneDotAt(canvas, map[n]);
    if (::testing::Test::HasFatalFailure()) return;
    ++checked;
  }
  EXPECT_GE(checked, 40) << "too few samples fell inside the picture to tell";
}

INSTANTIATE_TEST_SUITE_P(
    ScrollBarElevations, OtherProjectionTest,
    ::testing::Combine(::testing::Values(OtherProjection{TProjection::Gnomonic, "gnom", 0.05},
                                         OtherProjection{TProjection::Stereographic, "stere", -0.95},
                                         OtherProjection{TProjection::EqualArea, "laea", -1 + 1e-9},
                                         OtherProjection{TProjection::Orthographic, "ortho", 0.0}),
                       ::testing::Values(0, 15, 30, 45, 60, 75, 90)),
    [](const auto& row) {
      std::string name = std::get<0>(row.param).proj;
      return name + "_" + std::to_string(std::get<1>(row.param));
    });

}  // namespace
}  // namespace pexolar
