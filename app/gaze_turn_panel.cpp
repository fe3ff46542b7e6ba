/*
 * A dialog that edits the gaze's yaw and roll in two spin boxes and shows a room group below them.
 * A change the user makes to either box goes through Report to onTurn, and a change the room group
 * reports goes on to onRoom. SetTurn writes both boxes with their signals blocked, so the form can
 * show a turn without hearing it back. "Straight ahead" zeroes both angles and then reports the
 * turn itself, because the silent SetTurn would not.
 */
#include "app/gaze_turn_panel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdint>

#include "app/room_group.h"

namespace pexolar {

namespace {

// A whole number of degrees once round: -180 to 180, wrapping.
QSpinBox* DegreesBox(const char* name, const QString& tip, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(-180, 180);
  box->setWrapping(true);
  box->setSuffix(QStringLiteral("°"));
  box->setToolTip(tip);
  box->setAccessibleDescription(tip);
  return box;
}

// An angle as the boxes show it: as it is from -180 to 180, else the same
// direction within -180 to 179 (a file or a command line may carry 400).
int ShownDegrees(int32_t degrees) {
  if (degrees >= -180 && degrees <= 180) return degrees;
  // Widened to 64 bits so that adding 180 cannot overflow near the int32 limit. The inner
  // remainder can be negative in C++, so 360 is added before the second remainder. For example,
  // 400 gives 580 % 360 = 220, then 40; -190 gives -10, then 350, then 170; 540 gives -180.
  return static_cast<int>(((static_cast<int64_t>(degrees) + 180) % 360 + 360) % 360 - 180);
}

}  // namespace

TGazeTurnPanel::TGazeTurnPanel(QWidget* parent) : QDialog(parent) {
  setObjectName("GazeTurnPanel");
  setWindowTitle("View");
  setAttribute(Qt::WA_QuitOnClose, false);
  yaw_ = DegreesBox("GazeYaw", "Turns the gaze about the plane's normal; positive turns it right, towards +x", this);
  roll_ = DegreesBox("GazeRoll", "Turns the picture about the gaze; positive turns it anticlockwise", this);
  auto* form = new QFormLayout;
  form->addRow("&Yaw:", yaw_);
  form->addRow("&Roll:", roll_);
  // Made before the buttons, so that Tab reaches it before them.
  room_ = new TRoomGroup(this);
  // onRoom is checked on each call, so it may be set after the panel is built.
  room_->onRoom = [this](const TRoomChoice& room) {
    if (onRoom) onRoom(room);
  };
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* straight = buttons->addButton("&Straight ahead", QDialogButtonBox::ResetRole);
  straight->setObjectName("StraightAhead");
  straight->setToolTip("Yaw and roll back to 0: the gaze the elevation alone sets");
  // Not made the dialog's default button when it takes the focus.
  straight->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(room_);
  layout->addWidget(buttons);

  connect(yaw_, &QSpinBox::valueChanged, this, [this] { Report(); });
  connect(roll_, &QSpinBox::valueChanged, this, [this] { Report(); });
  connect(straight, &QPushButton::clicked, this, [this] {
    // SetTurn blocks both boxes' signals, so Report is needed for the form to hear the zeroed
    // turn.
    SetTurn({});
    Report();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
}

void TGazeTurnPanel::SetTurn(TGazeTurn turn) {
  // Each blocker lifts its box's block when it goes out of scope at the end of the method.
  const QSignalBlocker quietYaw(yaw_), quietRoll(roll_);
  yaw_->setValue(ShownDegrees(turn.yawDeg));
  roll_->setValue(ShownDegrees(turn.rollDeg));
}

void TGazeTurnPanel::SetRoom(const TRoomChoice& room) { room_->SetRoom(room); }

// Read from the boxes, so each angle is within -180 to 180 whatever SetTurn was given.
TGazeTurn TGazeTurnPanel::Turn() const { return {yaw_->value(), roll_->value()}; }

void TGazeTurnPanel::Report() {
  if (onTurn) onTurn(Turn());
}

}  // namespace pexolar
