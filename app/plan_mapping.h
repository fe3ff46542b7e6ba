#pragma once
// The plan view's map between plane coordinates and view pixels: a centre, a
// scale, y growing upward on the screen as on a map.

#include <algorithm>
#include <cmath>

namespace pexolar {

struct TPlanMapping {
  double centreX = 0, centreY = 0;  // the plane point at the view's centre
  double scale = 1;                 // view pixels per plane unit
  double width = 1, height = 1;     // the view's size in pixels

  static constexpr double kMinScale = 1e-9, kMaxScale = 1e4;  // zoom limits

  // View pixel of a plane point.
  double ViewX(double x) const { return width / 2 + (x - centreX) * scale; }
  double ViewY(double y) const { return height / 2 - (y - centreY) * scale; }
  // Plane point of a view pixel.
  double PlaneX(double vx) const { return centreX + (vx - width / 2) / scale; }
  double PlaneY(double vy) const { return centreY - (vy - height / 2) / scale; }

  // Zooms by `factor`, keeping the plane point under (vx, vy) where it is.
  void ZoomAt(double vx, double vy, double factor) {
    const double x = PlaneX(vx), y = PlaneY(vy);
    scale = std::clamp(scale * factor, kMinScale, kMaxScale);
    centreX = x - (vx - width / 2) / scale;
    centreY = y + (vy - height / 2) / scale;
  }
  // Moves the plane with the pointer by (dvx, dvy) view pixels.
  void PanBy(double dvx, double dvy) {
    centreX -= dvx / scale;
    centreY += dvy / scale;
  }
  // Shows the box x0..x1, y0..y1 whole, with a margin.
  void Fit(double x0, double x1, double y0, double y1) {
    centreX = (x0 + x1) / 2, centreY = (y0 + y1) / 2;
    const double w = std::max(x1 - x0, 1.0), h = std::max(y1 - y0, 1.0);
    scale = std::clamp(0.9 * std::min(width / w, height / h), kMinScale, kMaxScale);
  }
};

}  // namespace pexolar
