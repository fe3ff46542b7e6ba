#pragma once
// The geometry of a room's faces beside the floor: where the room's three
// directions vanish (ahead and behind, right and left, the zenith and the
// nadir), the image of every line of the faces, and which face's sample drew
// a pixel's dot first. Placed by the faces' own projection (render/room_pass.h):
// the turned gaze's steps, the straight gaze's turn being one of 0 degrees.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/draw_params.h"
#include "render/plane_geometry.h"
#include "render/room_faces.h"

namespace pexolar {

// One of the room's six directions and where its lines meet.
struct TRoomAxisPoint {
  const char* name;                     // "ahead", "behind", "right", "left", "zenith", "nadir"
  std::array<long double, 3> direction;  // unit vector in the floor's frame
  std::optional<TVanishingPoint> place;  // nothing where the direction has no place, or lies straight behind
  std::vector<TRoomFace> faces;          // the faces with drawn lines running this way (the floor's included)
};

// A sample of a face beside the floor.
struct TWallSample {
  TRoomFace face;
  int family;    // 0: the face's first family (upright on a wall), 1: its second
  int64_t line;  // the line's index, -number..number
  int32_t a, b;  // the point in the face's own axes
};

// The point of a face that a direction meets first from the eye.
struct TFaceSeen {
  TRoomFace face;
  double a, b;  // in the face's own axes
};

// What a face's family is called in the readout: "upright line", "level
// line" on a wall; "line running ahead", "line running across" on the ceiling.
const char* FaceFamilyWords(TRoomFace face, int family);

class TRoomGeometry {
 public:
  TRoomGeometry(const TDrawParams& floor, const TPictureLayout& layout, const TProjectionConstants& k);

  // Ahead, behind, right, left, zenith, nadir.
  const std::array<TRoomAxisPoint, 6>& AxisPoints() const { return axes_; }
  // Lines of a face's family the pass draws (0 when none).
  int64_t LineCount(TRoomFace face, int family) const;
  // The image of line (index -number..number) of a face's family.
  TPictureCurve LineImage(TRoomFace face, int family, int64_t line, TLineStretch stretch) const;
  // The sample of a face whose dot the pass drew first on the pixel, if any;
  // nothing too when the faces hold more samples than are traced (2^22).
  std::optional<TWallSample> FirstWallDotAt(int column, int row) const;
  // Whether the faces hold more samples than FirstWallDotAt traces.
  bool Untraced() const;
  // The face, the floor among them, that the direction shown at a place
  // meets first, and where; nothing beyond the picture's outer rim or where
  // the direction leaves the room without meeting a face.
  std::optional<TFaceSeen> FaceSeenAt(TPicturePoint place) const;

 private:
  void TraceDots() const;

  TPictureLayout layout_;
  TProjectionConstants k_;              // the geometry's (render/plane_geometry.h)
  TProjectionConstants passConstants_;  // the pass's, which the dots are found with
  TTurnConstants turn_;
  int32_t floorDistance_;
  std::array<TRoomAxisPoint, 6> axes_;
  mutable std::once_flag traced_;
  mutable std::vector<TWallSample> samples_;  // one per pixel that a face's dot covers first
  mutable std::vector<int32_t> firstAt_;      // per pixel: index in samples_, or -1
};

}  // namespace pexolar
