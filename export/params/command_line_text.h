#pragma once
// The pexolar-render command that draws the same picture as a set of field
// texts, as one line to paste into a POSIX shell.

#include <string>

#include "export/params/param_file.h"
#include "render/picture_layout.h"

namespace pexolar {

// A word as a shell reads it back unchanged: as it is when it holds only
// characters no shell treats specially, else in single quotes (a ' inside as
// '\''), and, when it holds control bytes (a tab, a newline, an escape), as
// $'...' with those bytes written as \t, \n or \xHH, so that pasting it into
// a terminal types nothing but the word. $'...' is read by bash, zsh, ksh and
// shells of POSIX.1-2024; older ones such as dash do not know it.
std::string ShellQuote(const std::string& word);

// "pexolar-render --elevation-deg=30 -o pexolar.png": one "--name=value" word
// for each text that differs from its field's default, in table order (the
// renderer takes the default for every option left out), then the output.
// The "=" form keeps a value that starts with "-" a value. `program` is the
// renderer as the shell should find it, a bare name or a path. A projection
// other than the equidistant one follows the parameters as --projection=NAME.
std::string RenderCommandLine(const TParamTexts& texts, const std::string& output = "pexolar.png",
                              const std::string& program = "pexolar-render", const TPictureLayout& layout = {});

}  // namespace pexolar
