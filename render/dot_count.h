#pragma once
// How many samples a pass visits and how many of them get a dot, counted
// from the parameters without drawing.

#include <cstdint>
#include <optional>
#include <string>

#include "render/retina_readout.h"

namespace pexolar {

// The samples of a pass and the dots it draws (a sample exactly 90 degrees
// from the gaze gets none, nor one whose direction the projection does not
// show).
// Four families of up to 2^32 lines of 2^32 samples each: more than 64 bits
// hold, so counts are kept in 128.
__extension__ typedef unsigned __int128 TSampleCount;

struct TDotCount {
  TSampleCount samples = 0;
  std::optional<TSampleCount> dots;  // nothing when there are too many samples to check one by one
};

// A count in decimal digits.
std::string CountDigits(TSampleCount count);

// Counts the samples and dots of the families the pass draws.
TDotCount CountDots(const TRetinaReadout& readout);

}  // namespace pexolar
