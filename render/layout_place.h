#pragma once
// Places of one layout's picture turned into places of the program's own
// picture (500 pixels, equidistant) and back: the readout and the geometry
// are worked out in the default picture and carried over.

#include <optional>

#include "render/picture_layout.h"
#include "render/retina_readout.h"

namespace pexolar {

// The place of the default picture that shows the direction the layout
// shows at `place`; nothing beyond the layout's outer rim. The default
// layout gives the place itself.
std::optional<TPicturePoint> DefaultPlaceOf(const TPictureLayout& layout, TPicturePoint place);

// The place of the layout's picture that shows the direction the default
// picture shows at `place`; nothing where the layout shows no such
// direction. The default layout gives the place itself.
std::optional<TPicturePoint> LayoutPlaceOf(const TPictureLayout& layout, TPicturePoint place);

}  // namespace pexolar
