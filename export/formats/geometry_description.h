#pragma once
// The geometry of a picture as JSON: its parameters, each family's vanishing
// points, the horizon and the counts of samples and dots; on one line for
// JSON lines, and as the cells of a CSV row.

#include <string>
#include <vector>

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

// How much of the document a line holds.
enum class TDescribedParts {
  Parameters,      // the parameters only: never throws for the pass
  WithoutHorizon,  // all but the horizon: the facts of one frame of many
  Everything,      // the whole document
};

// The document on one line, without a newline, for JSON lines: `leading`
// (members such as "\"row\": 3", joined by ", ") first, then the parts.
// Throws as DescribeGeometry does, unless only the parameters are asked for.
std::string DescribeGeometryLine(const TPictureSession& session, const std::string& leading, TDescribedParts parts);

// The same facts as CSV columns: the parameters, the counts, and each
// family's lines, direction and vanishing points ("slant1.toward.x").
std::vector<std::string> DescriptionColumns();
// A session's cells under those columns; those of the geometry empty
// without it (a pass that failed). Throws as DescribeGeometry does when
// the geometry is asked for.
std::vector<std::string> DescriptionCells(const TPictureSession& session, bool withGeometry);

// What --at says of a pixel of a session's picture as a JSON line: `leading`
// first, then "at": [column, row] and, once the pass is done, "readout".
std::string ReadoutLine(const TPictureSession& session, const std::string& leading, int column, int row);

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

}  // namespace pexolar
