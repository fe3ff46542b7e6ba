#pragma once
// The application's title, which the error box shows as its caption.

#include <QString>

namespace pexolar {

// The program file's name without its folder and without everything from
// its first "." on, with every letter after the first in lower case.
QString ApplicationTitle(const QString& programPath);

// The title of the running program.
QString ApplicationTitle();

}  // namespace pexolar
