#include "app/plan_edge_arrows.h"

#include <cmath>

namespace pexolar {

std::vector<TEdgeArrow> EdgeArrows(const TPlanMapping& m, const std::vector<TPlanSight>& sights) {
  std::vector<TEdgeArrow> arrows;
  const double cx = m.width / 2, cy = m.height / 2;
  const double reachX = cx - kEdgeArrowInset, reachY = cy - kEdgeArrowInset;  // from the centre to the inset edge
  if (reachX <= 0 || reachY <= 0) return arrows;
  for (const TPlanSight& s : sights) {
    const double vx = m.ViewX(s.x), vy = m.ViewY(s.y);
    if (!std::isfinite(vx) || !std::isfinite(vy)) continue;
    if (vx >= 0 && vx <= m.width && vy >= 0 && vy <= m.height) continue;  // in sight already
    const double dx = vx - cx, dy = vy - cy;
    // The ray leaves the inset box on the side it reaches first.
    const double t = std::min(dx != 0 ? reachX / std::fabs(dx) : INFINITY, dy != 0 ? reachY / std::fabs(dy) : INFINITY);
    const double length = std::hypot(dx, dy);
    arrows.push_back({QPointF(cx + t * dx, cy + t * dy), QPointF(dx / length, dy / length), s.text, s.colour});
  }
  return arrows;
}

}  // namespace pexolar
