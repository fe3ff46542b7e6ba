#pragma once
// Which pexolar-render a copied command line names.

#include <QString>

namespace pexolar {

// The renderer as a shell should call it: its bare name when the PATH finds
// the one in `programFolder` (the running program's folder) or when that
// folder holds none; else the full name of the one in that folder, so that a
// program run from its build folder names its own renderer. `onPath` is
// what the PATH finds, empty for nothing.
QString RenderProgram(const QString& programFolder, const QString& onPath);

// RenderProgram for the running program and the PATH it was given.
QString RenderProgramForThisRun();

}  // namespace pexolar
