/*
 * Builds the JSON description of a picture session, its one-line form, its CSV columns and cells,
 * a pixel readout line and a JSON string escaper. Members writes the document body in a fixed
 * order: parameters, then projection, turn, families and room, then the horizon, then the counts.
 * It stops after the parameters when only those are asked for. Any larger part first goes through
 * RequireDrawable, so a session the pass cannot draw throws instead of being described. The CSV
 * side keeps the column names and a session's cells in one shared order.
 */
#include "export/formats/geometry_description.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <exception>
#include <ostream>
#include <sstream>

#include "render/dot_count.h"
#include "render/family_names.h"
#include "render/line_family.h"
#include "render/plane_geometry.h"
#include "render/room_geometry.h"

namespace pexolar {

namespace {

// The shortest text that reads back as the same double.
std::string Number(double v) {
  char buffer[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same double, so
  // 0.1 prints as 0.1 and not with seventeen digits.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// A vanishing point's members, in the document's order; empty for none.
std::vector<std::pair<const char*, std::string>> PointMembers(const std::optional<TVanishingPoint>& p) {
  if (!p) return {};
  return {{"x", Number(p->place.x)},
          {"y", Number(p->place.y)},
          {"angle_deg", Number(p->angleDeg)},
          {"azimuth_deg", Number(p->azimuthDeg)},
          {"in_picture", p->inPicture ? "true" : "false"}};
}
// The member names in PointMembers' order; the CSV columns and cells both rely on the two staying
// in step.
constexpr std::array<const char*, 5> kPointMembers = {"x", "y", "angle_deg", "azimuth_deg", "in_picture"};

void WritePoint(std::ostream& out, const std::optional<TVanishingPoint>& p) {
  if (!p) {
    out << "null";
    return;
  }
  // The first member is opened with the brace and later ones with a comma, so the object comes out
  // as {"x": 1, "y": 2, ...}.
  const char* separator = "{";
  for (const auto& [name, value] : PointMembers(p)) {
    out << separator << "\"" << name << "\": " << value;
    separator = ", ";
  }
  out << "}";
}

// Throws the pass's error when the session's texts cannot be drawn.
void RequireDrawable(const TPictureSession& session) {
  // A failure already stored in the session is rethrown first; the families are then formed again
  // from the texts to catch what the pass would stop on.
  session.RethrowError();
  // A picture the pass cannot finish is not described as if it could be.
  if (const std::exception_ptr failure = PassFamiliesOf(ConvertParamTexts(session.Texts())).failure)
    std::rethrow_exception(failure);
}

void WriteParameters(std::ostream& out, const TDrawParams& params) {
  out << "  \"parameters\": {";
  for (const TDrawParamField& field : kDrawParamFields) {
    out << (&field == &kDrawParamFields.front() ? "\n" : ",\n");
    // Each field reaches its TDrawParams member through a pointer to member and is written under
    // the field's option name.
    out << "    \"" << field.optionName << "\": " << params.*field.member;
  }
  out << "\n  }";
}

// The faces beside the floor, their numbers and lines, and the room's six
// vanishing points with the faces whose lines meet at each.
void WriteRoom(std::ostream& out, const TPictureLayout& layout, const TRoomGeometry& room) {
  out << ",\n  \"room\": {\n    \"faces\": [";
  const char* separator = "\n";
  for (TRoomFace face : kWallFaces) {
    const std::optional<TFaceLines>& f = layout.walls.Of(face);
    // A face the layout has no lines for is left out of the list, not written as null.
    if (!f) continue;
    out << separator << "      {\"name\": \"" << NamesOf(face).key << "\"";
    for (const TFaceNumber& number : kFaceNumbers) out << ", \"" << number.name << "\": " << (*f).*number.member;
    out << ", \"lines\": [" << room.LineCount(face, 0) << ", " << room.LineCount(face, 1) << "]}";
    separator = ",\n";
  }
  out << "\n    ],\n    \"vanishing_points\": [";
  separator = "\n";
  for (const TRoomAxisPoint& axis : room.AxisPoints()) {
    out << separator << "      {\"name\": \"" << axis.name << "\", \"faces\": [";
    for (size_t i = 0; i < axis.faces.size(); ++i) out << (i ? ", " : "") << "\"" << NamesOf(axis.faces[i]).key << "\"";
    out << "], \"place\": ";
    WritePoint(out, axis.place);
    out << "}";
    separator = ",\n";
  }
  out << "\n    ]\n  }";
}

void WriteFamilies(std::ostream& out, const TPictureSession& session) {
  const TPlaneGeometry& geometry = *session.Geometry();
  // The projection is written only when it is not the equidistant one, and the yaw and roll only
  // when the gaze is turned.
  if (session.Layout().projection != TProjection::Equidistant)
    out << "  \"projection\": \"" << ProjectionName(session.Layout().projection) << "\",\n";
  if (const TGazeTurn& turn = session.Layout().turn; !turn.IsStraight())
    out << "  \"yaw_deg\": " << turn.yawDeg << ",\n  \"roll_deg\": " << turn.rollDeg << ",\n";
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
  out << "\n  ]";
  if (const TRoomGeometry* room = geometry.Room()) WriteRoom(out, session.Layout(), *room);
}

void WriteHorizon(std::ostream& out, const TPictureSession& session) {
  out << "  \"horizon\": [";
  std::ostringstream starts;
  size_t index = 0;
  // The pieces are flattened into one list of points, and the index of each piece's first point
  // goes to horizon_piece_starts: pieces of three and two points give five points and starts [0,
  // 3].
  for (const TPolyline& piece : session.Geometry()->Horizon()) {
    starts << (index == 0 ? "" : ", ") << index;
    for (const TPicturePoint& p : piece) {
      out << (index == 0 ? "\n    " : ",\n    ") << "[" << Number(p.x) << ", " << Number(p.y) << "]";
      ++index;
    }
  }
  out << "\n  ],\n  \"horizon_piece_starts\": [" << starts.str() << "]";
}

std::string DotsText(const TDotCount& count) { return count.dots ? CountDigits(*count.dots) : "null"; }

void WriteCounts(std::ostream& out, const TPictureSession& session) {
  const TDotCount count = session.Counts();
  out << "  \"samples\": " << CountDigits(count.samples) << ",\n  \"dots\": " << DotsText(count);
}

// The document's members, as DescribeGeometry lays them out.
std::string Members(const TPictureSession& session, TDescribedParts parts) {
  // Only the parameters-only part skips the drawability check, which is why it never throws for
  // the pass.
  if (parts != TDescribedParts::Parameters) RequireDrawable(session);
  std::ostringstream out;
  WriteParameters(out, ConvertParamTexts(session.Texts()));
  if (parts == TDescribedParts::Parameters) return out.str();
  out << ",\n";
  WriteFamilies(out, session);
  out << ",\n";
  // The horizon is written only for the whole document, between the families and the counts.
  if (parts == TDescribedParts::Everything) {
    WriteHorizon(out, session);
    out << ",\n";
  }
  WriteCounts(out, session);
  return out.str();
}

// The laid-out text on one line: each line break and its indent go, or
// become one blank after a comma or colon.
std::string OneLine(const std::string& text) {
  std::string line;
  // Scanning starts at the first non-blank, and each line break is dropped with the indent after
  // it. A blank goes in only after a comma or colon, so a line ending in a comma joins the next
  // indented member as ", b", while one ending in a brace joins with no blank.
  for (size_t i = text.find_first_not_of(' '); i < text.size(); ++i) {
    if (text[i] != '\n') {
      line += text[i];
      continue;
    }
    while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    if (!line.empty() && (line.back() == ',' || line.back() == ':')) line += ' ';
  }
  return line;
}

}  // namespace

std::string DescribeGeometry(const TPictureSession& session) {
  return "{\n" + Members(session, TDescribedParts::Everything) + "\n}\n";
}

std::string DescribeGeometryLine(const TPictureSession& session, const std::string& leading, TDescribedParts parts) {
  return "{" + leading + (leading.empty() ? "" : ", ") + OneLine(Members(session, parts)) + "}";
}

std::vector<std::string> DescriptionColumns() {
  std::vector<std::string> columns;
  for (const TDrawParamField& field : kDrawParamFields) columns.emplace_back(field.optionName);
  // The columns run parameters, then samples and dots, then thirteen per family: its lines, two
  // direction components, and five members each for toward and away.
  columns.insert(columns.end(), {"samples", "dots"});
  for (const TFamilyNames& family : kFamilyNames) {
    const std::string key = family.key;
    columns.insert(columns.end(), {key + ".lines", key + ".direction.x", key + ".direction.y"});
    for (const char* end : {".toward.", ".away."})
      for (const char* member : kPointMembers) columns.push_back(key + end + member);
  }
  return columns;
}

std::vector<std::string> DescriptionCells(const TPictureSession& session, bool withGeometry) {
  if (withGeometry) RequireDrawable(session);
  std::vector<std::string> cells;
  const TDrawParams params = ConvertParamTexts(session.Texts());
  for (const TDrawParamField& field : kDrawParamFields) cells.push_back(std::to_string(params.*field.member));
  if (!withGeometry) {
    // Without geometry, the row is padded with empty cells to the full column count, so every row
    // has the same width.
    cells.resize(DescriptionColumns().size());
    return cells;
  }
  const TDotCount count = session.Counts();
  // A missing dot total becomes an empty cell, where the JSON writes null.
  cells.insert(cells.end(), {CountDigits(count.samples), count.dots ? CountDigits(*count.dots) : ""});
  for (const TFamilyGeometry& g : session.Geometry()->Families()) {
    cells.insert(cells.end(), {std::to_string(g.lineCount), Number(g.directionX), Number(g.directionY)});
    for (const std::optional<TVanishingPoint>* point : {&g.toward, &g.away}) {
      const auto members = PointMembers(*point);
      // A family with no point in that direction gets five empty cells, which keeps the later
      // columns aligned.
      for (size_t i = 0; i < kPointMembers.size(); ++i) cells.push_back(members.empty() ? "" : members[i].second);
    }
  }
  return cells;
}

std::string ReadoutLine(const TPictureSession& session, const std::string& leading, int column, int row) {
  std::string line = "{" + leading + (leading.empty() ? "" : ", ") + "\"at\": [" + std::to_string(column) + ", " +
                     std::to_string(row) + "]";
  // The readout is asked for only once the pass has ended as Done; before that, the line carries
  // just the position.
  if (session.End() == TPassEnd::Done) line += ", \"readout\": " + JsonString(session.ReadoutAt(column, row));
  return line + "}";
}

std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (c == '\n') {
      json += "\\n";
    } else if (c == '\t') {
      json += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      json += escape;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

}  // namespace pexolar
