#pragma once
// A sweep as a dialog asks for it: the parameter, from, to, step and a file
// name as texts, checked as the command line checks --sweep and -o.

#include <string>

#include "core/errors.h"
#include "export/sweeps/sweep_writer.h"

namespace pexolar {

// A sweep that cannot be made; what() says why ("sweep: step must not be 0").
class ESweepError : public EPexolarError {
 public:
  using EPexolarError::EPexolarError;
};

// The job for sweeping optionName from..to by step over texts, written to
// output: one file per frame when the name holds a counter, else one animated
// GIF, which the name must then ask for. Throws ESweepError otherwise.
TSweepJob SweepJobFor(const std::string& optionName, const std::string& from, const std::string& to,
                      const std::string& step, const std::string& output, const TParamTexts& texts);

}  // namespace pexolar
