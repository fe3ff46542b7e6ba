#pragma once
// How a picture lays out the sphere of directions: its size in pixels and
// the projection that puts a direction at angle c from the gaze at radius
// PixelsPerRadian() * f(c) from the centre. The default is the program's own
// picture: 500 pixels, azimuthal equidistant at 76 pixels per radian.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "render/canvas.h"
#include "render/room_faces.h"

namespace pexolar {

// The radial law f(c) of an azimuthal projection.
enum class TProjection {
  Equidistant,    // f(c) = c: the program's picture, every direction
  Gnomonic,       // f(c) = tan c: a pinhole camera's flat picture, directions within 90 degrees
  Stereographic,  // f(c) = 2 tan(c/2): every direction but the one straight behind
  EqualArea,      // f(c) = 2 sin(c/2): every direction, areas kept
  Orthographic,   // f(c) = sin c: the front half, as a globe seen from afar
};

// The projections in the order they are offered.
inline constexpr TProjection kProjections[] = {TProjection::Equidistant, TProjection::Gnomonic,
                                               TProjection::Stereographic, TProjection::EqualArea,
                                               TProjection::Orthographic};

// The projection's name on the command line and in files ("equal-area").
std::string_view ProjectionName(TProjection projection);
// The projection a name stands for; nothing for a name it does not know.
std::optional<TProjection> ProjectionFromName(std::string_view name);

// f(c) for a direction c radians from the gaze, in extended precision;
// nothing where the projection shows no direction (gnomonic from 90 degrees
// on, stereographic at and past 180, orthographic past 90, equal-area past
// 180). The equidistant one returns c itself for every c.
std::optional<long double> ProjectedRadius(TProjection projection, long double c);

// The angle from the gaze of the directions f puts at radius r >= 0 (in
// radians of the centre's scale); nothing beyond the outer rim of the
// equal-area and orthographic pictures (a hair beyond, from rounding, is on
// it). The equidistant one returns r.
std::optional<long double> AngleAtRadius(TProjection projection, long double r);

// The gaze turned beyond the elevation, in whole degrees: yaw turns it about
// the plane's normal (positive towards +x, as a head turns right), roll
// turns the picture about the gaze (positive anticlockwise, as the world
// looks with the head tilted to the right shoulder). Both 0: the gaze the
// elevation alone sets, drawn by the program's own rules.
struct TGazeTurn {
  int32_t yawDeg = 0;
  int32_t rollDeg = 0;

  bool IsStraight() const { return yawDeg == 0 && rollDeg == 0; }
  friend bool operator==(const TGazeTurn&, const TGazeTurn&) = default;
};

// A picture's size, projection and turn of the gaze, the faces of a room
// it shows beside the floor, and the numbers the passes derive from them.
struct TPictureLayout {
  int size = PictureSize;                              // width and height in pixels
  TProjection projection = TProjection::Equidistant;  // how directions are placed
  TGazeTurn turn{};                                    // the gaze turned beyond the elevation
  TRoomWalls walls{};                                  // faces beside the floor (none: the plane alone)
  // A field of view in whole degrees (0: none): only the directions within
  // it are drawn, at the scale that puts its rim at the picture's edge.
  // Only a projection that shows the rim takes one (WidestField).
  int fieldDeg = 0;

  // x and y of the centre point (a pixel corner): the gaze.
  int Centre() const { return size / 2; }
  // Pixels per radian at the centre: 76 at 500 pixels, in proportion
  // otherwise; with a field of view, (size / 2) / f(field).
  long double PixelsPerRadian() const { return fieldDeg ? FieldScale() : 76.0L * size / 500; }
  // The field of view in radians, in extended precision; nothing without one.
  std::optional<long double> FieldRadians() const;
  // Whether a direction polarAngle radians from the gaze lies in the field
  // of view (every one does without a field).
  bool InField(double polarAngle) const { return !fieldDeg || polarAngle <= *FieldRadians(); }
  // The rim of the field of view, in pixels from the centre: half the size.
  double FieldRimRadius() const { return size / 2.0; }
  // The side of a dot's square, in pixels.
  int DotSide() const { return std::max(1, 2 * size / 500); }
  // Radius of the red fixation disc's box, in pixels.
  int MarkRadius() const { return std::max(1, 4 * size / 500); }
  // Radius in pixels of the circle of directions `degrees` from the gaze,
  // rounded to a whole pixel; nothing when the projection shows none.
  std::optional<int> CircleRadius(int degrees) const;
  // Whether directions are placed as in the program's own picture, every
  // rule as first made (the faces of a room beside the floor do not change
  // where a direction goes).
  bool IsDefault() const {
    return size == PictureSize && projection == TProjection::Equidistant && turn.IsStraight() && fieldDeg == 0;
  }

  friend bool operator==(const TPictureLayout&, const TPictureLayout&) = default;

 private:
  long double FieldScale() const;
};

// The widest field of view, in whole degrees, whose rim the projection
// shows: 180 for the equidistant and equal-area ones, 179 stereographic,
// 89 gnomonic, 90 orthographic.
int WidestField(TProjection projection);

}  // namespace pexolar
