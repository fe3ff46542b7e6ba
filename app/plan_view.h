#pragma once
// "Plane from above": a second window with the plane seen from above. It
// shows the lines of the last pass's four families, a colour each, the
// footprints of a room's walls in their faces' colours, the foot of the eye
// and the gaze (turned by its yaw), the line 90 degrees from the gaze and
// the part of the plane in front of the eye. The wheel zooms, a drag pans, a click picks
// a line; from the keyboard + and - zoom, the arrows pan, Home (or a
// double-click) frames the pass again, and Esc or Ctrl+W close it. Arrows at
// the edge point to the places of interest beyond it, and labels that would
// overlap others are left out. It follows every pass.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/plan_edge_arrows.h"
#include "app/plan_labels.h"
#include "app/plan_mapping.h"
#include "render/retina_readout.h"

namespace pexolar {

// The colour of a family's lines in the plan view: its colour in the family table.
QColor FamilyQColor(TFamilyId family);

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
  // The places worth an arrow when they leave the view: where the gaze meets
  // the plane, the ends of each family's middle line, and the middle of
  // each wall's footprint.
  std::vector<TPlanSight> Sights() const;
  // The labels the last paint drew, after thinning.
  const std::vector<TPlanLabel>& ShownLabels() const { return shownLabels_; }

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
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The lines of every family that show, thinned where they crowd.
  void DrawFamilies(QPainter& painter) const;
  // Each wall's footprint in its face's colour; their names go to `labels`.
  void DrawWalls(QPainter& painter, std::vector<TPlanLabel>& labels) const;
  // Where the gaze, turned by its yaw, meets the plane (when it does).
  TPlanePointF GazeMeets() const;
  // The foot of the eye, and the gaze up to where it meets the plane; their
  // texts go to `labels`.
  void DrawEyeAndGaze(QPainter& painter, std::vector<TPlanLabel>& labels) const;
  // An arrow at the edge toward each sight beyond it; their texts go to `labels`.
  void DrawEdgeArrows(QPainter& painter, std::vector<TPlanLabel>& labels) const;
  // Ticks along the left and bottom edges; their numbers go to `labels`.
  void DrawAxes(QPainter& painter, std::vector<TPlanLabel>& labels) const;
  // The labels that overlap nothing more important, drawn above the rest.
  void DrawLabels(QPainter& painter, const std::vector<TPlanLabel>& labels, const QRectF& legend);
  // The elevation, the distance and a colour key of the families; the box it covers.
  QRectF DrawLegend(QPainter& painter) const;

  std::shared_ptr<const TRetinaReadout> readout_;
  std::optional<TPlanePointF> marker_;
  std::optional<TLineId> picked_;
  TPlanMapping mapping_;
  bool framed_ = false;
  std::optional<QPointF> pressAt_, lastDrag_;  // a button held down: where, and the last drag step
  bool dragged_ = false;                        // it moved far enough to pan rather than click
  std::vector<TPlanLabel> shownLabels_;         // what the last paint wrote
};

}  // namespace pexolar
