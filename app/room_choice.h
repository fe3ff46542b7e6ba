#pragma once
// The room the window shows around the eye, as the View panel offers it: a
// scene the faces' numbers come from (the floor alone, a room preset, or
// another room: one a file or picture brought, or faces shown over the
// floor alone), each face's numbers whether it shows or not, and which faces
// show. The picture's layout takes the faces that show.

#include <array>
#include <string>
#include <vector>

#include "render/room_faces.h"

namespace pexolar {

// The scene of a room that is no preset's: a file's or a picture's, or
// faces shown over the floor alone with their own numbers.
inline constexpr const char* kOtherRoomScene = "other";

struct TRoomChoice {
  // "" for the floor alone, a preset's name, or kOtherRoomScene.
  std::string scene;
  // Every face beside the floor in kWallFaces order: its numbers, and
  // whether it shows. A face that does not show keeps its numbers, so that
  // showing it again brings back its distance.
  std::array<TFaceLines, kWallFaces.size()> faces{};
  std::array<bool, kWallFaces.size()> shown{};

  // The faces that show, as a layout takes them.
  TRoomWalls Walls() const;

  friend bool operator==(const TRoomChoice&, const TRoomChoice&) = default;
};

// The lessons whose files hold a room, in the menu's order: the scenes the
// View panel offers beside the floor alone.
const std::vector<std::string>& RoomPresets();

// The room of a preset: its faces show with its numbers, the others take
// the defaults and do not show. The floor alone for a name that is no
// preset.
TRoomChoice RoomOfPreset(const std::string& name);

// The room that faces read from a file or picture make: the preset whose
// faces they are, if one is, else another room; the floor alone when there
// are none.
TRoomChoice RoomOfWalls(const TRoomWalls& walls);

}  // namespace pexolar
