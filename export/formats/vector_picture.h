#pragma once
// The picture as shapes for the vector formats: the reference circles and
// the fixation mark as ellipses with the canvas's geometry, every other
// coloured pixel in axis-aligned rectangles on the pixel grid.

#include <vector>

#include "render/canvas.h"

namespace pexolar {

// An ellipse drawn from a box (left, top, right, bottom) the way the canvas
// draws it: an outline in its colour, filled with it too when filled.
struct TEllipseShape {
  int left = 0, top = 0, right = 0, bottom = 0;
  TColor color;
  bool filled = false;
};

// Pixels x <= column < x + width, y <= row < y + height.
struct TPixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const TPixelRect&, const TPixelRect&) = default;
};

// Rectangles of one colour, disjoint, top to bottom.
struct TColorRects {
  TColor color;
  std::vector<TPixelRect> rects;
};

// The picture on a white page: the ellipses first, then the rectangles, which
// cover every pixel that is neither white nor part of an ellipse, and only
// pixels of their own colour.
struct TVectorPicture {
  int width = 0, height = 0;
  std::vector<TEllipseShape> ellipses;
  std::vector<TColorRects> rects;
};

// The shapes a drawing pass may leave: the 90- and 180-degree circles and the
// red fixation disc, in drawing order.
const std::vector<TEllipseShape>& PassShapes();

// The canvas as shapes. Each pass shape is used when every pixel the canvas
// would draw for it has its colour (so it is drawn in this picture); each
// other non-white pixel falls into a rectangle of its colour. Runs of a row
// form rectangles, which grow down while the next row repeats the run. A run
// starts and ends on such a pixel but may cross shape pixels of its colour,
// so that dots crossing a circle cover it as the canvas does.
TVectorPicture VectorPictureOf(const TCanvas& canvas);

}  // namespace pexolar
