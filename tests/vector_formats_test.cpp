// SVG and PDF: the circles and the mark as shapes, the dots on the pixel grid.

#include <gtest/gtest.h>

#include "core/errors.h"
#include "export/formats/pdf_file.h"
#include "export/formats/svg_file.h"
#include "export/formats/vector_picture.h"
#include "format_support.h"

namespace pexolar {
namespace {

using testing_support::DenseParams;
using testing_support::HaveTool;
using testing_support::PictureOf;
using testing_support::Rasterise;
using testing_support::ShapesOnly;

// The canvas drawn back from its shapes: the ellipses as the canvas draws
// them, then the rectangles.
TCanvas Redrawn(const TVectorPicture& picture) {
  // The rectangles go on after every ellipse so a dot drawn across a circle's outline covers it
  // again, as in the partial case below where a 2 x 2 dot at (250, 10) sits on the outer circle.
  TCanvas canvas(picture.width, picture.height);
  for (const TEllipseShape& e : picture.ellipses) {
    canvas.SetPenColor(e.color);
    // A filled ellipse gets a brush of its own colour; an outline alone gets a clear brush so its
    // inside keeps whatever lies beneath.
    if (e.filled) canvas.SetBrushColor(e.color);
    else canvas.SetBrushStyle(TBrushStyle::bsClear);
    canvas.Ellipse(e.left, e.top, e.right, e.bottom);
  }
  for (const TColorRects& group : picture.rects) {
    canvas.SetPenColor(group.color);
    canvas.SetBrushColor(group.color);
    // The right and bottom edges passed are one past the last pixel, so the rectangle {2, 1, 5, 4}
    // fills columns 2 to 6 and rows 1 to 4, the same pixels RectPixels marks.
    for (const TPixelRect& r : group.rects) canvas.Rectangle(r.x, r.y, r.x + r.width, r.y + r.height);
  }
  return canvas;
}

// Pixels that the shapes cover, as a mask row by row.
std::vector<bool> ShapePixels(const TVectorPicture& picture) {
  // The copy loses its rectangles, so only the ellipses are redrawn and the mask holds nothing a
  // dot put there.
  TVectorPicture shapes = picture;
  shapes.rects.clear();
  const TCanvas drawn = Redrawn(shapes);
  std::vector<bool> mask(drawn.Rgb().size() / 3);
  // Rgb() holds three bytes per pixel, row by row, so pixel i is bytes 3i to 3i+2; a pixel counts
  // as covered by a shape whenever it is not pure white.
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = drawn.Rgb()[3 * i] != 255 || drawn.Rgb()[3 * i + 1] != 255 || drawn.Rgb()[3 * i + 2] != 255;
  return mask;
}

// Pixels that the rectangles cover, as a mask row by row.
std::vector<bool> RectPixels(const TVectorPicture& picture) {
  // The mask starts all false and is indexed y * width + x, matching the row-by-row order of
  // ShapePixels.
  std::vector<bool> mask(static_cast<size_t>(picture.width) * picture.height);
  for (const TColorRects& group : picture.rects)
    for (const TPixelRect& r : group.rects)
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) mask[static_cast<size_t>(y) * picture.width + x] = true;
  return mask;
}

// A picture with the name its failures are reported under.
struct TNamedCanvas {
  const char* name;
  TCanvas canvas;
};

class VectorFormatsTest : public ::testing::Test {
 protected:
  // The three pictures are drawn once for the whole suite and deleted in TearDownTestSuite; the
  // slanted one adds three lines to each slanted family at elevation 60.
  static void SetUpTestSuite() {
    pictures_ = new std::vector<TNamedCanvas>;
    pictures_->push_back({"default", PictureOf(DefaultDrawParams())});
    pictures_->push_back({"dense", PictureOf(DenseParams())});
    TDrawParams slanted = DefaultDrawParams();
    slanted.Slant1Number = 3;
    slanted.Slant2Number = 3;
    slanted.ElevationDeg = 60;
    pictures_->push_back({"slanted_60", PictureOf(slanted)});
  }
  static void TearDownTestSuite() { delete pictures_; }

