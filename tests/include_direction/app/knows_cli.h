#pragma once
// The window knowing the command line: refused.
#include "cli/render_command.h"
