#include "render/picture_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/errors.h"
#include "render/family_names.h"
#include "render/label_placement.h"
#include "render/label_text.h"
#include "render/room_geometry.h"

namespace pexolar {

namespace {

// Every k-th line, k chosen so that at most kMostLinesShown are drawn.
int64_t LineStep(int64_t lineCount) { return (lineCount + kMostLinesShown - 1) / kMostLinesShown; }

// What a label adds when only every k-th line of a family is drawn.
std::string SubsetNote(int64_t lineCount) {
  char note[48];
  std::snprintf(note, sizeof note, " (one line in %lld drawn)", static_cast<long long>(LineStep(lineCount)));
  return note;
}

// A length by the square root alone, which every build rounds alike (not
// every library's hypot does), so that the page places as the desktop does.
double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// Points of a curve inside the picture, about `every` apart along it, for a
// label that may name the curve anywhere.
std::vector<TPicturePoint> PointsAlong(const TPictureCurve& curve, int size, double every) {
  std::vector<TPicturePoint> points;
  for (const TPolyline& piece : curve) {
    double since = every;
    for (size_t i = 0; i < piece.size(); ++i) {
      if (i > 0) since += Length(piece[i].x - piece[i - 1].x, piece[i].y - piece[i - 1].y);
      const TPicturePoint& p = piece[i];
      if (since >= every && p.x >= 0 && p.x < size && p.y >= 0 && p.y < size) {
        points.push_back(p);
        since = 0;
      }
    }
  }
  return points;
}

// Sets the pixels a straight segment passes, one per step along its longer side.
void DrawSegment(TCanvas& canvas, TPicturePoint a, TPicturePoint b, TColor colour) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
  for (int i = 0; i <= steps; ++i) {
    const double t = steps > 0 ? static_cast<double>(i) / steps : 0;
    canvas.SetPixel(static_cast<int>(std::floor(a.x + t * dx)), static_cast<int>(std::floor(a.y + t * dy)), colour);
  }
}

}  // namespace

TLabelBox LabelBox(const TOverlayLabel& label) {
  const std::vector<TLabelLine> lines = LabelLines(label);
  double width = 0;
  for (const TLabelLine& line : lines) width = std::max(width, LabelTextWidth(line.text, label.size));
  return {label.at.x, label.at.y - kLabelAscent * label.size, label.at.x + width,
          lines.back().baseline.y + kLabelDescent * label.size};
}

double DefaultLabelSize(const TPictureLayout& layout) { return 12.0 * layout.size / PictureSize; }

double LabelReach(double size) { return kMarkRadius + 14 * size; }

std::optional<unsigned> ParseOverlayParts(std::string_view list, std::string& why) {
  unsigned parts = OverlayNone;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view name = list.substr(start, comma - start);
    if (name == "horizon") parts |= OverlayHorizon;
    else if (name == "vanishing-points") parts |= OverlayVanishingPoints;
    else if (name == "lines") parts |= OverlayLines;
    else if (name == "labels") parts |= OverlayLabels;
    else if (name == "all") parts |= OverlayAll;
    else {
      std::ostringstream text;  // (GCC 12 warns falsely about string concatenation here)
      text << "'" << name << "' is not one of horizon, vanishing-points, lines, labels, all";
      why = text.str();
      return std::nullopt;
    }
    start = comma + 1;
  }
  return parts;
}

