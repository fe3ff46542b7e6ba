#pragma once
// The picture files knowing the renderer and the core: allowed.
#include "core/errors.h"
#include "render/canvas.h"
