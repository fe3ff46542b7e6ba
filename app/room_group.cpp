/*
 * Builds the Room group: a scene combo, and for each wall face a checkbox and a distance spin box,
 * all mirrored in room_. A user edit changes room_ in place and calls Report, which hands room_ to
 * onRoom. SetRoom rewrites room_ and every control under signal blockers, so nothing is reported
 * back. Choosing another scene replaces room_ with the preset's room, or with the floor alone, and
 * reports it. FillScenes rebuilds the combo from RoomPresets and offers "Other room" only while
 * room_.scene is kOtherRoomScene.
 */
#include "app/room_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace pexolar {

namespace {

// Each face's box, with a key of its own beside the panel's Yaw, Roll and
// Straight ahead.
const char* BoxText(TRoomFace face) {
  switch (face) {
    case TRoomFace::Ceiling: return "C&eiling";
    case TRoomFace::LeftWall: return "&Left wall";
    case TRoomFace::RightWall: return "R&ight wall";
    case TRoomFace::FrontWall: return "&Front wall";
    case TRoomFace::BackWall: return "&Back wall";
    case TRoomFace::Floor: break;
  }
  // The floor gets no box, so it has no box text.
  return "";
}

// "Left wall": a face's words, as a sentence starts them.
QString FaceTitle(TRoomFace face) {
  const QString words = QString::fromUtf8(NamesOf(face).words);
  // Only the first character is raised: "left wall" gives "Left wall".
  return words.left(1).toUpper() + words.mid(1);
}

// A name for the objects of a face's controls: "LeftWall".
QString FaceObjectName(TRoomFace face) {
  QString name;
  // Each word separated by a space starts in upper case and the spaces are dropped: "left wall"
  // gives "LeftWall".
  for (const QString& word : QString::fromUtf8(NamesOf(face).words).split(' ')) name += word.left(1).toUpper() + word.mid(1);
  return name;
}

}  // namespace

TRoomGroup::TRoomGroup(QWidget* parent) : QGroupBox("Room", parent) {
  setObjectName("RoomGroup");
  auto* grid = new QGridLayout(this);
  scene_ = new QComboBox(this);
  scene_->setObjectName("RoomScene");
  scene_->setToolTip("The room around the eye: the floor alone, or a room preset, whose faces and their lines it takes");
  scene_->setAccessibleName("Scene");
  scene_->setAccessibleDescription(scene_->toolTip());
  auto* sceneLabel = new QLabel("Sce&ne:", this);
  sceneLabel->setBuddy(scene_);
  grid->addWidget(sceneLabel, 0, 0);
  grid->addWidget(scene_, 0, 1);
  grid->addWidget(new QLabel("Distance", this), 1, 1);
  for (size_t i = 0; i < kWallFaces.size(); ++i) {
    const TRoomFace face = kWallFaces[i];
    auto* box = new QCheckBox(BoxText(face), this);
    box->setObjectName("Show" + FaceObjectName(face));
    box->setToolTip(QString("Shows the %1 at the distance beside it, its lines as the scene gives them")
                        .arg(QString::fromUtf8(NamesOf(face).words)));
    box->setAccessibleDescription(box->toolTip());
    auto* distance = new QSpinBox(this);
    distance->setObjectName(FaceObjectName(face) + "Distance");
    // The full int32 range, so the spin box never clamps a distance that a scene or file gives.
    distance->setRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    distance->setAccessibleName(FaceTitle(face) + " distance");
    distance->setToolTip(QString("The %1's distance from the eye").arg(QString::fromUtf8(NamesOf(face).words)));
    distance->setAccessibleDescription(distance->toolTip());
    // Rows 0 and 1 hold the scene and the "Distance" heading, so face i sits in row i + 2.
    grid->addWidget(box, static_cast<int>(i) + 2, 0);
    grid->addWidget(distance, static_cast<int>(i) + 2, 1);
    shows_[i] = box;
    distances_[i] = distance;
    connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
      room_.shown[i] = on;
      // A hidden face's distance is greyed out but stays in room_.faces.
      distances_[i]->setEnabled(on);
      // A face over the floor alone makes a room of its own.
      if (on && room_.scene.empty()) {
        room_.scene = kOtherRoomScene;
        // FillScenes blocks the combo's signals, so adding and selecting "Other room" does not run
        // SceneChosen.
        FillScenes();
      }
      Report();
    });
    connect(distance, &QSpinBox::valueChanged, this, [this, i](int value) {
      room_.faces[i].distance = value;
      Report();
    });
  }
  connect(scene_, &QComboBox::currentIndexChanged, this, [this](int index) { SceneChosen(index); });
  // Starts at the floor alone; SetRoom does not call onRoom.
  SetRoom({});
}

void TRoomGroup::FillScenes() {
  // Blocked so that clearing and refilling the combo does not run SceneChosen.
  const QSignalBlocker quiet(scene_);
  scene_->clear();
  scene_->addItem("Floor alone", QString());
  for (const std::string& preset : RoomPresets()) {
    const QString name = QString::fromStdString(preset);
    scene_->addItem(name, name);
  }
  if (room_.scene == kOtherRoomScene) scene_->addItem("Other room", QString(kOtherRoomScene));
  // findData gives -1 for a scene that is not offered, and max turns that into row 0, the floor
  // alone; room_.scene itself is left unchanged.
  scene_->setCurrentIndex(std::max(0, scene_->findData(QString::fromStdString(room_.scene))));
}

void TRoomGroup::SetRoom(const TRoomChoice& room) {
  room_ = room;
  FillScenes();
  for (size_t i = 0; i < kWallFaces.size(); ++i) {
    // Without these blockers, toggled and valueChanged would edit room_ and report while it is
    // only being shown.
    const QSignalBlocker quietBox(shows_[i]), quietDistance(distances_[i]);
    shows_[i]->setChecked(room_.shown[i]);
    distances_[i]->setValue(room_.faces[i].distance);
    distances_[i]->setEnabled(room_.shown[i]);
  }
}

void TRoomGroup::SceneChosen(int index) {
  const std::string scene = scene_->itemData(index).toString().toStdString();
  // Picking the scene already shown changes nothing and reports nothing.
  if (scene == room_.scene) return;
  // Another scene: the other room is no longer offered.
  SetRoom(scene.empty() ? TRoomChoice{} : RoomOfPreset(scene));
  Report();
}

void TRoomGroup::Report() {
  if (onRoom) onRoom(room_);
}

}  // namespace pexolar
