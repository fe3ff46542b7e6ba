#pragma once
// The View panel's "Room" group: which scene the room's faces come from (the
// floor alone or a room preset), and for each face beside the floor
// whether it shows and its distance from the eye. The form tells it the
// room and hears every change; the faces' other numbers are the scene's.

#include <QGroupBox>
#include <array>
#include <functional>

#include "app/room_choice.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace pexolar {

class TRoomGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TRoomGroup(QWidget* parent = nullptr);

  // Shows the room without reporting it back.
  void SetRoom(const TRoomChoice& room);
  const TRoomChoice& Room() const { return room_; }

  // Called with the new room when the scene, a face's box or its distance changes.
  std::function<void(const TRoomChoice& room)> onRoom;

  QComboBox* Scene() const { return scene_; }
  // The controls of a face beside the floor (not the floor itself).
  QCheckBox* Shows(TRoomFace face) const { return shows_[PlaceOf(face)]; }
  QSpinBox* Distance(TRoomFace face) const { return distances_[PlaceOf(face)]; }

 private:
  static size_t PlaceOf(TRoomFace face) { return static_cast<size_t>(face) - 1; }
  // The scenes offered: the floor alone, the presets, and another room while it is the one shown.
  void FillScenes();
  void SceneChosen(int index);
  void Report();

  TRoomChoice room_;
  QComboBox* scene_ = nullptr;
  std::array<QCheckBox*, kWallFaces.size()> shows_{};
  std::array<QSpinBox*, kWallFaces.size()> distances_{};
};

}  // namespace pexolar
