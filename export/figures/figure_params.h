#pragma once
// The figure options a picture or parameter file holds beside its
// parameters, for --params.

#include <atomic>
#include <string>
#include <vector>

#include "export/params/figure_options.h"

namespace pexolar {

// The figure arguments recorded in a file Pexolar wrote (a figure's PNG,
// SVG, PDF or GIF, or a parameter file with "# figure:" lines), in order;
// none for a plain picture, a file that holds none, or one that is not a
// regular file (a FIFO is read once, for its parameters). The file is read
// as the parameters' readers read it: through a small buffer, the picture
// itself skipped, in time bounded by its length. Throws EPassCancelled once
// stop, when given, is raised.
std::vector<TFigureArg> LoadFigureArgs(const std::string& fileName, const std::atomic<bool>* stop = nullptr);

}  // namespace pexolar
