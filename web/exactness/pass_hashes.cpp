// Prints one line per parameter set: its name, the fast pass's picture as a
// 64-bit FNV-1a hash of its pixels, and how the pass ended. Built natively
// and as WebAssembly; the browser build's test runs both and compares the
// lists line by line, so any pixel the module draws differently shows.
//
// The sets: the golden pictures' parameters (with the plain pass's hash
// beside the fast pass's), every elevation the page's slider reaches, and
// generated sets that mix each parameter's telling values; then, in each
// other projection the page offers, the golden sets, an elevation every 15
// degrees and the first of the generated sets; and with the gaze turned
// (yaw and roll), the golden sets and some generated ones in a few turns,
// a yaw every 15 degrees, and a few turns in each other projection; and
// rooms (faces beside the floor): each face alone, a corridor, a street and
// a closed room at several elevations, faces with telling numbers, rooms in
// turned gazes and in each other projection.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/draw_params.h"
#include "core/errors.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"
#include "render/picture_layout.h"
#include "render/room_faces.h"

namespace {

using pexolar::TDrawParams;

constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;

// A named parameter set.
struct TNamedSet {
  std::string name;
  TDrawParams params;
  bool withPlainPass = false;  // also hash the plain pass (the golden sets)
};

TDrawParams With(std::vector<std::pair<int32_t TDrawParams::*, int32_t>> changes) {
  TDrawParams p = pexolar::DefaultDrawParams();
  for (const auto& [member, value] : changes) p.*member = value;
  return p;
}

// The golden pictures' parameters (tests/drawing_pass_test.cpp).
std::vector<TNamedSet> GoldenSets() {
  using P = TDrawParams;
  return {
      {"defaults", pexolar::DefaultDrawParams(), true},
      {"elevation_45", With({{&P::ElevationDeg, 45}}), true},
      {"elevation_90", With({{&P::ElevationDeg, 90}}), true},
      {"elevation_120", With({{&P::ElevationDeg, 120}}), true},
      {"elevation_minus_30", With({{&P::ElevationDeg, -30}}), true},
      {"plane_behind", With({{&P::PlaneDistance, -50}}), true},
      {"eye_on_plane", With({{&P::PlaneDistance, 0}, {&P::ElevationDeg, 30}}), true},
      {"both_slanted_families", With({{&P::Slant1Number, 1}, {&P::Slant2Number, 1}}), true},
      {"slanted_only",
       With({{&P::ElevationDeg, 30}, {&P::XNumber, 0}, {&P::YNumber, 0}, {&P::Slant1Number, 5},
             {&P::Slant1SlopeNum, 1}, {&P::Slant1SlopeDen, 3}, {&P::Slant2Number, 3}, {&P::Slant2SlopeNum, -7},
             {&P::Slant2SlopeDen, 2}}),
       true},
      {"far_field",
       With({{&P::ElevationDeg, 60}, {&P::PlaneDistance, 5}, {&P::XNumber, 30}, {&P::MoveY, 3000},
             {&P::YNumber, 30}, {&P::MoveX, 3000}}),
       true},
  };
}

// Telling values of each parameter, in the table's order: zero and one,
// negatives, the line of sight, the plane behind the eye, a slope with a zero
// denominator (an error mid-pass), spacings that wrap.
const std::vector<std::vector<int32_t>> kValues = {
    {0, 1, 30, 45, 89, 90, 120, 180, -30, 359, 270, -91},  // ElevationDeg
    {50, 1, 0, -1, -50, 5000, kMax, kMin},                 // PlaneDistance
    {1, 10, -10, 0, 7, 1 << 30, kMin},                     // XInterval
    {0, 1, 3, -1, 12},                                     // XNumber
    {0, 1, 40, 400, -1},                                   // MoveY
    {1, 10, -10, 0, 7, kMax},                              // YInterval
    {0, 1, 3, -1, 12},                                     // YNumber
    {0, 1, 40, 400, -1},                                   // MoveX
    {1, 20, 0, -3, kMax},                                  // Slant1Interval
    {0, 1, 2},                                             // Slant1Number
    {1, -1, 0, 3, 1000},                                   // Slant1SlopeNum
    {1, 2, 3, -2, 0},                                      // Slant1SlopeDen
    {0, 40, 400},                                          // Slant1MoveX
    {1, 20, 0},                                            // Slant2Interval
    {0, 1, 2},                                             // Slant2Number
    {1, -1, 0, 7},                                         // Slant2SlopeNum
    {1, 2, -3, 0},                                         // Slant2SlopeDen
    {0, 40, 400},                                          // Slant2MoveX
};
static_assert(pexolar::kDrawParamCount == 18, "kValues needs a row for every parameter");

// The generated sets of AllSets, in its order.
std::vector<TNamedSet> GeneratedSets();

std::vector<TNamedSet> AllSets() {
  std::vector<TNamedSet> sets = GoldenSets();
  for (int deg = -180; deg <= 360; ++deg)
    sets.push_back({"elevation " + std::to_string(deg), With({{&TDrawParams::ElevationDeg, deg}})});
  // Dense grids, where the fast pass batches most.
  for (int deg : {0, 30, 60, 85})
    sets.push_back({"dense grid " + std::to_string(deg),
                    With({{&TDrawParams::ElevationDeg, deg}, {&TDrawParams::XInterval, 2}, {&TDrawParams::XNumber, 100},
                          {&TDrawParams::MoveY, 2000}, {&TDrawParams::YInterval, 2}, {&TDrawParams::YNumber, 100},
                          {&TDrawParams::MoveX, 2000}})});
  const std::vector<TNamedSet> generated = GeneratedSets();
  sets.insert(sets.end(), generated.begin(), generated.end());
  return sets;
}

std::vector<TNamedSet> GeneratedSets() {
  std::vector<TNamedSet> sets;
  std::mt19937 random(20261215);
  for (int i = 0; i < 600; ++i) {
    TDrawParams p;
    for (size_t f = 0; f < pexolar::kDrawParamCount; ++f) {
      const std::vector<int32_t>& values = kValues[f];
      p.*pexolar::kDrawParamFields[f].member = values[random() % values.size()];
    }
    sets.push_back({"generated " + std::to_string(i), p});
  }
  return sets;
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

// The sets drawn in the projections other than the default: each other
// projection's passes walk the samples one by one, in its own arithmetic.
std::vector<TNamedSet> OtherProjectionSets() {
  std::vector<TNamedSet> sets = GoldenSets();
  for (int deg = -30; deg <= 180; deg += 15)
    sets.push_back({"elevation " + std::to_string(deg), With({{&TDrawParams::ElevationDeg, deg}})});
  const std::vector<TNamedSet> generated = GeneratedSets();
  sets.insert(sets.end(), generated.begin(), generated.begin() + 150);
  return sets;
}

// "<hash> <ending>" for one pass: how it ended is "complete" or the error's class.
template <typename Pass>
std::string Outcome(const TDrawParams& params, Pass pass) {
  pexolar::TCanvas canvas;
  std::string ending = "complete";
  try {
    pass(canvas, [&] { return params; });
  } catch (const pexolar::EZeroDivide&) {
    ending = "zero-divide";
  } catch (const pexolar::EInvalidOp&) {
    ending = "invalid-op";
  } catch (const pexolar::EOverflow&) {
    ending = "overflow";
  } catch (const std::exception& e) {
    ending = std::string("other:") + e.what();
  }
  char hash[24];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(canvas.Rgb())));
  return std::string(hash) + " " + ending;
}

