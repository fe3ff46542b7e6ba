#include "render/canvas.h"

#include <stdexcept>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace pexolar {

TCanvas::TCanvas(int width, int height)
    : width_(width), height_(height), rgb_(static_cast<size_t>(width) * height * 3, 255) {}

TCanvas::TCanvas(int width, int height, std::vector<uint8_t>&& rgb)
    : width_(width), height_(height), rgb_(std::move(rgb)) {
  if (rgb_.size() != static_cast<size_t>(width) * height * 3) throw std::invalid_argument("the pixels do not fit the bitmap");
}

bool TCanvas::AdoptRgb(std::vector<uint8_t>&& rgb) {
  if (rgb.size() != rgb_.size()) return false;
  rgb_ = std::move(rgb);
  return true;
}

void TCanvas::SetBrushColor(TColor color) {
  brush_ = color;
  brushStyle_ = TBrushStyle::bsSolid;
}

void TCanvas::SetBrushStyle(TBrushStyle style) {
  brushStyle_ = style;
  if (style == TBrushStyle::bsClear) brush_ = clWhite;
}

TColor TCanvas::Pixel(int x, int y) const {
  const uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
}

void TCanvas::FillSpan(int y, int x0, int x1, TColor color) noexcept {
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x1 <= x0) return;
  uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x0) * 3];
  const size_t bytes = static_cast<size_t>(x1 - x0) * 3;
  if (color.r == color.g && color.g == color.b) {  // white and black: one byte value
    std::memset(p, color.r, bytes);
    return;
  }
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  for (size_t done = 3; done < bytes; done *= 2) std::memcpy(p + done, p, std::min(done, bytes - done));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return;
  const bool fill = brushStyle_ == TBrushStyle::bsSolid;
  for (int y = top; y < bottom; ++y) {
    if (y == top || y == bottom - 1) {
      FillSpan(y, left, right, pen_);
      continue;
    }
    SetPixel(left, y, pen_);
    SetPixel(right - 1, y, pen_);
    if (fill) FillSpan(y, left + 1, right - 1, brush_);
  }
}

namespace {

// Twice the largest horizontal offset, from the box's centre, of a pixel
// centre in a row at twice-offset dy2, for an ellipse of box size w by h.
// The offsets 2x+1-(left+right) step by 2, so the result has the parity of
// w+1; -1 means the row is empty. TNumber holds the products w*w*h*h and
// below exactly.
template <typename TNumber>
int64_t HalfSpan2In(int64_t w, int64_t h, int64_t dy2) {
  const int64_t parity = (w + 1) % 2;
  if (dy2 * dy2 <= 1) return w - 1;  // the middle rows span the whole width
  // d*d*h*h <= w*w*h*h - dy2*dy2*w*w
  const TNumber limit = static_cast<TNumber>(w) * w * h * h - static_cast<TNumber>(dy2) * dy2 * w * w;
  if (limit < 0) return parity;
  auto fits = [&](int64_t d) { return static_cast<TNumber>(d) * d * h * h <= limit; };
  int64_t d = static_cast<int64_t>(std::sqrt(static_cast<double>(limit)) / static_cast<double>(h));
  while (d > 0 && !fits(d)) --d;
  while (fits(d + 1)) ++d;
  if ((d - parity) % 2 != 0) --d;
  return std::max(d, parity);  // every row keeps its middle pixel(s)
}

// Boxes below 2^15 on each side (every circle of every picture size) keep
// their products below 2^60, exact in 64-bit integers and cheap everywhere
// (long double is software arithmetic in WebAssembly); larger ones take
// the extended arithmetic, whose products were always exact up to 2^64.
int64_t HalfSpan2(int64_t w, int64_t h, int64_t dy2) {
  constexpr int64_t kIntegerSide = int64_t{1} << 15;
  if (w < kIntegerSide && h < kIntegerSide) return HalfSpan2In<int64_t>(w, h, dy2);
  return HalfSpan2In<long double>(w, h, dy2);
}

}  // namespace

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return;
  const int64_t w = right - left;
  const int64_t h = bottom - top;
  const int64_t sumX = static_cast<int64_t>(left) + right;
  const int64_t sumY = static_cast<int64_t>(top) + bottom;
  auto spanOfRow = [&](int64_t y) -> int64_t {
    if (y < top || y >= bottom) return -1;
    return HalfSpan2(w, h, 2 * y + 1 - sumY);
  };
  // Pixel x lies at twice-offset d2 = 2x+1-sumX, so x = (d2 - 1 + sumX) / 2.
  auto columnOf = [&](int64_t d2) { return static_cast<int>((d2 - 1 + sumX) / 2); };
  const bool fill = brushStyle_ == TBrushStyle::bsSolid;
  int64_t above = -1;
  int64_t here = spanOfRow(top);
  for (int64_t y = top; y < bottom; ++y) {
    const int64_t below = spanOfRow(y + 1);
    // Pixels with |d2| <= inner have both vertical neighbours in the shape
    // and are not at the row's end: they are inside the outline.
    const int64_t inner = std::min({here - 2, above, below});
    const int row = static_cast<int>(y);
    if (inner < 0) {
      FillSpan(row, columnOf(-here), columnOf(here) + 1, pen_);
    } else {
      FillSpan(row, columnOf(-here), columnOf(-inner), pen_);
      FillSpan(row, columnOf(inner) + 1, columnOf(here) + 1, pen_);
      if (fill) FillSpan(row, columnOf(-inner), columnOf(inner) + 1, brush_);
    }
    above = here;
    here = below;
  }
}

}  // namespace pexolar
