#pragma once
// The reference for the readout's search: which sample's dot covers each
// pixel first, found by walking the whole pass in drawing order.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "core/draw_params.h"
#include "render/int_wrap.h"
#include "render/picture_layout.h"
#include "render/retina_readout.h"
#include "render/retinal_projection.h"
#include "render/slanted_lines.h"

namespace pexolar::testing_support {

// Walks the pass in drawing order and keeps, for every pixel, the first
// sample whose dot (a square of the layout's dot side) covered it. The walk
// stops where the pass fails, at a slanted family whose slope cannot be formed.
inline std::map<std::pair<int, int>, TSampleId> FirstSamplesByWalking(const TDrawParams& p,
                                                                      const TPictureLayout& layout = {}) {
  std::map<std::pair<int, int>, TSampleId> first;
  TProjectionState state = MakeProjectionState(p.ElevationDeg, p.PlaneDistance, layout.turn);
  auto visit = [&](TFamilyId family, int64_t line, int64_t along, int32_t x, int32_t y) {
    const std::optional<double> phi = ProjectToRetina(state, x, y);
    if (!phi) return;
    const std::optional<TDotCentre> d = RetinaDotCentreIn(layout, *phi, state.AzimuthCos, state.AzimuthSin);
    if (!d) return;
    const int side = layout.DotSide(), left = d->px - side / 2, top = d->py - side / 2;
    for (int px = left; px < left + side; ++px)
      for (int py = top; py < top + side; ++py)
        if (px >= 0 && py >= 0 && px < layout.size && py < layout.size)
          first.try_emplace({px, py}, TSampleId{family, line, along, x, y});
  };
  if (p.XNumber > 0)
    for (int64_t i = -p.XNumber; i <= p.XNumber; ++i)
      for (int64_t j = p.MoveY; j >= -int64_t{p.MoveY}; --j)
        visit(TFamilyId::YParallel, i, j, WrapMul32(p.XInterval, i), int32_t(j));
  if (p.YNumber > 0)
    for (int64_t k = -p.YNumber; k <= p.YNumber; ++k)
      for (int64_t j = p.MoveX; j >= -int64_t{p.MoveX}; --j)
        visit(TFamilyId::XParallel, k, j, int32_t(j), WrapMul32(p.YInterval, k));
  for (int s = 0; s < 2; ++s) {
    const TSlantedFamily f = SlantedFamilies(p)[static_cast<size_t>(s)];
    if (f.number <= 0 || f.halfLength < 0) continue;
    if (f.slopeDen == 0) break;  // the pass fails here
    const long double a = SlopeOf(f.slopeNum, f.slopeDen);
    for (int64_t j = -f.number; j <= f.number; ++j)
      for (int64_t x = -f.halfLength; x <= f.halfLength; ++x)
        visit(s == 0 ? TFamilyId::Slant1 : TFamilyId::Slant2, j, x, int32_t(x),
              SlantedSampleY(a, int32_t(x), WrapMul32(f.interval, j)));
  }
  return first;
}

}  // namespace pexolar::testing_support
