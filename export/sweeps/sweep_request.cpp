/*
 * Builds a TSweepJob from a dialog's texts by joining them into NAME=FROM:TO:STEP and running the
 * command line's parse and output checks. Each reason is thrown as ESweepError prefixed "sweep: ".
 * The sweep is checked first, then an empty name, then the name's counter and format; fields not
 * set here keep TSweepJob's defaults.
 */
#include "export/sweeps/sweep_request.h"

namespace pexolar {

TSweepJob SweepJobFor(const std::string& optionName, const std::string& from, const std::string& to,
                      const std::string& step, const std::string& output, const TParamTexts& texts) {
  std::string why;
  const std::optional<TSweep> sweep = ParseSweep(optionName + "=" + from + ":" + to + ":" + step, why);
  if (!sweep) throw ESweepError("sweep: " + why);
  if (output.empty()) throw ESweepError("sweep: name the file to write");
  // The format comes from the name alone, so the counter check below judges the GIF case by its
  // extension.
  const TImageFormat format = FormatForFileName(output);
  if (const std::optional<std::string> problem = SweepOutputProblem(output, format)) throw ESweepError("sweep: " + *problem);
  TSweepJob job;
  job.sweep = *sweep;
  job.texts = texts;
  job.output = output;
  job.format = format;
  return job;
}

}  // namespace pexolar
