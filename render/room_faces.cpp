/*
 * Finds faces and face numbers by name, places a face's whole-numbered points in the floor's
 * frame, and counts a face's lines and samples. FacePoint builds on FaceDirection and FaceNormal,
 * and the sample counts follow the loops of ForEachFaceSample.
 */
#include "render/room_faces.h"

#include <algorithm>

namespace pexolar {

std::optional<TRoomFace> FaceFromKey(std::string_view key) {
  for (const TFaceNames& names : kFaceNames)
    if (key == names.key) return names.face;
  return std::nullopt;
}

std::string FaceNumberName(TRoomFace face, const TFaceNumber& number) {
  return std::string(NamesOf(face).key) + "-" + number.name;
}

// Builds each wall face's number names in turn and returns the first exact match; floor names such
// as "floor-distance" find nothing.
std::optional<TFaceNumberRef> FaceNumberNamed(std::string_view name) {
  for (TRoomFace face : kWallFaces)
    for (const TFaceNumber& number : kFaceNumbers)
      if (name == FaceNumberName(face, number)) return TFaceNumberRef{face, &number};
  return std::nullopt;
}

TFrameVector FaceDirection(TRoomFace face, long double da, long double db) {
  switch (face) {
    case TRoomFace::Floor:
    case TRoomFace::Ceiling: return {da, db, 0};
    case TRoomFace::LeftWall:
    // On a wall, b points up, which is -z because z points toward the floor.
    case TRoomFace::RightWall: return {0, da, -db};
    case TRoomFace::FrontWall:
    case TRoomFace::BackWall: return {da, 0, -db};
  }
  // Reached only for a value outside the enumeration.
  return {0, 0, 0};
}

TFrameVector FaceNormal(TRoomFace face) {
  switch (face) {
    case TRoomFace::Floor: return {0, 0, 1};
    case TRoomFace::Ceiling: return {0, 0, -1};
    case TRoomFace::LeftWall: return {-1, 0, 0};
    case TRoomFace::RightWall: return {1, 0, 0};
    case TRoomFace::FrontWall: return {0, 1, 0};
    case TRoomFace::BackWall: return {0, -1, 0};
  }
  return {0, 0, 0};
}

// Example: left wall, distance 50, a = 3, b = 2 gives (0, 3, -2) plus (-50, 0, 0), so (-50, 3,
// -2).
TFrameVector FacePoint(TRoomFace face, int32_t distance, int32_t a, int32_t b) {
  const TFrameVector along = FaceDirection(face, a, b);
  const TFrameVector n = FaceNormal(face);
  const long double d = distance;
  // Each coordinate is one term: a, b or the distance, with its sign.
  return {along.x + n.x * d, along.y + n.y * d, along.z + n.z * d};
}

uint64_t FaceLineCount(const TFaceLines& f, int family) {
  const int32_t number = family == 0 ? f.xNumber : f.yNumber, move = family == 0 ? f.moveY : f.moveX;
  // Family 0 pairs xNumber with moveY: with xNumber 10 it has 21 lines, and none if moveY is
  // negative.
  return number > 0 && move >= 0 ? 2 * static_cast<uint64_t>(number) + 1 : 0;
}

uint64_t FaceSamplesPerLine(const TFaceLines& f, int family) {
  const int32_t move = family == 0 ? f.moveY : f.moveX;
  // With moveY 100, each line holds 201 samples.
  return FaceLineCount(f, family) > 0 ? 2 * static_cast<uint64_t>(move) + 1 : 0;
}

uint64_t FaceSampleCount(const TFaceLines& f) {
  constexpr uint64_t kMost = uint64_t{1} << 62;
  // With the defaults this is 21*201 + 21*201 = 8442.
  return std::min(kMost, FaceLineCount(f, 0) * FaceSamplesPerLine(f, 0) + FaceLineCount(f, 1) * FaceSamplesPerLine(f, 1));
}

}  // namespace pexolar