TPictureOverlay BuildPictureOverlay(const TPlaneGeometry& geometry, unsigned parts, const TCanvas* picture,
                                    double labelSize) {
  TPictureOverlay overlay;
  const bool labels = parts & OverlayLabels;
  const TPictureLayout& layout = geometry.Layout();
  const double size = labelSize > 0 ? labelSize : DefaultLabelSize(layout);
  std::vector<TLabelRequest> marked, curves;  // the marks' labels are placed first
  // In a room each face has one colour, the floor's families too.
  const TRoomGeometry* room = geometry.Room();
  const auto colourOf = [room](TFamilyId id) { return room ? NamesOf(TRoomFace::Floor).colour : FamilyColour(id); };
  // The middle stroke of each thinned family whose label must say so.
  std::array<std::optional<size_t>, kFamilyCount> unnoted{};
  if (parts & OverlayLines) {
    for (const TFamilyGeometry& g : geometry.Families()) {
      if (g.lineCount == 0) continue;
      const int64_t number = (g.lineCount - 1) / 2, step = LineStep(g.lineCount);
      if (step > 1) unnoted[static_cast<size_t>(g.id)] = overlay.strokes.size() + static_cast<size_t>(number / step);
      // The centre line always, then outwards every step-th line on both
      // sides. A line parallel to the y axis right of the centre is the
      // mirror image of its twin on the left, traced just before, unless
      // the gaze is turned.
      const size_t first = overlay.strokes.size();
      for (int64_t line = -(number / step) * step; line <= number; line += step) {
        const size_t twin = first + static_cast<size_t>((-line + (number / step) * step) / step);
        const TLineFamily& family = geometry.Readout().Families()[static_cast<size_t>(g.id)];
        const bool mirrored = g.id == TFamilyId::YParallel && line > 0 && layout.turn.IsStraight() &&
                              int64_t{family.LineCoordinate(line)} == -int64_t{family.LineCoordinate(-line)};  // (not where the x wraps)
        overlay.strokes.push_back({colourOf(g.id), mirrored ? MirroredCurve(overlay.strokes[twin].curve, geometry.Layout())
                                                                : geometry.LineImage(g.id, line, TLineStretch::Whole)});
      }
    }
  }
  if ((parts & OverlayLines) && room) {
    // Each face's lines in the face's colour, thinned as the floor's are.
    for (TRoomFace face : kWallFaces)
      for (int family = 0; family < 2; ++family) {
        const int64_t count = room->LineCount(face, family);
        if (count == 0) continue;
        const int64_t number = (count - 1) / 2, step = LineStep(count);
        for (int64_t line = -(number / step) * step; line <= number; line += step)
          overlay.strokes.push_back({NamesOf(face).colour, room->LineImage(face, family, line, TLineStretch::Whole)});
      }
  }
  if (parts & OverlayHorizon) {
    overlay.strokes.push_back({kHorizonColour, geometry.Horizon()});
    if (labels) curves.push_back({kHorizonColour, "horizon", PointsAlong(overlay.strokes.back().curve, layout.size, size), false});
  }
  if ((parts & OverlayVanishingPoints) && room) {
    // The room's six directions, each named as artists name the points of
    // a curvilinear grid; the floor's own axis families meet there too.
    for (const TRoomAxisPoint& axis : room->AxisPoints()) {
      if (axis.faces.empty() || !axis.place || !axis.place->inPicture) continue;
      overlay.marks.push_back({kRoomPointColour, axis.place->place});
      if (labels) marked.push_back({kRoomPointColour, axis.name, {axis.place->place}, true});
    }
  }
  if (parts & OverlayVanishingPoints) {
    for (const TFamilyGeometry& g : geometry.Families()) {
      if (g.lineCount == 0) continue;
      // In a room the axis families' points are the room's, named above.
      if (room && (g.id == TFamilyId::YParallel || g.id == TFamilyId::XParallel)) continue;
      const TColor colour = colourOf(g.id);
      if (g.toward && g.toward->inPicture) {
        overlay.marks.push_back({colour, g.toward->place});
        std::string text = std::string(NamesOf(g.id).overlayLines) + " meet here";
        if (unnoted[static_cast<size_t>(g.id)]) {
          text += SubsetNote(g.lineCount);
          if (labels) unnoted[static_cast<size_t>(g.id)].reset();
        }
        if (labels) marked.push_back({colour, text, {g.toward->place}, true});
      }
      if (g.away && g.away->inPicture) {
        overlay.marks.push_back({colour, g.away->place});
        if (labels) marked.push_back({colour, "where they come from", {g.away->place}, true});
      }
    }
  }
  // A thinned family whose meeting point carries no label says so on its middle line.
  for (const TFamilyGeometry& g : geometry.Families()) {
    const std::optional<size_t> middle = unnoted[static_cast<size_t>(g.id)];
    if (!labels || !middle) continue;
    curves.push_back({colourOf(g.id), NamesOf(g.id).overlayLines + SubsetNote(g.lineCount),
                      PointsAlong(overlay.strokes[*middle].curve, layout.size, size), false});
  }
  if (labels) {
    marked.insert(marked.end(), curves.begin(), curves.end());
    // A room's labels keep off its lines, those of the faces and the floor,
    // whether the lines are drawn over the picture or are the picture.
    std::vector<TPictureCurve> roomLines;
    if (room) {
      for (const TFamilyGeometry& g : geometry.Families())
        for (int64_t line = -(g.lineCount - 1) / 2; g.lineCount > 0 && line <= (g.lineCount - 1) / 2; ++line)
          roomLines.push_back(geometry.LineImage(g.id, line, TLineStretch::Sampled));
      for (TRoomFace face : kWallFaces)
        for (int family = 0; family < 2; ++family) {
          const int64_t number = (room->LineCount(face, family) - 1) / 2;
          for (int64_t line = -number; line <= number; ++line)
            roomLines.push_back(room->LineImage(face, family, line, TLineStretch::Sampled));
        }
    }
    TPlacedLabels placed = PlaceLabels(marked, overlay, picture, layout, size, room ? &roomLines : nullptr);
    overlay.labels = std::move(placed.labels);
    for (TOverlayStroke& leader : placed.leaders) overlay.strokes.push_back(std::move(leader));
  }
  return overlay;
}

void DrawPictureOverlay(TCanvas& canvas, const TPictureOverlay& overlay) {
  const TColor pen = canvas.PenColor(), brush = canvas.BrushColor();
  const TBrushStyle style = canvas.BrushStyle();
  for (const TOverlayStroke& stroke : overlay.strokes)
    for (const TPolyline& piece : stroke.curve) {
      if (piece.size() == 1) DrawSegment(canvas, piece[0], piece[0], stroke.colour);
      for (size_t i = 1; i < piece.size(); ++i) DrawSegment(canvas, piece[i - 1], piece[i], stroke.colour);
    }
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  for (const TOverlayMark& mark : overlay.marks) {
    canvas.SetPenColor(mark.colour);
    const int x = static_cast<int>(std::lround(mark.at.x)), y = static_cast<int>(std::lround(mark.at.y));
    canvas.Ellipse(x - kMarkRadius, y - kMarkRadius, x + kMarkRadius, y + kMarkRadius);
  }
  canvas.SetPenColor(pen);
  if (style == TBrushStyle::bsSolid) canvas.SetBrushColor(brush);
  else canvas.SetBrushStyle(style);
}

std::optional<TPictureOverlay> OverlayOverPicture(const TDrawParams& params, const TPictureLayout& layout,
                                                  unsigned parts, const TCanvas& picture) {
  if (parts == OverlayNone) return std::nullopt;
  try {
    return BuildPictureOverlay(TPlaneGeometry(params, layout), parts, &picture);
  } catch (const EPexolarError&) {
    return std::nullopt;  // the program's own refusal of the geometry
  }
}

}  // namespace pexolar
