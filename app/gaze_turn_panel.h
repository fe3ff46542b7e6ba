#pragma once
// "View…": a small window beside the form that turns the gaze beyond the
// elevation, yaw and roll in whole degrees, and puts it straight ahead
// again. It holds no state of its own: the form tells it the turn and
// hears every change.

#include <QDialog>
#include <functional>

#include "render/picture_layout.h"

class QSpinBox;

namespace pexolar {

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

 private:
  void Report();

  QSpinBox* yaw_ = nullptr;
  QSpinBox* roll_ = nullptr;
};

}  // namespace pexolar
