/*
 * Builds the readout text for one pixel, one line at a time: its direction from the gaze, where
 * its ray meets the plane, and which sample's dot was drawn there first, stopping early when there
 * is no readout or the pixel is white.
 */
#include "app/readout_text.h"

#include <cmath>

#include "app/family_names.h"

namespace pexolar {

namespace {

QString Degrees(double radians) { return QString::number(radians * 180 / kPiD, 'f', 1) + "°"; }

// Two fixed decimals below a million in magnitude, else four significant digits, so 12345678 shows
// as 1.235e+07.
QString Coordinate(double v) {
  return std::fabs(v) < 1e6 ? QString::number(v, 'f', 2) : QString::number(v, 'g', 4);
}

QString SampleText(const TRetinaReadout& readout, const TSampleId& s) {
  // The family's enum value indexes Families(); the line's coordinate is named x for YParallel
  // lines, y for XParallel lines, b for the rest.
  const TFamilyWalk& f = readout.Families()[static_cast<int>(s.family)];
  const qint64 c = f.LineCoordinate(s.line);
  QString line;
  switch (s.family) {
    case TFamilyId::YParallel: line = QString("x = %1").arg(c); break;
    case TFamilyId::XParallel: line = QString("y = %1").arg(c); break;
    default: line = QString("b = %1").arg(c); break;
  }
  const char* along = s.family == TFamilyId::YParallel ? "y" : "x";
  return QString("dot drawn first by the %1,\nline %2 (%3), sample %4 = %5: point (%6, %7)")
      .arg(FamilyName(s.family))
      .arg(s.line)
      .arg(line)
      .arg(along)
      .arg(s.along)
      .arg(s.x)
      .arg(s.y);
}

}  // namespace

QString ReadoutText(const TRetinaReadout* readout, int column, int row, TPixelShade shade) {
  // Measured at the pixel's centre: column 3, row 7 gives (3.5, 7.5).
  const TPicturePoint centre{column + 0.5, row + 0.5};
  QString text = QString("pixel (%1, %2): ").arg(column).arg(row);
  const std::optional<TRetinaDirection> direction = DirectionAt(centre);
  if (direction) text += QString("%1 from the gaze, azimuth %2").arg(Degrees(direction->polarAngle), Degrees(direction->azimuth));
  else text += "beyond the 180° circle";
  if (!readout) return text;

  const std::optional<TPlanePointF> plane = PlanePointAt(readout->State(), centre);
  if (plane) {
    // The pass draws a point behind the eye (over 90 degrees from the gaze)
    // between the two circles.
    const bool behind = direction && direction->polarAngle > kPiD / 2;
    text += QString("\nmeets the plane at (%1, %2), %3")
                .arg(Coordinate(plane->x), Coordinate(plane->y), behind ? "behind the eye" : "in front of the eye");
  } else {
    text += "\ndoes not meet the plane";
  }

  // A white pixel holds no dot, so the readout is not searched.
  if (shade == TPixelShade::White) return text + "\nno dot";
  const QString mark = shade == TPixelShade::Red ? "\nthe fixation mark covers this pixel" : "";
  const TDotFinding found = readout->FirstDotAt(column, row);
  switch (found.kind) {
    case TDotFinding::TKind::Dot: return text + mark + "\n" + SampleText(*readout, found.sample);
    case TDotFinding::TKind::Untraced: return text + mark + "\na dot: too many samples crowd here to name the first";
    case TDotFinding::TKind::NoDot: break;
  }
  // No dot found: a red pixel reports only the fixation mark, any other shade is taken as a
  // reference circle.
  return text + (shade == TPixelShade::Red ? mark : "\nno dot (a reference circle)");
}

}  // namespace pexolar
