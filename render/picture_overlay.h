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

// A curve of the overlay in one colour.
struct TOverlayStroke {
  TColor colour;
  TPictureCurve curve;
};

// A vanishing point: a ring around its place.
struct TOverlayMark {
  TColor colour;
  TPicturePoint at;
};

// A short text whose left end of the baseline lies at `at`.
struct TOverlayLabel {
  TColor colour;
  TPicturePoint at;
  std::string text;
};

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

// The parts of the overlay for the geometry.
TPictureOverlay BuildPictureOverlay(const TPlaneGeometry& geometry, unsigned parts);

// Draws the strokes and marks into the canvas with 1-pixel lines (labels are
// left to the front ends that have fonts). The pen and brush are restored.
void DrawPictureOverlay(TCanvas& canvas, const TPictureOverlay& overlay);

}  // namespace pexolar
