// The ghost lies under the picture: only where the picture is white.

#include "render/ghost.h"

#include <gtest/gtest.h>

namespace pexolar {
namespace {

TEST(Ghost, FillsOnlyThePictureWhitePixelsThatTheGhostDrew) {
  TCanvas picture(4, 1), ghost(4, 1);
  picture.SetPixel(0, 0, clBlack);
  picture.SetPixel(1, 0, clRed);
  ghost.SetPixel(1, 0, clBlack);
  ghost.SetPixel(2, 0, clBlack);
  LayGhostUnder(picture, ghost);
  EXPECT_EQ(picture.Pixel(0, 0), clBlack);       // the picture's own dot
  EXPECT_EQ(picture.Pixel(1, 0), clRed);         // stays on top of the ghost
  EXPECT_EQ(picture.Pixel(2, 0), kGhostColour);  // the ghost, where the picture is white
  EXPECT_EQ(picture.Pixel(3, 0), clWhite);       // neither drew here
}

}  // namespace
}  // namespace pexolar
