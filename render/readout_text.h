#pragma once
// What the readout says about a pixel of the picture: the window's label and
// the command line's --at print the same text.

#include <string>

#include "render/retina_readout.h"

namespace pexolar {

// What the picture shows at the pixel: dots and circles are black, the
// fixation mark red (over whatever lay there), the rest white.
enum class TPixelShade { White, Black, Red };

// Three lines for pixel (column, row): its direction (angle from the gaze
// and azimuth, in degrees), the plane point seen there, and whether a dot
// covers it and which family, line and sample drew that dot first. Without a
// readout (the last pass read no parameters) only the direction is given.
std::string ReadoutText(const TRetinaReadout* readout, int column, int row, TPixelShade shade);

}  // namespace pexolar