// The turns the golden sets are drawn in: each angle alone, both, far
// round, and the ends of the range the fields take.
const std::vector<pexolar::TGazeTurn> kTurns = {
    {30, 0}, {0, -15}, {-45, 20}, {150, 90}, {-200, 400}, {kMax, kMin},
};

std::string TurnName(const pexolar::TGazeTurn& turn) {
  return "yaw " + std::to_string(turn.yawDeg) + " roll " + std::to_string(turn.rollDeg);
}

void PrintTurnedSets() {
  const std::vector<TNamedSet> golden = GoldenSets();
  // The far field walks every one of its 1.8 million samples in a turned
  // gaze, slowly in WebAssembly: it is drawn in the first two turns alone.
  std::vector<TNamedSet> light = golden;
  std::erase_if(light, [](const TNamedSet& set) { return set.name == "far_field"; });
  const std::vector<TNamedSet> generated = GeneratedSets();
  std::vector<std::pair<TNamedSet, pexolar::TPictureLayout>> sets;
  for (const pexolar::TGazeTurn& turn : kTurns) {
    pexolar::TPictureLayout layout;
    layout.turn = turn;
    for (const TNamedSet& set : &turn - kTurns.data() < 2 ? golden : light) sets.push_back({set, layout});
    for (size_t i = 0; i < 10; ++i) sets.push_back({generated[i], layout});
  }
  for (int yaw = -180; yaw <= 180; yaw += 15) {
    pexolar::TPictureLayout layout;
    layout.turn = {yaw, 10};
    sets.push_back({{"elevation 30", With({{&TDrawParams::ElevationDeg, 30}})}, layout});
  }
  for (const pexolar::TProjection projection : pexolar::kProjections) {
    if (projection == pexolar::TProjection::Equidistant) continue;
    for (const pexolar::TGazeTurn& turn : {kTurns[0], kTurns[2]}) {
      pexolar::TPictureLayout layout;
      layout.projection = projection;
      layout.turn = turn;
      for (const TNamedSet& set : light) sets.push_back({set, layout});
    }
  }
  for (const auto& each : sets) {
    const pexolar::TPictureLayout& layout = each.second;  // named: clang 14 captures no structured binding
    std::printf("%s, %s, %s: fast %s\n", each.first.name.c_str(),
                std::string(pexolar::ProjectionName(layout.projection)).c_str(), TurnName(layout.turn).c_str(),
                Outcome(each.first.params, [&](pexolar::TCanvas& c, const pexolar::TReadDrawParams& r) {
                  pexolar::RunFastDrawingPass(c, r, nullptr, layout);
                }).c_str());
  }
}

