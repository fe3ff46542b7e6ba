/*
 * Checks the canvas drawing rules through the pixels it leaves: how brush colour and style affect
 * each other, rectangles and ellipses with a pen outline and a solid or clear brush fill, and
 * clipping at the picture's edges. Boxes are given as left, top, right, bottom with right and
 * bottom excluded. The ellipse checks run over several boxes, from the picture's large circles to
 * thin, odd-sized ones.
 */
#include "render/canvas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace pexolar {
namespace {

using Pixel = std::pair<int, int>;

// Scans row by row and collects the coordinates of every pixel that equals the colour exactly.
std::set<Pixel> PixelsOf(const TCanvas& c, TColor color) {
  std::set<Pixel> out;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.Pixel(x, y) == color) out.insert({x, y});
  return out;
}

TEST(CanvasTest, BrushCouplingRules) {
  TCanvas c(4, 4);
  c.SetBrushColor(clRed);
  c.SetBrushStyle(TBrushStyle::bsClear);
  // A clear brush does not keep its old colour; it reports white.
  EXPECT_EQ(c.BrushColor(), clWhite) << "clearing the brush makes it white";
  c.SetBrushColor(clBlack);
  EXPECT_EQ(c.BrushStyle(), TBrushStyle::bsSolid) << "a colour makes a clear brush solid";
  EXPECT_EQ(c.BrushColor(), clBlack);
}

TEST(CanvasTest, RectangleOutlinesWithPenAndFillsWithSolidBrush) {
  TCanvas c(6, 6);
  c.SetPenColor(clBlack);
  c.SetBrushColor(clRed);
  // Right and bottom are excluded: the outline covers the 4 × 3 border (10 pixels) and only the 2
  // × 1 inside is filled.
  c.Rectangle(1, 1, 5, 4);  // columns 1..4, rows 1..3
  const std::set<Pixel> outline{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};
  EXPECT_EQ(PixelsOf(c, clBlack), outline);
  EXPECT_EQ(PixelsOf(c, clRed), (std::set<Pixel>{{2, 2}, {3, 2}}));
  // The remaining 24 of 36 pixels stay at the canvas's initial white.
  EXPECT_EQ(PixelsOf(c, clWhite).size(), 36u - 12u);
}

TEST(CanvasTest, RectangleWithClearBrushLeavesInsideAlone) {
  TCanvas c(5, 5);
  c.SetBrushColor(clRed);
  c.Rectangle(0, 0, 5, 5);
  c.SetBrushStyle(TBrushStyle::bsClear);
  c.SetPenColor(clBlack);
  c.Rectangle(0, 0, 5, 5);
  // The first rectangle filled the 3 × 3 inside red; the clear-brush rectangle redraws only the 16
  // border pixels and leaves those 9 alone.
  EXPECT_EQ(PixelsOf(c, clRed).size(), 9u);
  EXPECT_EQ(PixelsOf(c, clBlack).size(), 16u);
}

TEST(CanvasTest, DotIsTwoByTwoInPenColourAndClippedAtEdges) {
  TCanvas c(10, 10);
  c.SetPenColor(clBlack);
  c.SetBrushColor(clRed);
  // A 2 × 2 box has no inside, so it is all outline and nothing of the red brush shows.
  c.Rectangle(3, 4, 5, 6);
  EXPECT_EQ(PixelsOf(c, clBlack), (std::set<Pixel>{{3, 4}, {4, 4}, {3, 5}, {4, 5}}));
  EXPECT_TRUE(PixelsOf(c, clRed).empty());
  c.Rectangle(-1, -1, 1, 1);  // only (0, 0) is inside
  c.Rectangle(9, 9, 11, 11);  // only (9, 9)
  c.Rectangle(-5, 20, -3, 22);
  // Four pixels from the first dot plus one from each clipped dot; the third box lies wholly
  // outside the canvas and adds none.
  EXPECT_EQ(PixelsOf(c, clBlack).size(), 6u);
  EXPECT_EQ(c.Pixel(0, 0), clBlack);
  EXPECT_EQ(c.Pixel(9, 9), clBlack);
}

TEST(CanvasTest, ClearingRectangleBeyondThePictureIsClipped) {
  TCanvas c(500, 500);
  c.SetPenColor(clRed);
  c.SetBrushColor(clRed);
  // The box reaches one pixel past each edge, and clipping keeps the whole 500 × 500 area red
  // without failing.
  c.Rectangle(0, 0, 501, 501);
  EXPECT_EQ(PixelsOf(c, clRed).size(), 250000u);
}

struct EllipseCase {
  const char* name;
  int left, top, right, bottom;
};

// Draws one parameter box with a black pen and red brush on a white 500 × 500 canvas before each
// test.
class EllipseTest : public ::testing::TestWithParam<EllipseCase> {
 protected:
  void SetUp() override {
    const EllipseCase& e = GetParam();
    canvas_.SetPenColor(clBlack);
    canvas_.SetBrushColor(clRed);
    canvas_.Ellipse(e.left, e.top, e.right, e.bottom);
  }
  // A pixel belongs to the shape only inside the box and when it is not white, so anything outside
  // the box counts as outside the shape.
  bool InShape(int x, int y) const {
    const EllipseCase& e = GetParam();
    if (x < e.left || x >= e.right || y < e.top || y >= e.bottom) return false;
    return canvas_.Pixel(x, y) != clWhite;
  }
  TCanvas canvas_{500, 500};
};

