#pragma once
// What the last pass drew, in words: the picture's description for screen
// readers.

#include <QString>

namespace pexolar {

class TRetinaReadout;

// How a pass ended.
struct TPassOutcome {
  bool cancelled = false;
  QString error;  // the error box's text; empty when there was none
};

// The elevation and distance, each family the pass drew with its lines and
// samples, the samples in all, and how the pass ended. `readout` is nothing
// when the pass stopped at a field before drawing any line.
QString PassDescription(const TRetinaReadout* readout, const TPassOutcome& outcome);

}  // namespace pexolar
