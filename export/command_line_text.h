#pragma once
// The pexolar-render command that draws the same picture as a set of field
// texts, as one line to paste into a POSIX shell.

#include <string>

#include "export/param_file.h"

namespace pexolar {

// A word as a POSIX shell reads it back unchanged: as it is when it holds only
// characters no shell treats specially, else in single quotes (a ' inside as '\'').
std::string ShellQuote(const std::string& word);

// "pexolar-render --elevation-deg=30 -o pexolar.png": one "--name=value" word
// for each text that differs from its field's default, in table order (the
// renderer takes the default for every option left out), then the output.
// The "=" form keeps a value that starts with "-" a value.
std::string RenderCommandLine(const TParamTexts& texts, const std::string& output = "pexolar.png");

}  // namespace pexolar