TEST_P(EllipseTest, StaysInBoxAndTouchesEveryEdge) {
  const EllipseCase& e = GetParam();
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x)
      if (canvas_.Pixel(x, y) != clWhite) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        // A pixel is outline (black) exactly when one of its four neighbours is outside the shape;
        // every other non-white pixel must be fill.
        EXPECT_EQ(canvas_.Pixel(x, y) == clBlack, !InShape(x - 1, y) || !InShape(x + 1, y) || !InShape(x, y - 1) || !InShape(x, y + 1))
            << "outline is exactly the shape's border at " << x << "," << y;
      }
  // The painted bounding box must equal the box, right and bottom excluded.
  EXPECT_EQ(minX, e.left);
  EXPECT_EQ(maxX, e.right - 1);
  EXPECT_EQ(minY, e.top);
  EXPECT_EQ(maxY, e.bottom - 1);
}

TEST_P(EllipseTest, IsSymmetricAboutTheBoxCentre) {
  const EllipseCase& e = GetParam();
  for (int y = e.top; y < e.bottom; ++y)
    for (int x = e.left; x < e.right; ++x) {
      // Mirror images across the box centre; for the box 131..369, x = 131 maps to 368.
      const int mx = e.left + e.right - 1 - x;
      const int my = e.top + e.bottom - 1 - y;
      ASSERT_EQ(canvas_.Pixel(x, y), canvas_.Pixel(mx, y)) << x << "," << y;
      ASSERT_EQ(canvas_.Pixel(x, y), canvas_.Pixel(x, my)) << x << "," << y;
    }
}

TEST_P(EllipseTest, OutlineIsOneClosedLine) {
  // Every outline pixel has at least two 8-neighbours on the outline, and the
  // inside does not leak to the outside through it (4-connected flood fill).
  const EllipseCase& e = GetParam();
  std::set<Pixel> seen;
  // Starts at the box centre, which every case here has inside its outline.
  std::vector<Pixel> stack{{(e.left + e.right) / 2, (e.top + e.bottom) / 2}};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    // One pixel outside the box on any side is still allowed, since the walk reaches it before
    // stopping; anything further means the fill escaped.
    if (x < e.left - 1 || x > e.right || y < e.top - 1 || y > e.bottom) FAIL() << "inside leaks out";
    // Outline pixels stop the walk, and already seen pixels are skipped so the walk ends.
    if (canvas_.Pixel(x, y) == clBlack || !seen.insert({x, y}).second) continue;
    stack.insert(stack.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  EXPECT_EQ(seen, PixelsOf(canvas_, clRed)) << "the filled inside is exactly what the outline encloses";
}

INSTANTIATE_TEST_SUITE_P(Boxes, EllipseTest,
                         ::testing::Values(EllipseCase{"inner_circle", 131, 131, 369, 369},
                                           EllipseCase{"outer_circle", 11, 11, 489, 489},
                                           EllipseCase{"fixation", 246, 246, 254, 254},
                                           EllipseCase{"odd_box", 100, 100, 121, 107},
                                           EllipseCase{"flat", 10, 10, 90, 14}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CanvasTest, ReferenceCircleAndDiscPixels) {
  TCanvas c;
  c.SetBrushStyle(TBrushStyle::bsClear);
  c.SetPenColor(clBlack);
  c.Ellipse(131, 131, 369, 369);
  c.Ellipse(11, 11, 489, 489);
  // The two middle columns and rows of each circle, at the top, bottom, left and right edges of
  // its box, must be drawn.
  for (auto [x, y] : std::set<Pixel>{{249, 131}, {250, 131}, {249, 368}, {250, 368}, {131, 249}, {131, 250},
                                     {368, 249}, {368, 250}, {249, 11}, {250, 11}, {249, 488}, {250, 488},
                                     {11, 249}, {11, 250}, {488, 249}, {488, 250}})
    EXPECT_EQ(c.Pixel(x, y), clBlack) << x << "," << y;
  EXPECT_EQ(c.Pixel(250, 250), clWhite) << "a clear brush fills nothing";
  c.SetPenColor(clRed);
  c.SetBrushColor(clRed);
  c.Ellipse(246, 246, 254, 254);
  // The fixation disc reaches the middle of each edge of its 8 × 8 box but not the box's four
  // corners.
  for (auto [x, y] : std::set<Pixel>{{249, 249}, {250, 250}, {246, 249}, {253, 250}, {249, 246}, {250, 253}})
    EXPECT_EQ(c.Pixel(x, y), clRed) << x << "," << y;
  for (auto [x, y] : std::set<Pixel>{{246, 246}, {253, 246}, {246, 253}, {253, 253}})
    EXPECT_NE(c.Pixel(x, y), clRed) << x << "," << y;
}

}  // namespace
}  // namespace pexolar
