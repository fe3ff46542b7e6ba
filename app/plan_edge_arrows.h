#pragma once
// Arrows at the edge of the plan view toward the places of interest that
// lie outside it, so that a far point is never lost by zooming or panning.

#include <QColor>
#include <QPointF>
#include <QString>
#include <vector>

#include "app/plan_mapping.h"

namespace pexolar {

// A place on the plane worth pointing to.
struct TPlanSight {
  double x = 0, y = 0;  // plane coordinates
  QString text;         // what it is
  QColor colour;        // the colour it is drawn in
};

// An arrow inside the view's edge, pointing toward a place beyond it.
struct TEdgeArrow {
  QPointF tip;        // the arrow's point, in view pixels
  QPointF direction;  // unit vector from the view's centre toward the place
  QString text;       // what it points to
  QColor colour;      // its colour
};

// How far inside the view's edge the arrows' points lie, in pixels.
inline constexpr double kEdgeArrowInset = 12;

// An arrow for every sight outside the view, where the line from the
// view's centre to the sight crosses the edge (inset by kEdgeArrowInset).
std::vector<TEdgeArrow> EdgeArrows(const TPlanMapping& mapping, const std::vector<TPlanSight>& sights);

}  // namespace pexolar
