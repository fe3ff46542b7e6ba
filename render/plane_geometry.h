#pragma once
// The geometry a picture teaches, exactly: each family's vanishing points,
// the plane's horizon and the image of every line as curves in the picture.
// Everything is placed by the same rules as the dots (negative-cosine
// elevations, distance 0 and negative, points behind the eye), in real
// picture coordinates before any rounding.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/draw_params.h"
#include "render/retina_readout.h"

namespace pexolar {

// A piece of a curve in the picture: consecutive points joined by straight
// segments, in drawing coordinates (x right, y down).
using TPolyline = std::vector<TPicturePoint>;

// A curve in the picture as continuous pieces; a new piece starts wherever
// the image jumps (across the outer circle, or where a direction has no place).
using TPictureCurve = std::vector<TPolyline>;

// No point of a traced curve lies farther than this from the true curve, in pixels.
inline constexpr double kCurveTolerance = 0.05;

// One vanishing point: where the lines of a family meet in the picture.
struct TVanishingPoint {
  TPicturePoint place{};  // exact picture position
  double angleDeg = 0;    // its distance from the centre as an angle from the gaze
  double azimuthDeg = 0;  // around the centre, 0 to the right, 90 upward
  bool inPicture = false; // whether the place lies inside the picture (500 x 500 by default)
};

// A family's direction on the plane and its two vanishing points.
struct TFamilyGeometry {
  TFamilyId id = TFamilyId::YParallel;
  int64_t lineCount = 0;          // lines the pass draws (0 when the family is off)
  double directionX = 0;          // unit direction of growing sample coordinate
  double directionY = 0;
  std::optional<TVanishingPoint> toward;  // where the lines run to (nothing: no place)
  std::optional<TVanishingPoint> away;    // where they come from
};

// Which part of a line to trace.
enum class TLineStretch {
  Sampled,  // from its first sample to its last
  Whole,    // the whole infinite line, on to both vanishing points
};

// The exact place the projection gives the direction of the vector (x, y, z)
// in the plane's frame (x right, y along the plane, z along the normal
// toward the plane): a plane point (x, y) is the vector (x, y, distance).
// Nothing for a direction exactly 90 degrees from the gaze, for the
// direction straight behind the eye, whose place depends on the point drawn
// before it, and for a direction the layout's projection does not show.
// A layout with a turned gaze takes the turned projection's steps.
std::optional<TPicturePoint> ExactPlaceOf(const TProjectionConstants& k, long double x, long double y, long double z,
                                          const TPictureLayout& layout = {});

// The same with the turn's constants given: the turned projection's steps
// whenever a turn is given, also one of 0 degrees (the faces of a room are
// placed so); the curves are cut, as traced, where a flat projection sends
// them far off.
std::optional<TPicturePoint> FramePlaceOf(const TProjectionConstants& k, const std::optional<TTurnConstants>& turn,
                                          long double x, long double y, long double z, const TPictureLayout& layout);

// The image of the straight line origin + s * direction in the plane's
// frame: for |s| up to half, or, for the whole line, on to both vanishing
// points; placed as FramePlaceOf places.
TPictureCurve StraightLineImage(const TProjectionConstants& k, const std::optional<TTurnConstants>& turn,
                                const std::array<long double, 3>& origin, const std::array<long double, 3>& direction,
                                long double half, TLineStretch stretch, const TPictureLayout& layout);

class TRoomGeometry;  // render/room_geometry.h

// The geometry of one pass's parameters.
class TPlaneGeometry {
 public:
  explicit TPlaneGeometry(const TDrawParams& params, const TPictureLayout& layout = {});

  // The readout of the same parameters (the families as the pass walks them).
  const TRetinaReadout& Readout() const { return readout_; }
  // The layout the geometry is placed in.
  const TPictureLayout& Layout() const { return readout_.Layout(); }
  // The projection's constants the curves are placed with.
  const TProjectionConstants& Constants() const { return k_; }
  // The four families in drawing order, each with its vanishing points.
  const std::array<TFamilyGeometry, kFamilyCount>& Families() const { return families_; }

  // The plane's horizon: the image of the directions parallel to the plane.
  const TPictureCurve& Horizon() const { return horizon_; }
  // The image of one line (index -number..number) of a drawn family.
  TPictureCurve LineImage(TFamilyId family, int64_t line, TLineStretch stretch) const;
  // The geometry of the room's faces beside the floor; nothing without any.
  const TRoomGeometry* Room() const { return room_.get(); }

 private:
  TRetinaReadout readout_;
  TProjectionConstants k_;
  std::optional<TTurnConstants> turn_;  // the gaze's turn, if any
  std::array<TFamilyGeometry, kFamilyCount> families_{};
  TPictureCurve horizon_;  // traced once: the readout asks for it at every move
  std::shared_ptr<const TRoomGeometry> room_;
};

// The angle from the gaze and the azimuth, in degrees, that a picture place
// shows, and whether it lies in the picture.
TVanishingPoint DescribePlace(TPicturePoint place, const TPictureLayout& layout = {});

// The curve mirrored in the picture's vertical centre line (x -> size - x),
// its points in the same order: the image of the plane mirrored in its y axis.
TPictureCurve MirroredCurve(const TPictureCurve& curve, const TPictureLayout& layout = {});

// The shortest distance from a point to a curve, in pixels (infinity for an
// empty curve).
double DistanceToCurve(const TPictureCurve& curve, TPicturePoint point);

}  // namespace pexolar
