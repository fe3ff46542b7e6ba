#pragma once
// The picture's drawing surface: a 24-bit bitmap with a pen and a brush,
// rectangles and ellipses under fixed pixel rules.

#include <cstdint>
#include <vector>

namespace pexolar {

// A colour as (red, green, blue).
struct TColor {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clRed{255, 0, 0};

enum class TBrushStyle { bsSolid, bsClear };

// Width and height of the picture, in pixels.
inline constexpr int PictureSize = 500;

// Drawing coordinates name pixel corners: a box (left, top, right, bottom)
// covers the pixels left <= x < right, top <= y < bottom. Everything outside
// the bitmap is clipped silently. The pen is always 1 pixel wide and solid.
class TCanvas {
 public:
  // A white bitmap of the given size, black pen, white solid brush.
  explicit TCanvas(int width = PictureSize, int height = PictureSize);
  // A bitmap of the given pixels, in the layout Rgb() gives; throws
  // std::invalid_argument when their number does not fit the size.
  TCanvas(int width, int height, std::vector<uint8_t>&& rgb);

  int Width() const { return width_; }
  int Height() const { return height_; }

  TColor PenColor() const { return pen_; }
  // Sets the colour of the outlines.
  void SetPenColor(TColor color) { pen_ = color; }

  TColor BrushColor() const { return brush_; }
  TBrushStyle BrushStyle() const { return brushStyle_; }
  // Sets the fill colour; a clear brush becomes solid.
  void SetBrushColor(TColor color);
  // Sets the fill style; clearing it also makes the brush colour white.
  void SetBrushStyle(TBrushStyle style);

  // Outlines the box's border ring (columns left and right-1, rows top and
  // bottom-1) with the pen and fills the inside with a solid brush. Corners
  // given in the wrong order are swapped; an empty box draws nothing.
  void Rectangle(int left, int top, int right, int bottom);

  // The ellipse inscribed in the box: a pixel belongs to it when its centre
  // lies inside the ellipse (every row keeps at least its middle pixels, the
  // middle rows span the whole width). Pixels of the shape with a 4-neighbour
  // outside it form the 1-pixel outline in the pen colour, which touches the
  // box's outermost rows and columns; the rest is filled by a solid brush.
  // The shape is symmetric about the box's centre.
  void Ellipse(int left, int top, int right, int bottom);

  // Colour of the pixel at column x, row y; both must lie in the bitmap.
  TColor Pixel(int x, int y) const;
  // Sets one pixel; outside the bitmap nothing happens.
  void SetPixel(int x, int y, TColor color);
  // Sets the pixels x0 <= x < x1 of row y, clipped to the bitmap.
  void FillSpan(int y, int x0, int x1, TColor color) noexcept;

  // The pixels row by row from the top, 3 bytes (red, green, blue) each.
  const std::vector<uint8_t>& Rgb() const { return rgb_; }
  // Takes over pixels in the layout Rgb() gives (a decoded picture file);
  // false, with nothing changed, when their number does not fit the size.
  bool AdoptRgb(std::vector<uint8_t>&& rgb);

 private:
  int width_;
  int height_;
  std::vector<uint8_t> rgb_;
  TColor pen_ = clBlack;
  TColor brush_ = clWhite;
  TBrushStyle brushStyle_ = TBrushStyle::bsSolid;
};

}  // namespace pexolar