  // Compares a rasterised vector file with its canvas: each pixel of a
  // rectangle (every dot) is exactly the canvas's, and every other pixel is
  // what the shapes alone rasterise to, which near them may be shaded.
  static void ExpectExactDots(const TCanvas& canvas, const TCanvas& raster, const TCanvas& shapesRaster, const char* name) {
    ASSERT_EQ(raster.Width(), canvas.Width()) << name;
    ASSERT_EQ(raster.Height(), canvas.Height()) << name;
    // The mask comes from the canvas's own vector form, so "dot" means exactly the pixels the file
    // fills as rectangles.
    const std::vector<bool> rects = RectPixels(VectorPictureOf(canvas));
    int wrong = 0;
    for (int y = 0; y < canvas.Height(); ++y) {
      for (int x = 0; x < canvas.Width(); ++x) {
        const bool dot = rects[static_cast<size_t>(y) * canvas.Width() + x];
        const TColor expected = dot ? canvas.Pixel(x, y) : shapesRaster.Pixel(x, y);
        // Only the first five mismatches are reported one by one; the count goes on so the final
        // check gives the total.
        if (raster.Pixel(x, y) != expected && ++wrong <= 5)
          ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ")" << (dot ? " of a dot" : "");
      }
    }
    EXPECT_EQ(wrong, 0) << name;
  }

  // The shapes alone rasterise to the canvas's shapes, but for shading
  // within one pixel of them.
  static void ExpectShapesInPlace(const TCanvas& shapesRaster, const char* name) {
    // The loops cover 500 x 500, the page size that PagesAreThePictureSize expects the files to
    // have.
    const TCanvas shapes = ShapesOnly();
    int far = 0;
    for (int y = 0; y < 500; ++y) {
      for (int x = 0; x < 500; ++x) {
        if (shapesRaster.Pixel(x, y) == shapes.Pixel(x, y)) continue;
        // A differing pixel is let through when any pixel of its 3 x 3 neighbourhood in the
        // reference is not white, that is when it lies within one pixel of a drawn shape; the
        // bounds test keeps neighbours on the picture.
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            near = near || (x + dx >= 0 && x + dx < 500 && y + dy >= 0 && y + dy < 500 && shapes.Pixel(x + dx, y + dy) != clWhite);
        if (!near && ++far <= 5) ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") away from the shapes";
      }
    }
    EXPECT_EQ(far, 0) << name;
  }

