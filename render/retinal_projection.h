#pragma once
// Projection of a plane point onto the spherical retina and the dot that
// marks it. All intermediates are 80-bit extended (long double on x86-64);
// values kept between steps are doubles.

#include <cstdint>
#include <optional>

#include "render/canvas.h"
#include "render/picture_layout.h"

namespace pexolar {

inline constexpr int RetinaScale = 76;    // pixels per radian from the gaze
inline constexpr int RetinaCentre = PictureSize / 2;  // x and y of the picture's centre point
// The extended-precision value nearest to pi.
inline constexpr long double kPi = 3.141592653589793238462643383279502884L;
// The double nearest to pi, for what is computed in double precision.
inline constexpr double kPiD = static_cast<double>(kPi);
static_assert(kPiD == 3.141592653589793);

// Values that depend only on the elevation and the distance, formed once per
// pass exactly as each point would form them.
struct TProjectionConstants {
  long double T = 0;     // tan A
  long double TT = 0;    // T*T
  long double K = 1;     // T*T + 1
  long double SinA = 0;  // sin A
  long double CosA = 1;  // cos A
  long double TI = 0;    // T*I
  long double TTI = 0;   // (T*T)*I
  long double I = 0;     // the distance, exactly
};

// The sines and cosines of a turned gaze's yaw and roll, each angle
// deg * pi / 180 rounded to double and its sine and cosine taken in
// extended precision from that double, as the elevation's are.
struct TTurnConstants {
  long double SinYaw = 0, CosYaw = 1;
  long double SinRoll = 0, CosRoll = 1;
};

// The constants of a turn; nothing for a straight one.
std::optional<TTurnConstants> TurnConstantsOf(const TGazeTurn& turn);

// The vector (x, y, z) of the plane's frame (z along its normal) as a turned
// gaze sees it, formed in extended precision as the turned projection forms
// it: its depth along the gaze, how far it lies off the gaze, and that
// offset's parts to the right and up in the rolled picture (right and up
// over off are the azimuth pair). The projection, the geometry and the
// readout all take it from here.
struct TTurnedOffset {
  long double depth, off, right, up;
};
TTurnedOffset TurnedOffsetOf(const TProjectionConstants& k, const TTurnConstants& t, long double x, long double y,
                             long double z);

// The projection's state for one pass. The azimuth pair carries over from
// point to point through all line families; it starts as (1, 0), so that a
// first point on the line of sight behind the eye lands on the 180-degree
// circle to the right of the centre.
struct TProjectionState {
  double ElevationRad = 0;
  int32_t PlaneDistance = 0;
  double AzimuthCos = 1;
  double AzimuthSin = 0;
  TProjectionConstants Constants;
  // Set only for a turned gaze: the points then take the turned projection.
  std::optional<TTurnConstants> Turn;
};

// The state for a pass: ElevationRad = deg * pi / 180 rounded to double,
// tan, sin and cos taken in extended precision from that double.
TProjectionState MakeProjectionState(int32_t elevationDeg, int32_t planeDistance);
// The same with the gaze turned: a straight turn gives exactly the state above.
TProjectionState MakeProjectionState(int32_t elevationDeg, int32_t planeDistance, const TGazeTurn& turn);

// The polar angle of plane point (x, y), or nothing when the point lies 90
// degrees from the gaze (depth compares equal to 0). Updates the azimuth
// pair unless the point lies on the line of sight. A turned gaze's state
// takes the turned projection (docs/turned-gaze.md).
std::optional<double> ProjectToRetina(TProjectionState& state, int32_t x, int32_t y);

// Column and row of the dot's centre for a direction: 250 + Round(phi*c*76),
// 250 - Round(phi*s*76), rounding half to even.
struct TDotCentre {
  int px;
  int py;
};
TDotCentre RetinaDotCentre(double polarAngle, double azimuthCos, double azimuthSin);

// The same rule in any layout: centre + Round((f(phi)*c)*scale), centre -
// Round((f(phi)*s)*scale), f(phi) formed in extended precision from the
// double phi; in the default layout exactly RetinaDotCentre. Nothing where
// the projection shows no direction, or beyond the layout's field of view. Offsets beyond 2^30 pixels, far off
// any picture, are held there.
std::optional<TDotCentre> RetinaDotCentreIn(const TPictureLayout& layout, double polarAngle, double azimuthCos,
                                            double azimuthSin);

// Draws the dot of a direction: in the default layout the 2x2 rectangle
// (px-1, py-1, px+1, py+1); in any layout the square of DotSide() pixels
// whose top left corner is (px - side/2, py - side/2).
void PlotRetinaPoint(TCanvas& canvas, double polarAngle, double azimuthCos, double azimuthSin,
                     const TPictureLayout& layout = {});

// Projects one plane point and plots its dot, if it has one.
void DrawPlanePoint(TProjectionState& state, TCanvas& canvas, int32_t x, int32_t y, const TPictureLayout& layout = {});

}  // namespace pexolar
