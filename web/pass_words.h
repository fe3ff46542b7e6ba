#pragma once
// What the last pass drew, in words: the page's description of the picture
// for screen readers, in the desktop's sentences.

#include <string>

#include "render/picture_layout.h"

namespace pexolar {

class TRetinaReadout;

// The elevation and distance, each family the pass drew with its lines and
// samples, the samples in all, and the error that ended the pass, if any
// (empty: none). `readout` is nothing when the pass stopped at a field. A
// projection other than the default is named, also when the pass stopped at
// a field.
std::string PassWords(const TRetinaReadout* readout, const std::string& error, EProjection projection);

}  // namespace pexolar
