/*
 * Paints each pixel that is white in the picture but drawn in the ghost with the ghost colour.
 */
#include "render/ghost.h"

namespace pexolar {

void LayGhostUnder(TCanvas& picture, const TCanvas& ghost) {
  // Each loop stops at the smaller of the two canvases, so no pixel outside either is touched.
  for (int y = 0; y < picture.Height() && y < ghost.Height(); ++y)
    for (int x = 0; x < picture.Width() && x < ghost.Width(); ++x)
      if (picture.Pixel(x, y) == clWhite && !(ghost.Pixel(x, y) == clWhite)) picture.SetPixel(x, y, kGhostColour);
}

}  // namespace pexolar