// A face at a distance, its other numbers the defaults unless changed.
pexolar::TFaceLines FaceAt(int32_t distance, std::vector<std::pair<int32_t pexolar::TFaceLines::*, int32_t>> changes = {}) {
  pexolar::TFaceLines face;
  face.distance = distance;
  for (const auto& [member, value] : changes) face.*member = value;
  return face;
}

// A named room: the faces beside the floor, the floor's own parameters.
struct TNamedRoom {
  std::string name;
  pexolar::TRoomWalls walls;
  TDrawParams floor = pexolar::DefaultDrawParams();
};

pexolar::TRoomWalls Walls(std::vector<std::pair<pexolar::TRoomFace, pexolar::TFaceLines>> faces) {
  pexolar::TRoomWalls walls;
  for (const auto& [face, lines] : faces) walls.Of(face) = lines;
  return walls;
}

std::vector<TNamedRoom> Rooms() {
  using F = pexolar::TFaceLines;
  using pexolar::TRoomFace;
  const TDrawParams floor20 = With({{&TDrawParams::PlaneDistance, 20}});
  std::vector<TNamedRoom> rooms;
  for (const pexolar::TFaceNames& names : pexolar::kFaceNames)
    if (names.face != TRoomFace::Floor) rooms.push_back({std::string(names.key) + " alone", Walls({{names.face, F{}}})});
  const pexolar::TRoomWalls corridor = Walls({{TRoomFace::LeftWall, FaceAt(20)}, {TRoomFace::RightWall, FaceAt(20)},
                                              {TRoomFace::Ceiling, FaceAt(30)}});
  const pexolar::TRoomWalls closed = Walls({{TRoomFace::Ceiling, FaceAt(30)}, {TRoomFace::LeftWall, FaceAt(40)},
                                            {TRoomFace::RightWall, FaceAt(25)}, {TRoomFace::FrontWall, FaceAt(60)},
                                            {TRoomFace::BackWall, FaceAt(35)}});
  for (int deg : {0, 30, 60, 90, -20, 150}) {
    const TDrawParams tilted = With({{&TDrawParams::PlaneDistance, 20}, {&TDrawParams::ElevationDeg, deg}});
    rooms.push_back({"corridor elevation " + std::to_string(deg), corridor, tilted});
    rooms.push_back({"closed room elevation " + std::to_string(deg), closed, tilted});
  }
  rooms.push_back({"street", Walls({{TRoomFace::LeftWall, FaceAt(15, {{&F::moveY, 2000}, {&F::xNumber, 40}})},
                                    {TRoomFace::RightWall, FaceAt(15, {{&F::moveY, 2000}, {&F::xNumber, 40}})}}),
                   With({{&TDrawParams::PlaneDistance, 2}, {&TDrawParams::ElevationDeg, 10}})});
  // Telling numbers: the eye on a face, a face behind its normal, spacings
  // that wrap, families with no line, lines of one sample, the ends of the range.
  rooms.push_back({"eye on the ceiling", Walls({{TRoomFace::Ceiling, FaceAt(0)}}),
                   With({{&TDrawParams::PlaneDistance, 20}, {&TDrawParams::ElevationDeg, 40}})});
  rooms.push_back({"walls at negative distances",
                   Walls({{TRoomFace::LeftWall, FaceAt(-20)}, {TRoomFace::FrontWall, FaceAt(-50)}}), floor20});
  rooms.push_back({"wrapping spacings",
                   Walls({{TRoomFace::RightWall, FaceAt(20, {{&F::xInterval, 1 << 30}, {&F::yInterval, kMin}})}}), floor20});
  rooms.push_back({"no lines, one sample",
                   Walls({{TRoomFace::Ceiling, FaceAt(20, {{&F::xNumber, 0}, {&F::yNumber, -1}})},
                          {TRoomFace::BackWall, FaceAt(20, {{&F::xNumber, 0}, {&F::moveX, 0}})},
                          {TRoomFace::FrontWall, FaceAt(20, {{&F::moveY, 0}, {&F::moveX, -1}})}}),
                   With({{&TDrawParams::PlaneDistance, 20}, {&TDrawParams::ElevationDeg, 30}})});
  rooms.push_back({"far faces", Walls({{TRoomFace::FrontWall, FaceAt(kMax)}, {TRoomFace::Ceiling, FaceAt(kMin)}}), floor20});
  rooms.push_back({"room beside an error", closed, With({{&TDrawParams::Slant1Number, 1}, {&TDrawParams::Slant1SlopeDen, 0}})});
  return rooms;
}

