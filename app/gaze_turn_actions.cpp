// Turning the gaze in the window: the "View…" panel and the picture's drag
// with Shift, which turns the yaw across and steps the elevation, through
// its field, up and down; and the room the panel shows around the eye.

#include <QAction>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/elevation_scroll_bar.h"
#include "app/gaze_turn_panel.h"
#include "app/main_window.h"
#include "app/picture_view.h"
#include "core/errors.h"

namespace pexolar {

namespace {

// An angle in whole degrees brought into -180 to 179, as the panel's wrapping boxes go round.
int32_t WrappedDegrees(int64_t degrees) { return static_cast<int32_t>(((degrees + 180) % 360 + 360) % 360 - 180); }

}  // namespace

void TForm1::ConnectGazeTurn() {
  // No field and no other command uses the key.
  AddCommand("ViewTurn", "View…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), [this] { Handle(&TForm1::ShowTurnPanel); })
      ->setToolTip("Turns the gaze beyond the elevation (yaw and roll) and shows a room around the eye");
  Image1->onTurnDrag = [this](std::optional<QPoint> offset) { TurnDrag(offset); };
}

void TForm1::ShowTurnPanel() {
  if (!turnPanel_) {
    turnPanel_ = std::make_unique<TGazeTurnPanel>();
    turnPanel_->onTurn = [this](TGazeTurn turn) { Handle([this, turn] { SetGazeTurn(turn); }); };
    turnPanel_->onRoom = [this](const TRoomChoice& room) { Handle([this, room] { SetRoom(room); }); };
    turnPanel_->adjustSize();
    PlaceBeside(*turnPanel_);
  }
  turnPanel_->SetTurn(layout_.turn);
  turnPanel_->SetRoom(room_);
  turnPanel_->show();
  turnPanel_->raise();
  turnPanel_->activateWindow();
}

void TForm1::SetGazeTurn(TGazeTurn turn) {
  layout_.turn = turn;
  if (turnPanel_) turnPanel_->SetTurn(turn);
  RunPass();
}

void TForm1::KeepRoom(const TRoomChoice& room) {
  room_ = room;
  layout_.walls = room.Walls();
  if (turnPanel_) turnPanel_->SetRoom(room);
}

void TForm1::SetRoom(const TRoomChoice& room) {
  KeepRoom(room);
  RunPass();
}

void TForm1::TurnDrag(std::optional<QPoint> offset) {
  if (!offset) {
    turnDragStart_.reset();
    return;
  }
  if (!turnDragStart_) {
    std::optional<int32_t> elevation;
    try {
      elevation = TextToInteger(Edit1->text().toStdString());
    } catch (const EConvertError&) {
      // A field that holds no whole number keeps its text; the drag turns the yaw alone.
    }
    turnDragStart_ = TTurnDragStart{layout_.turn.yawDeg, elevation};
  }
  // A degree per degree of the picture's own scale near its centre: right
  // turns the gaze right, up raises it.
  const double pixelsPerDegree = static_cast<double>(layout_.PixelsPerRadian()) * std::numbers::pi / 180;
  const int32_t yaw = WrappedDegrees(turnDragStart_->yawDeg + std::lround(offset->x() / pixelsPerDegree));
  std::optional<int32_t> elevation;
  if (const std::optional<int32_t> from = turnDragStart_->elevationDeg) {
    // Up to straight along the plane and down to straight at it, or as far
    // as a typed elevation beyond them already was.
    const int64_t wanted = *from - std::lround(offset->y() / pixelsPerDegree);
    elevation = static_cast<int32_t>(std::clamp<int64_t>(wanted, std::min(*from, -90), std::max(*from, 90)));
  }
  const QString elevationText = elevation ? QString::number(*elevation) : Edit1->text();
  if (yaw == layout_.turn.yawDeg && elevationText == Edit1->text()) return;
  Handle([this, yaw, elevationText] {
    Edit1->setText(elevationText);
    MoveThumbTo(elevationText.toStdString());
    SetGazeTurn({yaw, layout_.turn.rollDeg});
  });
}

}  // namespace pexolar
