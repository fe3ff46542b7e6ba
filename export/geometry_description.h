#pragma once
// The geometry of a picture as JSON: its parameters, each family's vanishing
// points, the horizon and the counts of samples and dots.

#include <string>

#include "core/draw_params.h"

namespace pexolar {

// The JSON document pexolar-render --describe prints (docs/file-formats.md
// gives its fields), ending in a newline.
std::string DescribeGeometry(const TDrawParams& params);

}  // namespace pexolar
