#pragma once
// How many samples a pass visits and how many of them get a dot, counted
// from the parameters without drawing.

#include <cstdint>
#include <optional>

#include "render/retina_readout.h"

namespace pexolar {

// The samples of a pass and the dots it draws (a sample exactly 90 degrees
// from the gaze gets none, nor one whose direction the projection does not
// show).
struct TDotCount {
  uint64_t samples = 0;
  std::optional<uint64_t> dots;  // nothing when there are too many samples to check one by one
};

// Counts the samples and dots of the families the pass draws.
TDotCount CountDots(const TRetinaReadout& readout);

}  // namespace pexolar
