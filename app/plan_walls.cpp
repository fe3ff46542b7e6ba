#include "app/plan_walls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace pexolar {

namespace {

// The stretch of a face's first axis that its lines cover, or nothing when
// it draws no line. Its first family's lines stand at a = i * xInterval,
// its second runs from a = -moveX to moveX.
std::optional<std::pair<double, double>> FaceSpan(const TFaceLines& f) {
  std::optional<std::pair<double, double>> span;
  const auto take = [&span](double low, double high) {
    span = span ? std::pair{std::min(span->first, low), std::max(span->second, high)} : std::pair{low, high};
  };
  if (f.xNumber > 0 && f.moveY >= 0) {
    const double reach = std::fabs(static_cast<double>(f.xNumber) * f.xInterval);
    take(-reach, reach);
  }
  if (f.yNumber > 0 && f.moveX >= 0) take(-static_cast<double>(f.moveX), f.moveX);
  return span;
}

}  // namespace

std::vector<TWallFootprint> WallFootprints(const TRoomWalls& walls) {
  std::vector<TWallFootprint> footprints;
  for (TRoomFace face : kWallFaces) {
    const std::optional<TFaceLines>& lines = walls.Of(face);
    if (face == TRoomFace::Ceiling || !lines) continue;
    const std::optional<std::pair<double, double>> span = FaceSpan(*lines);
    if (!span) continue;
    // The face's points with b = 0, where it meets the eye's level; their x and y are the floor's.
    const auto at = [&](double a) {
      const TFrameVector n = FaceNormal(face), along = FaceDirection(face, a, 0);
      const double d = lines->distance;
      return TPlanePointF{static_cast<double>(along.x) + static_cast<double>(n.x) * d,
                          static_cast<double>(along.y) + static_cast<double>(n.y) * d};
    };
    footprints.push_back({face, lines->distance, at(span->first), at(span->second)});
  }
  return footprints;
}

TPlanePointF GazeAhead(const TGazeTurn& turn) {
  if (turn.yawDeg == 0) return {0, 1};
  const double yaw = static_cast<double>(turn.yawDeg) * std::numbers::pi / 180;
  return {std::sin(yaw), std::cos(yaw)};
}

}  // namespace pexolar
