/*
 * Runs a conditions-table job from the command line. The table is checked inside ReadNamedFiles,
 * so a bad table ends with exit 2 before any frame is drawn. The job's print, rowFailed and
 * progress callbacks are then tied to out and err before RunStimulusSet draws. The progress line
 * is redrawn in place with "\r" and closed by endProgress before any other message, so no message
 * lands in the middle of it.
 */
#include "cli/stimulus_command.h"

#include <ostream>

#include "cli/terminal_text.h"
#include "core/errors.h"
#include "export/params/param_file.h"
#include "export/sweeps/stimulus_request.h"
#include "render/pass_control.h"

namespace pexolar {

int RunStimulusCommand(TStimulusJob job, const std::string& program, std::ostream& out, std::ostream& err,
                       const TRenderTerminal& terminal) {
  // The job shares the terminal's stop flag, so a signal that sets it is seen while the rows run.
  job.cancelled = terminal.interrupted;
  TStimulusPlan plan;
  if (const std::optional<int> stopped = ReadNamedFiles([&] { plan = CheckStimulusSet(job); }, program, err))
    return *stopped;

  bool progressShown = false;
  const auto endProgress = [&] {
    if (progressShown) err << "\n";
    progressShown = false;
  };
  job.print = [&](const std::string& line) {
    out << line << "\n" << std::flush;
    // A refused write on standard output ends the run as a write error instead of dropping
    // description lines unseen.
    if (!out) throw EWriteError("standard output refused the description");
  };
  job.rowFailed = [&](const std::string& message) {
    endProgress();
    err << EscapeControls(message) << "\n";
  };
  job.progress = [&](int64_t done, int64_t frames) {
    if (!terminal.showProgress) return;
    err << "\rframe " << done << " of " << frames << std::flush;
    progressShown = true;
  };
  TStimulusReport report;
  // What was written, when not every frame was.
  const auto tellWritten = [&] {
    err << StimulusWrittenText(plan, report, job.output.has_value(), EscapeControls) << "\n";
  };
  try {
    RunStimulusSet(job, plan, report);
  } catch (const EPassCancelled&) {
    endProgress();
    err << "interrupted\n";
    tellWritten();
    return kExitInterrupted;
  } catch (const EPexolarError& e) {
    endProgress();
    PrintError(e, err);
    tellWritten();
    // If the stop flag is already set when an error arrives, the run still exits 130 as for a
    // cancel.
    return terminal.interrupted && *terminal.interrupted ? kExitInterrupted : kExitFailed;
  }
  endProgress();
  // Failed rows were already told one per line; only then come the count of what was written and
  // exit 1.
  if (report.rowsFailed == 0) return kExitOk;
  tellWritten();
  return kExitFailed;
}

}  // namespace pexolar
