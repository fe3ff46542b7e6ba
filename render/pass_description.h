#pragma once
// What a pass drew, in words: the picture's description for screen readers
// in the window and on the page.

#include <string>

#include "render/picture_layout.h"

namespace pexolar {

class TRetinaReadout;

// How a pass ended.
struct TPassOutcome {
  bool cancelled = false;
  std::string error;  // the error box's text; empty when there was none
};

// The elevation and distance, the projection when it is not the
// equidistant one, each family the pass drew with its lines and samples,
// the samples in all (exact, however many), and how the pass ended.
// `readout` is nothing when the pass stopped at a field before drawing any
// line; the projection is then `projection`.
std::string PassDescription(const TRetinaReadout* readout, const TPassOutcome& outcome,
                            TProjection projection = TProjection::Equidistant);

}  // namespace pexolar
