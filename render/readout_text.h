#pragma once
// What the readout says about a pixel of the picture: the window's label and
// the command line's --at print the same text.

#include <string>

#include "render/plane_geometry.h"
#include "render/retina_readout.h"

namespace pexolar {

// What the picture shows at the pixel: dots and circles are black, the
// fixation mark red (over whatever lay there), the rest white.
enum class TPixelShade { White, Black, Red };

// Three lines for pixel (column, row): its direction (angle from the gaze
// and azimuth, in degrees), the plane point seen there, and whether a dot
// covers it and which family, line and sample drew that dot first. Without a
// readout (the last pass read no parameters) only the direction is given.
// Between the first two lines it names what the pixel lies on: a circle,
// and with the geometry of the same parameters a vanishing point (within
// kNearVanishingPoint pixels) or the horizon (within kNearCurve). The
// picture's layout is the readout's, or without one `layout`; the geometry
// is of the same layout.
std::string ReadoutText(const TRetinaReadout* readout, int column, int row, TPixelShade shade,
                        const TPlaneGeometry* geometry = nullptr, const TPictureLayout& layout = {});

// How close to a vanishing point, in pixels, the readout names it.
inline constexpr double kNearVanishingPoint = 3;
// How close to the horizon or a circle, in pixels, the readout names it.
inline constexpr double kNearCurve = 1;

}  // namespace pexolar
