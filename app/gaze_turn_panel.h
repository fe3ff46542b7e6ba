#pragma once
// "View…": a small window beside the form that turns the gaze beyond the
// elevation, yaw and roll in whole degrees, and puts it straight ahead
// again; and in its "Room" group shows the faces of a room around the eye.
// The form tells it the turn and the room and hears every change.

#include <QDialog>
#include <functional>

#include "app/room_choice.h"
#include "render/picture_layout.h"

class QSpinBox;

namespace pexolar {

class TRoomGroup;

class TGazeTurnPanel : public QDialog {
  Q_OBJECT

 public:
  explicit TGazeTurnPanel(QWidget* parent = nullptr);

  // Shows the turn without reporting it back; an angle beyond -180 to 180
  // as the same direction within them.
  void SetTurn(TGazeTurn turn);
  TGazeTurn Turn() const;

  // Called with the new turn when a spin box changes or "Straight ahead"
  // is pressed.
  std::function<void(TGazeTurn turn)> onTurn;

  QSpinBox* Yaw() const { return yaw_; }
  QSpinBox* Roll() const { return roll_; }

  // Shows the room without reporting it back.
  void SetRoom(const TRoomChoice& room);
  // Called with the new room when the room group changes it.
  std::function<void(const TRoomChoice& room)> onRoom;
  TRoomGroup* Room() const { return room_; }

 private:
  void Report();

  QSpinBox* yaw_ = nullptr;
  QSpinBox* roll_ = nullptr;
  TRoomGroup* room_ = nullptr;
};

}  // namespace pexolar