  static std::vector<TNamedCanvas>* pictures_;
};

std::vector<TNamedCanvas>* VectorFormatsTest::pictures_ = nullptr;

TEST_F(VectorFormatsTest, ShapesAndRectanglesRedrawTheCanvasExactly) {
  // The shared pictures are copied so the extra cases added here stay local to this test.
  std::vector<TNamedCanvas> cases = *pictures_;
  cases.push_back({"shapes_only", ShapesOnly()});
  TCanvas partial;
  DrawPassBackground(partial);
  partial.Rectangle(250, 10, 252, 12);  // a dot over the outer circle
  partial.SetPixel(249, 250, {1, 2, 3});
  cases.push_back({"partial", partial});
  cases.push_back({"blank", TCanvas(40, 30)});
  for (const TNamedCanvas& c : cases) {
    const TVectorPicture picture = VectorPictureOf(c.canvas);
    EXPECT_EQ(Redrawn(picture).Rgb(), c.canvas.Rgb()) << c.name;
    const std::vector<bool> shapes = ShapePixels(picture);
    for (const TColorRects& group : picture.rects) {
      for (const TPixelRect& r : group.rects) {
        for (int y = r.y; y < r.y + r.height; ++y) {
          for (int x = r.x; x < r.x + r.width; ++x) ASSERT_EQ(c.canvas.Pixel(x, y), group.color) << c.name;
          const size_t row = static_cast<size_t>(y) * c.canvas.Width();
          // Each row of a rectangle must start and end on pixels no ellipse covers: a run may
          // cross an outline, but never begins or ends on one.
          ASSERT_FALSE(shapes[row + r.x] || shapes[row + r.x + r.width - 1]) << c.name << ": runs end on dots";
        }
      }
    }
  }
}

TEST_F(VectorFormatsTest, DotsAcrossACircleCoverItAndDotsBesideItStopThere) {
  struct TCase {
    int left, right;  // a dot row across rows 249 and 250, where the inner circle's outline is column 131
    TPixelRect rect;
  };
  // Columns 125 to 137 cross the outline at 131 and stay one rectangle 13 wide; 125 to 130 stop
  // before it, 6 wide; 131 to 135 start on it, so the rectangle begins at 132, 4 wide, and the
  // outline column is left to the ellipse.
  const TCase cases[] = {{125, 138, {125, 249, 13, 2}}, {125, 131, {125, 249, 6, 2}}, {131, 136, {132, 249, 4, 2}}};
  for (const TCase& c : cases) {
    TCanvas canvas = ShapesOnly();
    canvas.SetPenColor(clBlack);
    canvas.SetBrushColor(clBlack);
    canvas.Rectangle(c.left, 249, c.right, 251);
    const TVectorPicture picture = VectorPictureOf(canvas);
    ASSERT_EQ(picture.rects.size(), 1u) << c.left;
    EXPECT_EQ(picture.rects[0].rects, std::vector<TPixelRect>{c.rect}) << c.left << ".." << c.right;
  }
}

TEST_F(VectorFormatsTest, ShapesAreThoseThePassDraws) {
  EXPECT_EQ(Redrawn(VectorPictureOf(ShapesOnly())).Rgb(), ShapesOnly().Rgb());
  const TVectorPicture complete = VectorPictureOf(pictures_->front().canvas);
  // Two ellipses come from DrawPassBackground, as the canvas without a mark below shows; the third
  // is the mark.
  EXPECT_EQ(complete.ellipses.size(), 3u);
  ASSERT_EQ(complete.rects.size(), 1u) << "only black dots are left";
  EXPECT_EQ(complete.rects[0].color, clBlack);

  TCanvas noMark;
  DrawPassBackground(noMark);
  const TVectorPicture partial = VectorPictureOf(noMark);
  EXPECT_EQ(partial.ellipses.size(), 2u) << "a pass that an error ended has no red mark";
  EXPECT_TRUE(partial.rects.empty());
  // A canvas of the default constructor gives no ellipses at all.
  EXPECT_TRUE(VectorPictureOf(TCanvas()).ellipses.empty());
}

TEST_F(VectorFormatsTest, NeighbouringRowsOfOneRunMergeIntoOneRectangle) {
  TCanvas canvas(20, 10);
  canvas.SetPenColor(clBlack);
  canvas.SetBrushColor(clBlack);
  canvas.Rectangle(2, 1, 7, 5);  // 5 x 4
  canvas.Rectangle(4, 5, 6, 6);  // narrower below: a rectangle of its own
  canvas.Rectangle(9, 1, 10, 2);
  const TVectorPicture picture = VectorPictureOf(canvas);
  ASSERT_EQ(picture.rects.size(), 1u);
  // Rows 1 to 4 hold the same run, columns 2 to 6, and merge into one 5 x 4 rectangle; row 5's
  // run, columns 4 and 5, differs and stands alone; the rectangles come ordered by their top row
  // and then by column.
  EXPECT_EQ(picture.rects[0].rects, (std::vector<TPixelRect>{{2, 1, 5, 4}, {9, 1, 1, 1}, {4, 5, 2, 1}}));
}

TEST_F(VectorFormatsTest, SvgRasterisesToTheCanvasDots) {
  if (!HaveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
  // Rasterise fills in {in} and {out}; rsvg-convert writes its PNG to {out}.png.
  const char* command = "rsvg-convert -o {out}.png {in}";
  // The shapes are rasterised first: checked against the canvas's shapes, that raster then gives
  // every non-dot pixel of each picture.
  const auto shapes = Rasterise(EncodeSvg(ShapesOnly(), TPictureInfo{}), "shapes.svg", command);
  ASSERT_TRUE(shapes);
  ExpectShapesInPlace(*shapes, "svg");
  for (const TNamedCanvas& p : *pictures_) {
    const auto raster = Rasterise(EncodeSvg(p.canvas, TPictureInfo{}), "picture.svg", command);
    ASSERT_TRUE(raster) << p.name;
    ExpectExactDots(p.canvas, *raster, *shapes, p.name);
  }
}

TEST_F(VectorFormatsTest, PdfRasterisesToTheCanvasDots) {
  if (!HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  // At 72 dots per inch one PDF point becomes one pixel, so a 500-point page rasterises to 500 x
  // 500; -singlefile names the output {out}.png without a page number.
  const char* command = "pdftoppm -r 72 -png -singlefile {in} {out}";
  const auto shapes = Rasterise(EncodePdf(ShapesOnly(), TPictureInfo{}), "shapes.pdf", command);
  ASSERT_TRUE(shapes);
  ExpectShapesInPlace(*shapes, "pdf");
  for (const TNamedCanvas& p : *pictures_) {
    const auto raster = Rasterise(EncodePdf(p.canvas, TPictureInfo{}), "picture.pdf", command);
    ASSERT_TRUE(raster) << p.name;
    ExpectExactDots(p.canvas, *raster, *shapes, p.name);
  }
}

TEST_F(VectorFormatsTest, PagesAreThePictureSize) {
  const std::vector<uint8_t> svg = EncodeSvg(pictures_->front().canvas, TPictureInfo{});
  const std::string text(svg.begin(), svg.end());
  EXPECT_NE(text.find("width=\"500\" height=\"500\" viewBox=\"0 0 500 500\""), std::string::npos);
  const std::vector<uint8_t> pdf = EncodePdf(pictures_->front().canvas, TPictureInfo{});
  const std::string page(pdf.begin(), pdf.end());
  EXPECT_TRUE(page.starts_with("%PDF-"));
  EXPECT_NE(page.find("/MediaBox [ 0 0 500 500 ]"), std::string::npos);
}

}  // namespace
}  // namespace pexolar
