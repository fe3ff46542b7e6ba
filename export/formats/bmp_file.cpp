#include "export/formats/bmp_file.h"

#include <cstring>

namespace pexolar {

namespace {

void Put16(std::vector<uint8_t>& out, size_t offset, uint16_t v) {
  out[offset] = static_cast<uint8_t>(v);
  out[offset + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> EncodeBmpHeader(uint32_t width, uint32_t height) {
  const uint32_t imageSize = BmpRowSize(width) * height;
  std::vector<uint8_t> h(kBmpHeaderSize, 0);
  // BITMAPFILEHEADER
  h[0] = 'B';                          //  0 bfType
  h[1] = 'M';
  Put32(h, 2, kBmpHeaderSize + imageSize);  //  2 bfSize
  Put16(h, 6, 0);                      //  6 bfReserved1
  Put16(h, 8, 0);                      //  8 bfReserved2
  Put32(h, 10, kBmpHeaderSize);        // 10 bfOffBits
  // BITMAPINFOHEADER
  Put32(h, 14, 40);                    // 14 biSize
  Put32(h, 18, width);                 // 18 biWidth
  Put32(h, 22, height);                // 22 biHeight, positive: bottom-up rows
  Put16(h, 26, 1);                     // 26 biPlanes
  Put16(h, 28, 24);                    // 28 biBitCount
  Put32(h, 30, 0);                     // 30 biCompression: BI_RGB
  Put32(h, 34, imageSize);             // 34 biSizeImage
  Put32(h, 38, 0);                     // 38 biXPelsPerMeter
  Put32(h, 42, 0);                     // 42 biYPelsPerMeter
  Put32(h, 46, 0);                     // 46 biClrUsed
  Put32(h, 50, 0);                     // 50 biClrImportant
  return h;
}

namespace {

// Writes the canvas's rows bottom-up, as blue, green, red, each padded to
// its row size, from `to` on.
void WriteBmpPixels(const TCanvas& canvas, uint8_t* to) {
  const uint32_t width = static_cast<uint32_t>(canvas.Width());
  const uint32_t height = static_cast<uint32_t>(canvas.Height());
  const uint32_t rowSize = BmpRowSize(width);
  const uint8_t* rgb = canvas.Rgb().data();
  for (uint32_t row = 0; row < height; ++row) {
    const uint8_t* src = rgb + static_cast<size_t>(height - 1 - row) * width * 3;  // bottom row first
    uint8_t* dst = to + static_cast<size_t>(row) * rowSize;
    for (uint32_t x = 0; x < width; ++x) {
      dst[3 * x] = src[3 * x + 2];  // blue
      dst[3 * x + 1] = src[3 * x + 1];  // green
      dst[3 * x + 2] = src[3 * x];  // red
    }
  }
}

}  // namespace

std::vector<uint8_t> EncodeBmpPixels(const TCanvas& canvas) {
  std::vector<uint8_t> data(static_cast<size_t>(BmpRowSize(static_cast<uint32_t>(canvas.Width()))) *
                                static_cast<size_t>(canvas.Height()),
                            0);
  WriteBmpPixels(canvas, data.data());
  return data;
}

std::vector<uint8_t> EncodeBmp(const TCanvas& canvas) {
  // One buffer: the header, then the pixels written in place after it.
  std::vector<uint8_t> file = EncodeBmpHeader(static_cast<uint32_t>(canvas.Width()), static_cast<uint32_t>(canvas.Height()));
  file.resize(kBmpHeaderSize + static_cast<size_t>(BmpRowSize(static_cast<uint32_t>(canvas.Width()))) *
                                   static_cast<size_t>(canvas.Height()),
              0);
  WriteBmpPixels(canvas, file.data() + kBmpHeaderSize);
  return file;
}

}  // namespace pexolar