void PrintRooms() {
  std::vector<std::pair<TNamedRoom, pexolar::TPictureLayout>> sets;
  const std::vector<TNamedRoom> rooms = Rooms();
  for (const TNamedRoom& room : rooms) {
    pexolar::TPictureLayout layout;
    layout.walls = room.walls;
    sets.push_back({room, layout});
  }
  for (const pexolar::TGazeTurn& turn : {kTurns[0], kTurns[2], kTurns[3]})
    for (const TNamedRoom& room : rooms) {
      pexolar::TPictureLayout layout;
      layout.walls = room.walls;
      layout.turn = turn;
      sets.push_back({room, layout});
    }
  for (const pexolar::TProjection projection : pexolar::kProjections) {
    if (projection == pexolar::TProjection::Equidistant) continue;
    for (const TNamedRoom& room : rooms) {
      pexolar::TPictureLayout layout;
      layout.walls = room.walls;
      layout.projection = projection;
      layout.turn = kTurns[2];
      sets.push_back({room, layout});
    }
  }
  for (const auto& each : sets) {
    const pexolar::TPictureLayout& layout = each.second;  // named: clang 14 captures no structured binding
    std::printf("room %s, %s, %s: fast %s\n", each.first.name.c_str(),
                std::string(pexolar::ProjectionName(layout.projection)).c_str(), TurnName(layout.turn).c_str(),
                Outcome(each.first.floor, [&](pexolar::TCanvas& c, const pexolar::TReadDrawParams& r) {
                  pexolar::RunFastDrawingPass(c, r, nullptr, layout);
                }).c_str());
  }
}

}  // namespace

int main() {
  for (const TNamedSet& set : AllSets()) {
    std::string line = set.name + ": fast " +
                       Outcome(set.params, [](pexolar::TCanvas& c, const pexolar::TReadDrawParams& r) {
                         pexolar::RunFastDrawingPass(c, r);
                       });
    if (set.withPlainPass)
      line += ", plain " + Outcome(set.params, [](pexolar::TCanvas& c, const pexolar::TReadDrawParams& r) {
                pexolar::RunDrawingPass(c, r);
              });
    std::printf("%s\n", line.c_str());
  }
  for (const pexolar::TProjection projection : pexolar::kProjections) {
    if (projection == pexolar::TProjection::Equidistant) continue;
    pexolar::TPictureLayout layout;
    layout.projection = projection;
    const std::string name(pexolar::ProjectionName(projection));
    for (const TNamedSet& set : OtherProjectionSets())
      std::printf("%s, %s: fast %s\n", set.name.c_str(), name.c_str(),
                  Outcome(set.params, [&](pexolar::TCanvas& c, const pexolar::TReadDrawParams& r) {
                    pexolar::RunFastDrawingPass(c, r, nullptr, layout);
                  }).c_str());
  }
  PrintTurnedSets();
  PrintRooms();
  return 0;
}
