#pragma once
// The dots of a room's faces beside the floor. Each face's samples are
// projected as a turned gaze projects the floor's (docs/rooms.md): the
// face's point in the floor's frame, its offset in the gaze's frame, the
// polar angle and the azimuth pair rounded to double, the dot placed by the
// layout's rule. The floor itself is the pass's own.

#include <atomic>
#include <cstdint>
#include <optional>

#include "render/figure_dots.h"
#include "render/picture_layout.h"
#include "render/retinal_projection.h"
#include "render/room_faces.h"

namespace pexolar {

// The projection of a vector of the floor's frame with the gaze's
// constants: the polar angle, or nothing 90 degrees from the gaze; the
// azimuth pair in state is updated unless the vector lies on the line of
// sight (it then keeps the pair of the sample before it).
std::optional<double> ProjectFrameVector(const TProjectionConstants& k, const TTurnConstants& turn, double& azimuthCos,
                                         double& azimuthSin, const TFrameVector& v);

// The turn constants a room's faces are seen with: the layout's turn, or
// the straight gaze's sines and cosines (0 and 1) when it has none.
TTurnConstants RoomTurnConstants(const TPictureLayout& layout);

// The elevation's constants the faces' pass projects with (those of the
// floor's pass; the distance plays no part).
TProjectionConstants FaceConstants(int32_t elevationDeg);

// The plain walk of the layout's faces, sample after sample in drawing
// order, each face from the pair (1, 0): visit(face, family, line, a, b,
// phi, c, s) with the sample's polar angle (nothing: no dot) and the pair.
template <class Visit>
void WalkFacesPointByPoint(const TPictureLayout& layout, const TProjectionConstants& k, Visit&& visit) {
  const TTurnConstants turn = RoomTurnConstants(layout);
  for (TRoomFace face : kWallFaces) {
    const std::optional<TFaceLines>& f = layout.walls.Of(face);
    if (!f) continue;
    double c = 1, s = 0;
    ForEachFaceSample(*f, [&](int family, int64_t line, int32_t a, int32_t b) {
      const std::optional<double> phi = ProjectFrameVector(k, turn, c, s, FacePoint(face, f->distance, a, b));
      visit(face, family, line, a, b, phi, c, s);
    });
  }
}

// One family of one face beside the floor, in drawing order: the faces in
// kWallFaces order, each its first family then its second.
struct TWallFamily {
  TRoomFace face;
  int family;  // 0: lines a = i * xInterval; 1: lines b = k * yInterval
};
// Index of a wall family in drawing order (0..9).
constexpr int WallFamilyIndex(TRoomFace face, int family) { return (static_cast<int>(face) - 1) * 2 + family; }
inline constexpr int kWallFamilyCount = 10;

// The faces' dots on a grid of the layout's size: 0 none, else 1 + the wall
// family index of the last family in drawing order whose dot covers the
// pixel. Each face starts with the azimuth pair (1, 0), and its samples are
// walked on every core, each stretch starting with the pair the face's own
// sequential walk holds there. Stops with EPassCancelled once cancelled is
// raised; fraction, when given, follows the walk from `from` to 1.
TFamilyDotMask WallDotMask(int32_t elevationDeg, const TPictureLayout& layout,
                           const std::atomic<bool>* cancelled = nullptr, std::atomic<double>* fraction = nullptr,
                           double from = 0);

// The plain walk of the faces, sample after sample in drawing order, drawing
// each dot in the pen's colour: what WallDotMask is checked against.
void DrawWallsPointByPoint(TCanvas& canvas, int32_t elevationDeg, const TPictureLayout& layout);

// Draws the faces' dots in the pen's colour onto a pass's canvas (nothing
// for a layout without walls).
void DrawRoomWalls(TCanvas& canvas, int32_t elevationDeg, const TPictureLayout& layout,
                   const std::atomic<bool>* cancelled = nullptr, std::atomic<double>* fraction = nullptr,
                   double from = 0);

}  // namespace pexolar
