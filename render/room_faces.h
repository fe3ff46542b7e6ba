#pragma once
// A room around the eye: beside the plane of the picture (the floor), up to
// five more faces of a box, each at its own distance from the eye and with
// its own two families of lines parallel to the face's axes. The floor keeps
// its 18 numbers; the other faces are described here.
//
// Every face is a plane of whole-numbered points (a, b) in its own axes,
// placed in the floor's frame (x right, y along the floor the way the
// elevation raises the gaze, z along the floor's normal toward the floor):
//
//   floor       (a, b, d)          a right, b ahead
//   ceiling     (a, b, -d)         a right, b ahead
//   left wall   (-d, a, -b)        a ahead, b up
//   right wall  (d, a, -b)         a ahead, b up
//   front wall  (a, d, -b)         a right, b up
//   back wall   (a, -d, -b)        a right, b up
//
// so that a wall's first family (lines a = i * interval) stands upright and
// its second (lines b = k * interval) runs level, and the ceiling's families
// run as the floor's.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "render/canvas.h"

namespace pexolar {

enum class TRoomFace : uint8_t { Floor, Ceiling, LeftWall, RightWall, FrontWall, BackWall };
inline constexpr int kRoomFaceCount = 6;
// The faces beside the floor, in drawing order.
inline constexpr std::array<TRoomFace, 5> kWallFaces{TRoomFace::Ceiling, TRoomFace::LeftWall, TRoomFace::RightWall,
                                                     TRoomFace::FrontWall, TRoomFace::BackWall};

// The lines of one face beside the floor, named as the floor's first two
// families are: lines a = i * xInterval for i = -xNumber..xNumber, each from
// b = moveY down to -moveY; then lines b = k * yInterval for k =
// -yNumber..yNumber, each from a = moveX down to -moveX. A number of 0 or
// less draws no line of that family; products wrap to 32 bits as the
// floor's do.
struct TFaceLines {
  int32_t distance = 50;
  int32_t xInterval = 10;
  int32_t xNumber = 10;
  int32_t moveY = 100;
  int32_t yInterval = 10;
  int32_t yNumber = 10;
  int32_t moveX = 100;

  friend bool operator==(const TFaceLines&, const TFaceLines&) = default;
};

// One number of a face: its name in files and on the command line (after
// the face's name and "-") and what it means.
struct TFaceNumber {
  const char* name;
  const char* meaning;
  int32_t TFaceLines::*member;
};
inline constexpr std::array<TFaceNumber, 7> kFaceNumbers{{
    {"distance", "distance from the eye", &TFaceLines::distance},
    {"x-interval", "spacing of its first family (upright lines on a wall)", &TFaceLines::xInterval},
    {"x-number", "lines of its first family on each side of the middle one (0 or less: none)", &TFaceLines::xNumber},
    {"move-y", "half-length of its first family's lines", &TFaceLines::moveY},
    {"y-interval", "spacing of its second family (level lines on a wall)", &TFaceLines::yInterval},
    {"y-number", "lines of its second family on each side of the middle one (0 or less: none)", &TFaceLines::yNumber},
    {"move-x", "half-length of its second family's lines", &TFaceLines::moveX},
}};

// The faces beside the floor that a picture shows: none by default, the
// program's own picture of one plane.
struct TRoomWalls {
  std::array<std::optional<TFaceLines>, kWallFaces.size()> faces{};

  bool IsEmpty() const {
    for (const auto& face : faces)
      if (face) return false;
    return true;
  }
  const std::optional<TFaceLines>& Of(TRoomFace face) const { return faces[static_cast<size_t>(face) - 1]; }
  std::optional<TFaceLines>& Of(TRoomFace face) { return faces[static_cast<size_t>(face) - 1]; }
  friend bool operator==(const TRoomWalls&, const TRoomWalls&) = default;
};

// What the program calls a face and the colour it is drawn in, in figures
// and overlays of a room.
struct TFaceNames {
  TRoomFace face;
  const char* key;    // files, the command line and --describe: "left-wall"
  const char* words;  // the readout and descriptions: "left wall"
  TColor colour;
};
inline constexpr std::array<TFaceNames, kRoomFaceCount> kFaceNames{{
    {TRoomFace::Floor, "floor", "floor", {30, 90, 210}},
    {TRoomFace::Ceiling, "ceiling", "ceiling", {200, 120, 0}},
    {TRoomFace::LeftWall, "left-wall", "left wall", {0, 150, 70}},
    {TRoomFace::RightWall, "right-wall", "right wall", {180, 0, 170}},
    {TRoomFace::FrontWall, "front-wall", "front wall", {200, 30, 30}},
    {TRoomFace::BackWall, "back-wall", "back wall", {0, 150, 170}},
}};
constexpr const TFaceNames& NamesOf(TRoomFace face) { return kFaceNames[static_cast<size_t>(face)]; }
// The face a key names, if any.
std::optional<TRoomFace> FaceFromKey(std::string_view key);

// The name of one number of a face beside the floor, as files, pictures,
// links and the command line (after "--") write it: "left-wall-distance".
std::string FaceNumberName(TRoomFace face, const TFaceNumber& number);
// The face and number such a name stands for, if any.
struct TFaceNumberRef {
  TRoomFace face;
  const TFaceNumber* number;
};
std::optional<TFaceNumberRef> FaceNumberNamed(std::string_view name);

// A vector in the floor's frame, in extended precision.
struct TFrameVector {
  long double x, y, z;
};

// The point (a, b) of a face at distance d, in the floor's frame (exact:
// every coordinate is a whole number below 2^32).
TFrameVector FacePoint(TRoomFace face, int32_t distance, int32_t a, int32_t b);
// A face's direction (da, db) in the floor's frame, without its offset.
TFrameVector FaceDirection(TRoomFace face, long double da, long double db);
// The face's normal from the eye toward the face for a positive distance.
TFrameVector FaceNormal(TRoomFace face);

// Calls visit(family, line, a, b) for every sample of a face's two families
// in drawing order: the first family's (0) lines ascending, each from b =
// moveY down to -moveY, then the second's (1), each from a = moveX down to
// -moveX; line is the line's index i or k.
template <class Visit>
void ForEachFaceSample(const TFaceLines& f, Visit&& visit);

// The lines of a face's family (0: lines a = i * xInterval, 1: lines b =
// k * yInterval) and the samples on each: none for a family of no line.
uint64_t FaceLineCount(const TFaceLines& f, int family);
uint64_t FaceSamplesPerLine(const TFaceLines& f, int family);

// The samples a face's lines hold (as a 64-bit count, saturating at 2^62).
uint64_t FaceSampleCount(const TFaceLines& f);

}  // namespace pexolar

#include "render/int_wrap.h"

namespace pexolar {

template <class Visit>
void ForEachFaceSample(const TFaceLines& f, Visit&& visit) {
  if (f.xNumber > 0)
    for (int64_t i = -int64_t{f.xNumber}; i <= f.xNumber; ++i) {
      const int32_t a = WrapMul32(f.xInterval, i);
      for (int64_t j = f.moveY; j >= -int64_t{f.moveY}; --j) visit(0, i, a, static_cast<int32_t>(j));
    }
  if (f.yNumber > 0)
    for (int64_t k = -int64_t{f.yNumber}; k <= f.yNumber; ++k) {
      const int32_t b = WrapMul32(f.yInterval, k);
      for (int64_t j = f.moveX; j >= -int64_t{f.moveX}; --j) visit(1, k, static_cast<int32_t>(j), b);
    }
}

}  // namespace pexolar
