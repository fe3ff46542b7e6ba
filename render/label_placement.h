#pragma once
// Where the overlay's labels go: each beside the place it names, never over
// another label, inside the picture, and as clear as it can be of the
// picture's dots and the overlay's curves and rings. A small search over
// candidate boxes around each place, scored by what they cover and how far
// they lie; a label that must move away gets a leader line.

#include <string>
#include <vector>

#include "render/canvas.h"
#include "render/picture_layout.h"
#include "render/picture_overlay.h"

namespace pexolar {

// A label to place and what it names: one mark, or any of a curve's points.
struct TLabelRequest {
  TColor colour;
  std::string text;
  std::vector<TPicturePoint> anchors;
  bool atMark = false;  // anchors[0] is a ring of kMarkRadius, kept clear
};

struct TPlacedLabels {
  std::vector<TOverlayLabel> labels;    // in the order asked, less any that found no room
  std::vector<TOverlayStroke> leaders;  // one per label moved away from its place
};

// Places the requests in their order (the first take the best places)
// around the overlay's strokes and marks and the picture's non-white pixels.
// Curves to keep clear (a room's lines, which a grid's labels must not sit
// on) cost far more than any distance within reach.
// Inside a field of view, labels lie within its rim, beside places inside it.
TPlacedLabels PlaceLabels(const std::vector<TLabelRequest>& requests, const TPictureOverlay& drawn,
                          const TCanvas* picture, const TPictureLayout& layout, double size,
                          const std::vector<TPictureCurve>* keepClear = nullptr);

}  // namespace pexolar
