/*
 * Builds the text the readout gives for one pixel, in a fixed order: its direction, then what it
 * lies on (a reference circle, a vanishing point or the horizon), then the plane point and room
 * face seen there, then which sample drew the dot covering it. Without a readout only the
 * direction and those names are given, and a white pixel stops before any dot search. The dot
 * search asks the readout first and the room's faces second. A dark pixel that neither search
 * explains is named a reference circle.
 */
#include "render/readout_text.h"

#include <cmath>
#include <cstdio>

#include "render/family_names.h"
#include "render/room_geometry.h"

namespace pexolar {

namespace {

// The formats used here are short fixed-point or %g texts, which fit the 64-byte buffer.
std::string Format(const char* format, double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

// Converts radians to degrees and keeps one decimal, so pi/2 reads "90.0°".
std::string Degrees(double radians) { return Format("%.1f", radians * 180 / M_PI) + "°"; }

// Below a million in size a coordinate keeps two decimals. Larger ones, which occur near the
// horizon, keep four significant digits, so 12345678 reads "1.235e+07".
std::string Coordinate(double v) { return std::fabs(v) < 1e6 ? Format("%.2f", v) : Format("%.4g", v); }

std::string SampleText(const TRetinaReadout& readout, const TSampleId& s) {
  const TLineFamily& f = readout.Families()[static_cast<size_t>(s.family)];
  const std::string c = std::to_string(f.LineCoordinate(s.line));
  // The two axis families name their line by x or y. The slanted ones name it by b.
  const std::string line = s.family == TFamilyId::YParallel   ? "x = " + c
                           : s.family == TFamilyId::XParallel ? "y = " + c
                                                              : "b = " + c;
  // Only the y-parallel family runs along y; every other family is sampled along x.
  const char* along = s.family == TFamilyId::YParallel ? "y" : "x";
  return std::string("dot drawn first by the ") + NamesOf(s.family).readout + ",\nline " + std::to_string(s.line) + " (" +
         line + "), sample " + along + " = " + std::to_string(s.along) + ": point (" + std::to_string(s.x) + ", " +
         std::to_string(s.y) + ")";
}

// The radius in pixels of the circle of directions `angle` from the gaze,
// unrounded; nothing when the layout's projection shows none.
std::optional<double> CircleRadius(const TPictureLayout& layout, double angle) {
  // The default picture is equidistant, so its radius is simply proportional to the angle.
  if (layout.IsDefault()) return RetinaScale * angle;
  const std::optional<long double> f = ProjectedRadius(layout.projection, angle);
  if (!f) return std::nullopt;
  return static_cast<double>(*f * layout.PixelsPerRadian());
}

// Whether a place lies on the circle of directions `angle` from the gaze.
bool OnCircle(const TPictureLayout& layout, TPicturePoint place, double angle) {
  const std::optional<double> circle = CircleRadius(layout, angle);
  // The pixel's distance from the picture centre is compared with the circle's radius, with a
  // tolerance of kNearCurve pixels.
  const double radius = std::hypot(place.x - layout.Centre(), place.y - layout.Centre());
  return circle && std::fabs(radius - *circle) <= kNearCurve;
}

// "floor, ceiling and left wall".
std::string FaceList(const std::vector<TRoomFace>& faces) {
  std::string list;
  // No separator goes before the first name, " and " before the last, and ", " between the others.
  // Two faces give "floor and ceiling".
  for (size_t i = 0; i < faces.size(); ++i)
    list.append(i == 0 ? "" : i + 1 == faces.size() ? " and " : ", ").append(NamesOf(faces[i]).words);
  return list;
}

// What the pixel lies on: circles, vanishing points, the horizon; one line each.
std::string Names(const TPictureLayout& layout, TPicturePoint centre, const TPlaneGeometry* geometry) {
  std::string names;
  // The circles depend only on the layout, so they are named even without geometry.
  if (OnCircle(layout, centre, M_PI / 2)) names += "\non the 90° circle: directions at right angles to the gaze";
  if (OnCircle(layout, centre, M_PI)) names += "\non the 180° circle: straight behind the eye";
  if (!geometry) return names;
  for (const TFamilyGeometry& g : geometry->Families()) {
    // A family that draws no lines is skipped, so its vanishing points are never named.
    if (g.lineCount == 0) continue;
    if (g.toward && std::hypot(g.toward->place.x - centre.x, g.toward->place.y - centre.y) <= kNearVanishingPoint)
      names += std::string("\nvanishing point: ") + NamesOf(g.id).lines + " meet here";
    if (g.away && std::hypot(g.away->place.x - centre.x, g.away->place.y - centre.y) <= kNearVanishingPoint)
      names += std::string("\nvanishing point: ") + NamesOf(g.id).lines + " come from here";
  }
  if (const TRoomGeometry* room = geometry->Room())
    for (const TRoomAxisPoint& axis : room->AxisPoints()) {
      // Axis points that belong to no face, or that have no place in the picture, are skipped.
      if (axis.faces.empty() || !axis.place) continue;
      if (std::hypot(axis.place->place.x - centre.x, axis.place->place.y - centre.y) > kNearVanishingPoint) continue;
      names += std::string("\nvanishing point ") + axis.name + ": the lines of the " + FaceList(axis.faces) + " meet here";
    }
  if (DistanceToCurve(geometry->Horizon(), centre) <= kNearCurve) names += "\non the horizon";
  return names;
}

// A face's dot: which face, line and point drew it.
std::string WallSampleText(const TWallSample& s) {
  return std::string("dot drawn first by the ") + NamesOf(s.face).words + "'s " + FaceFamilyWords(s.face, s.family) +
         "s,\nline " + std::to_string(s.line) + ": point (" + std::to_string(s.a) + ", " + std::to_string(s.b) +
         ") of the " + NamesOf(s.face).words;
}

// Why a dot covers a pixel whose own direction misses the plane: the dot's
// point lies elsewhere, and its 2 x 2 dot reaches over.
std::string WhyADotIsHere(const TRetinaReadout& readout, const TSampleId& s, TPicturePoint centre) {
  // A copy is used because ProjectToRetina writes the azimuth pair into the state it is given, and
  // that pair is read below.
  TProjectionState state = readout.State();
  const std::optional<double> phi = ProjectToRetina(state, s.x, s.y);
  if (!phi) return "";
  // f(phi) is phi itself in the equidistant picture.
  const TPictureLayout& layout = readout.Layout();
  const std::optional<long double> p = ProjectedRadius(layout.projection, *phi);
  if (!p) return "";
  const long double scale = layout.PixelsPerRadian(), mid = layout.Centre();
  // The picture's y grows downward, so the sine of the azimuth is subtracted from the centre.
  const double x = static_cast<double>(mid + *p * state.AzimuthCos * scale);
  const double y = static_cast<double>(mid - *p * state.AzimuthSin * scale);
  return std::string("\nthe pixel's own direction misses the plane, but the dot of a point ") +
         (*phi > M_PI / 2 ? "behind" : "in front of") + " the eye, placed " +
         Format("%.2f", std::hypot(x - centre.x, y - centre.y)) + " px away, reaches over it";
}

}  // namespace

std::string ReadoutText(const TRetinaReadout* readout, int column, int row, TPixelShade shade,
                        const TPlaneGeometry* geometry, const TPictureLayout& pictureLayout) {
  const TPictureLayout& layout = readout ? readout->Layout() : pictureLayout;
  // Pixel (c, r) is described at its centre, (c + 0.5, r + 0.5).
  const TPicturePoint centre{column + 0.5, row + 0.5};
  std::string text = "pixel (" + std::to_string(column) + ", " + std::to_string(row) + "): ";
  const std::optional<TRetinaDirection> direction = DirectionAt(centre, layout);
  // A place with no direction lies beyond the picture's rim, which is the 90° circle in the
  // orthographic projection and the 180° circle otherwise.
  if (direction) text += Degrees(direction->polarAngle) + " from the gaze, azimuth " + Degrees(direction->azimuth);
  else if (layout.projection == TProjection::Orthographic) text += "beyond the 90° circle";
  else text += "beyond the 180° circle";
  text += Names(layout, centre, geometry);
  // The last pass read no parameters, so there is no plane point or dot to report.
  if (!readout) return text;

  const std::optional<TPlanePointF> plane = PlanePointAt(readout->State(), centre, layout);
  if (plane) {
    // The pass draws a point behind the eye (over 90 degrees from the gaze)
    // between the two circles.
    const bool behind = direction && direction->polarAngle > M_PI / 2;
    text += "\nmeets the plane at (" + Coordinate(plane->x) + ", " + Coordinate(plane->y) + "), " +
            (behind ? "behind the eye" : "in front of the eye");
  } else {
    text += "\ndoes not meet the plane";
  }
  // The room's lines are reported only when geometry is given and it has faces beside the floor.
  if (const TRoomGeometry* room = geometry ? geometry->Room() : nullptr) {
    if (const std::optional<TFaceSeen> seen = room->FaceSeenAt(centre))
      text += "\nsees the " + std::string(NamesOf(seen->face).words) + " first, at (" + Coordinate(seen->a) + ", " +
              Coordinate(seen->b) + ") on it";
    else
      text += "\nsees no face of the room";
  }

  if (shade == TPixelShade::White) return text + "\nno dot";
  // The fixation mark is drawn over whatever lay at the pixel, so its line is added to every
  // answer below as well as the dot.
  const std::string mark = shade == TPixelShade::Red ? "\nthe fixation mark covers this pixel" : "";
  const TDotFinding found = readout->FirstDotAt(column, row);
  switch (found.kind) {
    case TDotFinding::TKind::Dot:
      // The explanation is added only when the pixel's own direction misses the plane, since only
      // then is the dot's reach surprising.
      return text + mark + "\n" + SampleText(*readout, found.sample) +
             (plane ? "" : WhyADotIsHere(*readout, found.sample, centre));
    // FirstDotAt gave up at its limit on lines or samples checked, so the first dot cannot be
    // named.
    case TDotFinding::TKind::Untraced: return text + mark + "\na dot: too many samples crowd here to name the first";
    case TDotFinding::TKind::NoDot: break;
  }
  // The room's faces are searched only after no sample of the plane's families was found to cover
  // the pixel.
  if (const TRoomGeometry* room = geometry ? geometry->Room() : nullptr) {
    if (const std::optional<TWallSample> wall = room->FirstWallDotAt(column, row))
      return text + mark + "\n" + WallSampleText(*wall);
    if (room->Untraced()) return text + mark + "\na dot: too many samples crowd here to name the first";
  }
  // A black pixel that no dot explains is a reference circle. A red pixel reports only the
  // fixation mark.
  return text + (shade == TPixelShade::Red ? mark : "\nno dot (a reference circle)");
}

}  // namespace pexolar
