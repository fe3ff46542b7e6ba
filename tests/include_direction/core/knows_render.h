#pragma once
// The core knowing the renderer: refused.
#include "render/canvas.h"
