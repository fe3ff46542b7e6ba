#include "export/formats/geometry_description.h"

#include <charconv>
#include <exception>
#include <ostream>
#include <sstream>

#include "render/dot_count.h"
#include "render/family_names.h"
#include "render/line_family.h"
#include "render/plane_geometry.h"

namespace pexolar {

namespace {

// The shortest text that reads back as the same double.
std::string Number(double v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

void WritePoint(std::ostream& out, const std::optional<TVanishingPoint>& p) {
  if (!p) {
    out << "null";
    return;
  }
  out << "{\"x\": " << Number(p->place.x) << ", \"y\": " << Number(p->place.y) << ", \"angle_deg\": "
      << Number(p->angleDeg) << ", \"azimuth_deg\": " << Number(p->azimuthDeg)
      << ", \"in_picture\": " << (p->inPicture ? "true" : "false") << "}";
}

}  // namespace

std::string DescribeGeometry(const TPictureSession& session) {
  session.RethrowError();
  const TDrawParams params = ConvertParamTexts(session.Texts());
  // A picture the pass cannot finish is not described as if it could be.
  if (const std::exception_ptr failure = PassFamiliesOf(params).failure) std::rethrow_exception(failure);
  const TPictureLayout& layout = session.Layout();
  const TPlaneGeometry& geometry = *session.Geometry();
  std::ostringstream out;
  out << "{\n  \"parameters\": {";
  for (const TDrawParamField& field : kDrawParamFields) {
    out << (&field == &kDrawParamFields.front() ? "\n" : ",\n");
    out << "    \"" << field.optionName << "\": " << params.*field.member;
  }
  out << "\n  },\n";
  if (layout.projection != TProjection::Equidistant)
    out << "  \"projection\": \"" << ProjectionName(layout.projection) << "\",\n";
  out << "  \"families\": [";
  for (const TFamilyGeometry& g : geometry.Families()) {
    out << (&g == &geometry.Families().front() ? "\n" : ",\n");
    out << "    {\"name\": \"" << NamesOf(g.id).key << "\", \"lines\": " << g.lineCount << ", \"direction\": ["
        << Number(g.directionX) << ", " << Number(g.directionY) << "],\n"
        << "     \"vanishing_points\": {\"toward\": ";
    WritePoint(out, g.toward);
    out << ",\n                          \"away\": ";
    WritePoint(out, g.away);
    out << "}}";
  }
  out << "\n  ],\n  \"horizon\": [";
  std::ostringstream starts;
  size_t index = 0;
  for (const TPolyline& piece : geometry.Horizon()) {
    starts << (index == 0 ? "" : ", ") << index;
    for (const TPicturePoint& p : piece) {
      out << (index == 0 ? "\n    " : ",\n    ") << "[" << Number(p.x) << ", " << Number(p.y) << "]";
      ++index;
    }
  }
  out << "\n  ],\n  \"horizon_piece_starts\": [" << starts.str() << "],\n";
  const TDotCount count = session.Counts();
  out << "  \"samples\": " << CountDigits(count.samples) << ",\n  \"dots\": ";
  if (count.dots) out << CountDigits(*count.dots);
  else out << "null";
  out << "\n}\n";
  return out.str();
}

}  // namespace pexolar
