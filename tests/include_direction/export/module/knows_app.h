#pragma once
// A module in a subfolder of the picture files knowing the window: refused,
// as it would be one folder up.
#include "app/main_window.h"
