#pragma once
// Text that comes from the user, made safe to print on a terminal, and the
// command's messages that carry it.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"

namespace pexolar {

// Shows control characters as escapes ("\x1b", "\n", "\u009b") so that a
// value echoed in a message cannot move the cursor, change colours or set the
// window's title. Other text, Japanese included, is kept as it is.
std::string EscapeControls(const std::string& text);

// Each problem of the command line on a line of its own, after the
// program's name, then the usage line.
void PrintUsageProblems(const std::string& program, const std::vector<std::string>& problems, std::ostream& err);

// An error as the window's error box shows it, then the system's reason
// behind it, if any.
void PrintError(const EPexolarError& e, std::ostream& err);

// Runs a step that reads the files the command line names. A file it
// cannot take is a usage error, told; a stop while it waits is told too.
// The exit status when the step ended the command, else nothing.
std::optional<int> ReadNamedFiles(const std::function<void()>& read, const std::string& program, std::ostream& err);

}  // namespace pexolar
