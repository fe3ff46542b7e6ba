#pragma once
// pexolar-render over a conditions table: the table checked, then a frame
// drawn per row, with what the run did told on standard error.

#include <iosfwd>
#include <string>

#include "cli/render_command.h"
#include "export/sweeps/stimulus_set.h"

namespace pexolar {

// Checks the table (a mistake is a usage error, exit 2, before anything
// is drawn), then draws the rows chosen. Frames that fail are told one a
// line and the run goes on (exit 1 at the end); a stop (Ctrl-C, a write
// error, --stop-on-error) says how many frames were written. JSON lines of
// --describe and --at go to out.
int RunStimulusCommand(TStimulusJob job, const std::string& program, std::ostream& out, std::ostream& err,
                       const TRenderTerminal& terminal);

}  // namespace pexolar
