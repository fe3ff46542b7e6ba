/*
 * Checks the BMP encoder: the fixed 54-byte header, the row size padded to four bytes, and where
 * each pixel lands, with rows written bottom-up and each pixel as blue, green, red.
 */
#include "export/formats/bmp_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/drawing_pass.h"

namespace pexolar {
namespace {

TEST(BmpFileTest, HeaderBytesOfTheFiveHundredSquarePicture) {
  const std::vector<uint8_t> expected{0x42, 0x4D, 0xE6, 0x71, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00,
                                      0x28, 0x00, 0x00, 0x00, 0xF4, 0x01, 0x00, 0x00, 0xF4, 0x01, 0x00, 0x00, 0x01, 0x00,
                                      0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0, 0x71, 0x0B, 0x00, 0,    0,    0,    0,
                                      0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
  EXPECT_EQ(EncodeBmpHeader(500, 500), expected);
}

TEST(BmpFileTest, RowSizeIsPaddedToFourBytes) {
  // Three bytes a pixel rounded up to a multiple of four: 500 → 1500, 1 → 3 → 4, 2 → 6 → 8, 3 → 9
  // → 12, 5 → 15 → 16.
  EXPECT_EQ(BmpRowSize(500), 1500u);
  EXPECT_EQ(BmpRowSize(1), 4u);
  EXPECT_EQ(BmpRowSize(2), 8u);
  EXPECT_EQ(BmpRowSize(3), 12u);
  EXPECT_EQ(BmpRowSize(5), 16u);
}

TEST(BmpFileTest, PixelsAreStoredBottomUpInBlueGreenRedOrder) {
  TCanvas canvas;
  RunDrawingPass(canvas, [] { return DefaultDrawParams(); });
  canvas.SetPixel(0, 0, {1, 2, 3});
  canvas.SetPixel(499, 499, {4, 5, 6});
  const std::vector<uint8_t> file = EncodeBmp(canvas);
  // 54 header bytes plus 500 rows of 1500 bytes.
  ASSERT_EQ(file.size(), 750054u);
  auto at = [&](size_t offset) { return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + 3); };
  EXPECT_EQ(at(54), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF})) << "bottom-left (0, 499)";
  // Row y is stored at 54 + (499 - y) * 1500 + x * 3; for (250, 250) that is 54 + 249 * 1500 + 750
  // = 374304.
  EXPECT_EQ(at(374304), (std::vector<uint8_t>{0x00, 0x00, 0xFF})) << "centre (250, 250) is red";
  EXPECT_EQ(at(748554), (std::vector<uint8_t>{3, 2, 1})) << "top-left (0, 0)";
  EXPECT_EQ(at(54 + 499 * 3), (std::vector<uint8_t>{6, 5, 4})) << "bottom-right (499, 499)";
}

TEST(BmpFileTest, OddWidthRowsArePaddedWithZeros) {
  // Three pixels take 9 bytes, padded to 12, so each of the two rows carries three zero bytes.
  TCanvas canvas(3, 2);
  canvas.SetPixel(2, 1, {10, 20, 30});
  const std::vector<uint8_t> file = EncodeBmp(canvas);
  ASSERT_EQ(file.size(), 54u + 2 * 12);
  // Offsets 2 and 34 are the low bytes of the file size and of the pixel data size in the BMP
  // header layout.
  EXPECT_EQ(file[2], 54 + 24);
  EXPECT_EQ(file[34], 24);
  // Bottom row first: (0..2, 1), then three bytes of padding.
  const std::vector<uint8_t> bottom(file.begin() + 54, file.begin() + 66);
  EXPECT_EQ(bottom, (std::vector<uint8_t>{255, 255, 255, 255, 255, 255, 30, 20, 10, 0, 0, 0}));
}

}  // namespace
}  // namespace pexolar
