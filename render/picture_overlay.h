#pragma once
// The geometry drawn over a picture: the horizon, the vanishing points, the
// whole lines and their labels, in one colour per family. Built once from
// the geometry, then drawn into a canvas or written as vector paths.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas.h"
#include "render/family_names.h"  // FamilyColour, the overlay's colours
#include "render/label_text.h"
#include "render/plane_geometry.h"

namespace pexolar {

// The parts of the overlay, to be combined.
enum TOverlayPart : unsigned {
  OverlayNone = 0,
  OverlayHorizon = 1,
  OverlayVanishingPoints = 2,
  OverlayLines = 4,
  OverlayLabels = 8,
  OverlayAll = 15,
};

// The horizon's colour.
inline constexpr TColor kHorizonColour{230, 110, 0};
// The colour of a room's six vanishing points, each shared by several faces.
inline constexpr TColor kRoomPointColour{70, 70, 70};

// A curve of the overlay in one colour.
struct TOverlayStroke {
  TColor colour;
  TPictureCurve curve;
  bool leader = false;  // the line from a label moved away to its place
};

// A vanishing point: a ring around its place.
struct TOverlayMark {
  TColor colour;
  TPicturePoint at;
};

// A short text in DejaVu Sans of `size` picture units, the left end of its
// first baseline at `at`. A long one breaks into two lines at lineBreak
// (the space there is dropped), the second a line spacing lower.
struct TOverlayLabel {
  TColor colour;
  TPicturePoint at;
  std::string text;
  double size = 12;
  size_t lineBreak = std::string::npos;
  TPicturePoint anchor{};  // the place it names: a mark, or a point of its curve
};

// One line of a label and the left end of its baseline.
struct TLabelLine {
  std::string_view text;
  TPicturePoint baseline;
};
// (Inline: the cairo module, which links no library of ours, draws them.)
inline std::vector<TLabelLine> LabelLines(const TOverlayLabel& label) {
  const std::string_view text = label.text;
  if (label.lineBreak == std::string::npos || label.lineBreak == 0 || label.lineBreak > text.size())
    return {{text, label.at}};
  return {{text.substr(0, label.lineBreak - 1), label.at},
          {text.substr(label.lineBreak), {label.at.x, label.at.y + kLabelLineSpacing * label.size}}};
}

// A box in picture coordinates.
struct TLabelBox {
  double left, top, right, bottom;
  bool Intersects(const TLabelBox& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};
// What a label covers: from the ascent of its first line to the descent of
// its last, as wide as its widest line.
TLabelBox LabelBox(const TOverlayLabel& label);

// The labels' size in a layout: 12 pixels in the 500-pixel picture, in
// proportion in any other.
double DefaultLabelSize(const TPictureLayout& layout);
// How far a label may lie from the place it names (to the nearest point of
// its box).
double LabelReach(double size);

// Everything one overlay draws, in drawing order: strokes, marks, labels.
struct TPictureOverlay {
  std::vector<TOverlayStroke> strokes;
  std::vector<TOverlayMark> marks;
  std::vector<TOverlayLabel> labels;
};

// Radius of a vanishing point's ring, in pixels.
inline constexpr int kMarkRadius = 4;
// Whole lines drawn at most per family; a larger family shows every k-th
// line, and its label says so.
inline constexpr int64_t kMostLinesShown = 21;

// The overlay's parts from a comma-separated list of horizon,
// vanishing-points, lines, labels and all; nothing, with the reason in why,
// for a name it does not know or an empty list.
std::optional<unsigned> ParseOverlayParts(std::string_view list, std::string& why);

// The parts of the overlay for the geometry. Labels are placed beside what
// they name, clear of each other, and, where they can, of the picture's
// marked pixels (when a picture is given) and the overlay's own curves; a
// size of 0 is the layout's default.
TPictureOverlay BuildPictureOverlay(const TPlaneGeometry& geometry, unsigned parts, const TCanvas* picture = nullptr,
                                    double labelSize = 0);

// The parts asked for over the picture of params in layout, their labels
// placed clear of picture's dots, as a saved figure, its preview and a
// sweep's frames draw them; nothing when no part is asked for or the
// program refuses the parameters' geometry (any other failure, such as
// memory, is thrown).
std::optional<TPictureOverlay> OverlayOverPicture(const TDrawParams& params, const TPictureLayout& layout,
                                                  unsigned parts, const TCanvas& picture);

// Draws the strokes and marks into the canvas with 1-pixel lines (labels are
// left to the front ends that have fonts). The pen and brush are restored.
void DrawPictureOverlay(TCanvas& canvas, const TPictureOverlay& overlay);

}  // namespace pexolar
