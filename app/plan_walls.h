#pragma once
// What the plan view shows of a room and of a turned gaze on the floor seen
// from above: each wall's footprint, and the way the gaze looks along the
// floor once turned by its yaw.

#include <cstdint>
#include <vector>

#include "render/line_family.h"
#include "render/picture_layout.h"
#include "render/room_faces.h"

namespace pexolar {

// Where a wall stands on the floor: the segment at its distance over the
// stretch its lines cover (the left and right walls across x = -d and d,
// the front and back walls across y = d and -d).
struct TWallFootprint {
  TRoomFace face;
  int32_t distance;
  TPlanePointF from, to;
};

// The footprints of the walls that show and draw lines, in face order; the
// ceiling stands on no line of the floor.
std::vector<TWallFootprint> WallFootprints(const TRoomWalls& walls);

// The unit direction along the floor in which the gaze looks: +y turned
// towards +x by the yaw, (sin yaw, cos yaw).
TPlanePointF GazeAhead(const TGazeTurn& turn);

}  // namespace pexolar
