#pragma once
// The geometry of a picture as JSON: its parameters, each family's vanishing
// points, the horizon and the counts of samples and dots.

#include <string>

#include "core/draw_params.h"
#include "render/picture_layout.h"
#include "render/picture_session.h"

namespace pexolar {

// The JSON document pexolar-render --describe prints (docs/file-formats.md
// gives its fields) for a session's texts and layout, ending in a newline.
// Places are those of the layout's picture; a projection other than the
// equidistant one is named. Counts are exact, however large. A pass that
// failed, or texts the pass stops on (a slanted family whose slope cannot
// be formed), throw the pass's error, as drawing them does.
std::string DescribeGeometry(const TPictureSession& session);

}  // namespace pexolar
