#include "render/picture_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "render/family_names.h"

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

// The place of a curve farthest up and to the left inside the picture,
// where its label goes, clear of the vanishing points on the centre lines.
std::optional<TPicturePoint> UpperLeftOf(const TPictureCurve& curve, int size) {
  std::optional<TPicturePoint> best;
  for (const TPolyline& piece : curve)
    for (const TPicturePoint& p : piece)
      if (p.x >= 60 && p.x < size && p.y >= 12 && p.y < size && (!best || p.x + p.y < best->x + best->y)) best = p;
  return best;
}

// About how wide a label is in the 11-pixel font the front ends use.
double LabelWidth(const std::string& text) { return 6.0 * static_cast<double>(text.size()); }

// A label beside a mark, on the side away from the centre and inside the picture.
TOverlayLabel LabelBeside(const TPictureLayout& layout, TColor colour, TPicturePoint at, double dy, std::string text) {
  const double width = LabelWidth(text);
  const double wanted = at.x >= layout.Centre() ? at.x + 7 : at.x - 7 - width;
  const double x = std::clamp(wanted, 2.0, std::max(2.0, layout.size - 2 - width));
  // Pushed back from the edge, it moves away from its mark's row as well.
  const double y = at.y + dy + (x == wanted ? 0 : dy < 0 ? -24 : 24);
  return {colour, {x, y}, std::move(text)};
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

TPictureOverlay BuildPictureOverlay(const TPlaneGeometry& geometry, unsigned parts) {
  TPictureOverlay overlay;
  const bool labels = parts & OverlayLabels;
  // The middle stroke of each thinned family whose label must say so.
  std::array<std::optional<size_t>, kFamilyCount> unnoted{};
  if (parts & OverlayLines) {
    for (const TFamilyGeometry& g : geometry.Families()) {
      if (g.lineCount == 0) continue;
      const int64_t number = (g.lineCount - 1) / 2, step = LineStep(g.lineCount);
      if (step > 1) unnoted[static_cast<size_t>(g.id)] = overlay.strokes.size() + static_cast<size_t>(number / step);
      // The centre line always, then outwards every step-th line on both
      // sides. A line parallel to the y axis right of the centre is the
      // mirror image of its twin on the left, traced just before.
      const size_t first = overlay.strokes.size();
      for (int64_t line = -(number / step) * step; line <= number; line += step) {
        const size_t twin = first + static_cast<size_t>((-line + (number / step) * step) / step);
        const TLineFamily& family = geometry.Readout().Families()[static_cast<size_t>(g.id)];
        const bool mirrored = g.id == TFamilyId::YParallel && line > 0 &&
                              int64_t{family.LineCoordinate(line)} == -int64_t{family.LineCoordinate(-line)};  // (not where the x wraps)
        overlay.strokes.push_back({FamilyColour(g.id), mirrored ? MirroredCurve(overlay.strokes[twin].curve, geometry.Layout())
                                                                : geometry.LineImage(g.id, line, TLineStretch::Whole)});
      }
    }
  }
  if (parts & OverlayHorizon) {
    overlay.strokes.push_back({kHorizonColour, geometry.Horizon()});
    if (labels)
      if (const std::optional<TPicturePoint> at = UpperLeftOf(overlay.strokes.back().curve, geometry.Layout().size))
        overlay.labels.push_back({kHorizonColour, {at->x - 4 - LabelWidth("horizon"), at->y - 4}, "horizon"});
  }
  if (parts & OverlayVanishingPoints) {
    for (const TFamilyGeometry& g : geometry.Families()) {
      if (g.lineCount == 0) continue;
      const TColor colour = FamilyColour(g.id);
      if (g.toward && g.toward->inPicture) {
        overlay.marks.push_back({colour, g.toward->place});
        std::string text = std::string(NamesOf(g.id).overlayLines) + " meet here";
        if (unnoted[static_cast<size_t>(g.id)]) {
          text += SubsetNote(g.lineCount);
          if (labels) unnoted[static_cast<size_t>(g.id)].reset();
        }
        if (labels) overlay.labels.push_back(LabelBeside(geometry.Layout(), colour, g.toward->place, -6, text));
      }
      if (g.away && g.away->inPicture) {
        overlay.marks.push_back({colour, g.away->place});
        if (labels)
          overlay.labels.push_back(LabelBeside(geometry.Layout(), colour, g.away->place, 14, "where they come from"));
      }
    }
  }
  // A thinned family whose meeting point carries no label says so on its middle line.
  for (const TFamilyGeometry& g : geometry.Families()) {
    const std::optional<size_t> middle = unnoted[static_cast<size_t>(g.id)];
    if (!labels || !middle) continue;
    if (const std::optional<TPicturePoint> at = UpperLeftOf(overlay.strokes[*middle].curve, geometry.Layout().size)) {
      const std::string text = NamesOf(g.id).overlayLines + SubsetNote(g.lineCount);
      overlay.labels.push_back({FamilyColour(g.id), {std::clamp(at->x + 4, 2.0, std::max(2.0, geometry.Layout().size - 2 - LabelWidth(text))), at->y - 4}, text});
    }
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

}  // namespace pexolar
