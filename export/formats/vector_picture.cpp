#include "export/formats/vector_picture.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

namespace pexolar {

namespace {

// The pixels, as indices row by row, that the canvas draws for a shape.
std::vector<size_t> PixelsOf(const TEllipseShape& shape, int width, int height) {
  TCanvas blank(width, height);
  const TColor mark = shape.color == clWhite ? clBlack : shape.color;  // must differ from the white page
  blank.SetPenColor(mark);
  if (shape.filled) blank.SetBrushColor(mark);
  else blank.SetBrushStyle(TBrushStyle::bsClear);
  blank.Ellipse(shape.left, shape.top, shape.right, shape.bottom);
  std::vector<size_t> pixels;
  const std::vector<uint8_t>& rgb = blank.Rgb();
  for (size_t i = 0; i < rgb.size(); i += 3)
    if (rgb[i] != 255 || rgb[i + 1] != 255 || rgb[i + 2] != 255) pixels.push_back(i / 3);
  return pixels;
}

bool HasColor(const std::vector<uint8_t>& rgb, size_t pixel, TColor color) {
  return rgb[3 * pixel] == color.r && rgb[3 * pixel + 1] == color.g && rgb[3 * pixel + 2] == color.b;
}

}  // namespace

const std::vector<TEllipseShape>& PassShapes() {
  static const std::vector<TEllipseShape> shapes{
      {131, 131, 369, 369, clBlack, false},  // 90 degrees from the gaze
      {11, 11, 489, 489, clBlack, false},    // 180 degrees
      {246, 246, 254, 254, clRed, true},     // the fixation disc
  };
  return shapes;
}

TVectorPicture VectorPictureOf(const TCanvas& canvas) {
  TVectorPicture picture;
  picture.width = canvas.Width();
  picture.height = canvas.Height();
  const std::vector<uint8_t>& rgb = canvas.Rgb();
  std::vector<bool> covered(rgb.size() / 3, false);
  for (const TEllipseShape& shape : PassShapes()) {
    const std::vector<size_t> pixels = PixelsOf(shape, picture.width, picture.height);
    bool drawn = !pixels.empty();
    for (size_t p : pixels) drawn = drawn && HasColor(rgb, p, shape.color);
    if (!drawn) continue;
    picture.ellipses.push_back(shape);
    for (size_t p : pixels) covered[p] = true;
  }

  // Per colour, the rectangles still growing: their left column -> (right, index).
  std::map<uint32_t, size_t> slotOf;  // colour key -> index in picture.rects
  std::vector<std::map<int, std::pair<int, size_t>>> open;
  for (int y = 0; y < picture.height; ++y) {
    std::vector<std::map<int, std::pair<int, size_t>>> next(open.size());
    for (int x = 0; x < picture.width;) {
      const size_t p = static_cast<size_t>(y) * picture.width + x;
      const TColor color{rgb[3 * p], rgb[3 * p + 1], rgb[3 * p + 2]};
      if (covered[p] || color == clWhite) {
        ++x;
        continue;
      }
      // A run may cross shape pixels of its colour between two of its own,
      // so that dots across a circle leave no anti-aliased seam.
      int end = x + 1;
      while (end < picture.width && HasColor(rgb, p + (end - x), color)) ++end;
      while (covered[p + (end - 1 - x)]) --end;
      const uint32_t key = static_cast<uint32_t>(color.r) << 16 | static_cast<uint32_t>(color.g) << 8 | color.b;
      auto [slot, isNew] = slotOf.emplace(key, picture.rects.size());
      if (isNew) {
        picture.rects.push_back({color, {}});
        open.emplace_back();
        next.emplace_back();
      }
      std::vector<TPixelRect>& rects = picture.rects[slot->second].rects;
      const auto above = open[slot->second].find(x);
      size_t index = 0;
      if (above != open[slot->second].end() && above->second.first == end) {
        index = above->second.second;
        ++rects[index].height;
      } else {
        index = rects.size();
        rects.push_back({x, y, end - x, 1});
      }
      next[slot->second][x] = {end, index};
      x = end;
    }
    open = std::move(next);
  }
  return picture;
}

}  // namespace pexolar
