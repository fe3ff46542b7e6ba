#pragma once
// "Plane from above": a second window with the plane seen from above. It
// shows the lines of the last pass's four families, a colour each, the foot
// of the eye and the gaze, the line 90 degrees from the gaze and the part of
// the plane in front of the eye. The wheel zooms, a drag pans, a click picks
// a line; from the keyboard + and - zoom, the arrows pan, Home frames the
// pass again, and Esc or Ctrl+W close it. It follows every pass.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/plan_mapping.h"
#include "render/retina_readout.h"

namespace pexolar {

// The colour of a family's lines in the plan view.
QColor FamilyColor(TFamilyId family);

class TPlanView : public QWidget {
  Q_OBJECT

 public:
  TPlanView();

  // The pass to show (nothing: a pass that drew no line); the first one
  // also frames the view around its lines.
  void SetReadout(std::shared_ptr<const TRetinaReadout> readout);
  // A marker at a plane point (the point under the pointer in the picture).
  void SetMarker(std::optional<TPlanePointF> point);
  const std::optional<TPlanePointF>& Marker() const { return marker_; }
  // The picked line, drawn wider.
  void SetPicked(std::optional<TLineId> line);
  const std::optional<TLineId>& Picked() const { return picked_; }

  TPlanMapping& Mapping() { return mapping_; }
  const TPlanMapping& Mapping() const { return mapping_; }
  // Frames the view around the pass's lines, the foot of the eye and the
  // point the gaze meets.
  void FitToPass();

  // The plane point under the pointer as it moves; nothing when it leaves.
  std::function<void(std::optional<TPlanePointF>)> onPointer;
  // A click: the line nearest to it, or nothing when none is near.
  std::function<void(std::optional<TLineId>)> onPick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The lines of every family that show, thinned where they crowd.
  void DrawFamilies(QPainter& painter) const;
  // The foot of the eye, and the gaze up to where it meets the plane.
  void DrawEyeAndGaze(QPainter& painter) const;
  // Ticks and numbers in plane units along the left and bottom edges.
  void DrawAxes(QPainter& painter) const;
  // The elevation, the distance and a colour key of the families.
  void DrawLegend(QPainter& painter) const;

  std::shared_ptr<const TRetinaReadout> readout_;
  std::optional<TPlanePointF> marker_;
  std::optional<TLineId> picked_;
  TPlanMapping mapping_;
  bool framed_ = false;
  std::optional<QPointF> pressAt_, lastDrag_;  // a button held down: where, and the last drag step
  bool dragged_ = false;                        // it moved far enough to pan rather than click
};

}  // namespace pexolar
