#include "render/retinal_projection.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"

namespace pexolar {

namespace {

// Offsets held here are off every picture, and still fit an int beside its centre.
constexpr long double kFarOffPixels = 1 << 30;

// Compared as the x87 does: an unordered value counts as equal to zero.
bool ComparesEqualToZero(long double v) { return !(v < 0 || v > 0); }

// Round to nearest, ties to even, as a 64-bit integer; outside that range
// (or NaN) the conversion is an invalid operation.
int64_t RoundToInteger(long double v) {
  if (!(v > -9223372036854775808.0L && v < 9223372036854775808.0L)) throw EInvalidOp();
  return llrintl(v);
}

// Degrees to radians as the elevation is converted: exactly to extended
// precision, times pi, over 180, rounded to double.
double RadiansOf(int32_t degrees) { return static_cast<double>(static_cast<long double>(degrees) * kPi / 180.0L); }

// The turned gaze's projection of plane point (x, y): the point's offset
// (x, y, I) in the frame of the gaze turned by the yaw about the plane's
// normal, then the picture turned by the roll about the gaze. Every value in
// extended precision; the polar angle and the azimuth pair rounded to double.
std::optional<double> ProjectTurned(TProjectionState& state, int32_t x, int32_t y) {
  const TTurnedOffset o = TurnedOffsetOf(state.Constants, *state.Turn, x, y, state.Constants.I);
  // On the line of sight the azimuth is undefined and the pair stays.
  if (!ComparesEqualToZero(o.off)) {
    state.AzimuthCos = static_cast<double>(o.right / o.off);
    state.AzimuthSin = static_cast<double>(o.up / o.off);
  }
  if (ComparesEqualToZero(o.depth)) return std::nullopt;
  return static_cast<double>(atan2l(o.off, o.depth));
}

}  // namespace

TTurnedOffset TurnedOffsetOf(const TProjectionConstants& k, const TTurnConstants& t, long double x, long double y,
                             long double z) {
  // The vector seen from the side the yaw turned to: h to the right of the
  // gaze, ahead along the plane in the gaze's direction.
  const long double h = x * t.CosYaw - y * t.SinYaw;
  const long double ahead = x * t.SinYaw + y * t.CosYaw;
  const long double v = ahead * k.CosA - z * k.SinA;  // above the gaze
  return {ahead * k.SinA + z * k.CosA, sqrtl(v * v + h * h), h * t.CosRoll - v * t.SinRoll, h * t.SinRoll + v * t.CosRoll};
}

std::optional<TTurnConstants> TurnConstantsOf(const TGazeTurn& turn) {
  if (turn.IsStraight()) return std::nullopt;
  const long double yaw = RadiansOf(turn.yawDeg), roll = RadiansOf(turn.rollDeg);
  return TTurnConstants{sinl(yaw), cosl(yaw), sinl(roll), cosl(roll)};
}

TProjectionState MakeProjectionState(int32_t elevationDeg, int32_t planeDistance, const TGazeTurn& turn) {
  TProjectionState state = MakeProjectionState(elevationDeg, planeDistance);
  state.Turn = TurnConstantsOf(turn);
  return state;
}

TProjectionState MakeProjectionState(int32_t elevationDeg, int32_t planeDistance) {
  TProjectionState state;
  state.ElevationRad = RadiansOf(elevationDeg);
  state.PlaneDistance = planeDistance;
  TProjectionConstants& k = state.Constants;
  const long double a = state.ElevationRad;
  k.T = tanl(a);
  k.TT = k.T * k.T;
  k.K = k.TT + 1.0L;
  k.SinA = sinl(a);
  k.CosA = cosl(a);
  k.I = planeDistance;
  k.TI = k.T * k.I;
  k.TTI = k.TT * k.I;
  return state;
}

std::optional<double> ProjectToRetina(TProjectionState& state, int32_t x, int32_t y) {
  if (state.Turn) return ProjectTurned(state, x, y);
  const TProjectionConstants& k = state.Constants;
  const long double X = x;
  const long double Y = y;

  // Azimuth: S = ((u*u) + (y - T*I)^2) + (T*y - (T*T)*I)^2 with u = k*x.
  const long double u = k.K * X;
  const long double dy = Y - k.TI;
  const long double dz = k.T * Y - k.TTI;
  const long double S = (u * u + dy * dy) + dz * dz;
  if (!ComparesEqualToZero(S)) {
    const double c = static_cast<double>(u / sqrtl(S));
    const long double root = sqrtl(1.0L - static_cast<long double>(c) * c);
    state.AzimuthCos = c;
    state.AzimuthSin = static_cast<double>(Y >= k.TI ? root : -root);
  }

  // Depth along the gaze; a point exactly 90 degrees away gets no dot.
  const long double ySin = Y * k.SinA;
  const long double D = k.I * k.CosA + ySin;
  if (ComparesEqualToZero(D)) return std::nullopt;

  const long double v = Y * k.CosA - k.I * k.SinA;
  const long double L = sqrtl(v * v + X * X);  // X*X is exact: |x| < 2^32
  const double phi1 = static_cast<double>(atan2l(L / D, 1.0L));
  if (k.T * Y > -k.I) return phi1;  // in front of the eye
  return static_cast<double>(kPi + static_cast<long double>(phi1));  // behind it
}

TDotCentre RetinaDotCentre(double polarAngle, double azimuthCos, double azimuthSin) {
  return *RetinaDotCentreIn(TPictureLayout{}, polarAngle, azimuthCos, azimuthSin);
}

std::optional<TDotCentre> RetinaDotCentreIn(const TPictureLayout& layout, double polarAngle, double azimuthCos,
                                            double azimuthSin) {
  // Equidistant: f(phi) is phi itself, and at 500 pixels the scale is 76
  // exactly, so the default layout forms (phi*c)*76 as the rule says.
  if (!layout.InField(polarAngle)) return std::nullopt;
  const std::optional<long double> f = ProjectedRadius(layout.projection, polarAngle);
  if (!f) return std::nullopt;
  const long double scale = layout.PixelsPerRadian();
  long double ox = (*f * azimuthCos) * scale;
  long double oy = (*f * azimuthSin) * scale;
  if (!layout.IsDefault()) {
    // Far off the picture, where a flat projection sends directions near its
    // edge, the place no longer matters, only that it is off.
    ox = std::clamp(ox, -kFarOffPixels, kFarOffPixels);
    oy = std::clamp(oy, -kFarOffPixels, kFarOffPixels);
  }
  const int centre = layout.Centre();
  return TDotCentre{centre + static_cast<int>(RoundToInteger(ox)), centre - static_cast<int>(RoundToInteger(oy))};
}

void PlotRetinaPoint(TCanvas& canvas, double polarAngle, double azimuthCos, double azimuthSin,
                     const TPictureLayout& layout) {
  const std::optional<TDotCentre> dot = RetinaDotCentreIn(layout, polarAngle, azimuthCos, azimuthSin);
  if (!dot) return;
  const int side = layout.DotSide();
  const int left = dot->px - side / 2, top = dot->py - side / 2;
  canvas.Rectangle(left, top, left + side, top + side);
}

void DrawPlanePoint(TProjectionState& state, TCanvas& canvas, int32_t x, int32_t y, const TPictureLayout& layout) {
  if (const std::optional<double> phi = ProjectToRetina(state, x, y)) {
    PlotRetinaPoint(canvas, *phi, state.AzimuthCos, state.AzimuthSin, layout);
  }
}

}  // namespace pexolar
