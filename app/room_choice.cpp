/*
 * Turns a room's walls into the View panel's TRoomChoice and back. The presets are the lessons
 * whose parameter files hold non-empty walls. ChoiceOf copies each given face and marks it shown,
 * and Walls() keeps only the shown faces. RoomOfWalls compares the walls with each preset's for
 * equality and falls back to kOtherRoomScene. PresetWalls calls LessonFile each time it runs, so
 * RoomOfWalls calls it once per preset.
 */
#include "app/room_choice.h"

#include <optional>

#include "export/params/lessons.h"

namespace pexolar {

namespace {

// Gives nothing when the lesson has no file or its walls are empty, so such a lesson never counts
// as a preset.
std::optional<TRoomWalls> PresetWalls(const std::string& name) {
  const std::optional<TParamFile> file = LessonFile(name);
  if (!file || file->walls.IsEmpty()) return std::nullopt;
  return file->walls;
}

// The faces as given, each that is given showing.
TRoomChoice ChoiceOf(const TRoomWalls& walls, std::string scene) {
  TRoomChoice choice;
  choice.scene = std::move(scene);
  for (size_t i = 0; i < kWallFaces.size(); ++i)
    if (const std::optional<TFaceLines>& face = walls.faces[i]) {
      choice.faces[i] = *face;
      choice.shown[i] = true;
    }
  return choice;
}

}  // namespace

TRoomWalls TRoomChoice::Walls() const {
  TRoomWalls walls;
  for (size_t i = 0; i < kWallFaces.size(); ++i)
    if (shown[i]) walls.faces[i] = faces[i];
  return walls;
}

const std::vector<std::string>& RoomPresets() {
  // A function-local static, so the list is built on the first call and kept for the rest of the
  // run.
  static const std::vector<std::string> presets = [] {
    std::vector<std::string> names;
    for (const TLesson& lesson : Lessons())
      if (PresetWalls(lesson.name)) names.push_back(lesson.name);
    return names;
  }();
  return presets;
}

TRoomChoice RoomOfPreset(const std::string& name) {
  if (const std::optional<TRoomWalls> walls = PresetWalls(name)) return ChoiceOf(*walls, name);
  return {};
}

TRoomChoice RoomOfWalls(const TRoomWalls& walls) {
  // Empty walls give the floor alone, whose scene is "".
  if (walls.IsEmpty()) return {};
  for (const std::string& preset : RoomPresets())
    if (PresetWalls(preset) == walls) return ChoiceOf(walls, preset);
  return ChoiceOf(walls, kOtherRoomScene);
}

}  // namespace pexolar
