#include "render/dot_count.h"

#include <cmath>

#include "render/room_pass.h"
#include "render/slanted_lines.h"

namespace pexolar {

namespace {

// Samples checked one by one at most; more are counted only where the
// depth test can be solved for.
constexpr uint64_t kMostChecked = uint64_t{1} << 26;

// The projection's depth test: a sample at this y gets no dot.
bool NoDotAt(const TProjectionConstants& k, int32_t y) {
  const long double ySin = static_cast<long double>(y) * k.SinA;
  const long double D = k.I * k.CosA + ySin;
  return !(D < 0 || D > 0);
}

// The whole numbers in [lo, hi] that get no dot: the depth grows with y, so
// only the neighbours of its zero can be one.
uint64_t NoDotsBetween(const TProjectionConstants& k, int64_t lo, int64_t hi) {
  const long double zero = -(k.I * k.CosA) / k.SinA;
  if (!(fabsl(zero) < 4e9L)) return 0;
  uint64_t n = 0;
  for (int64_t y = static_cast<int64_t>(floorl(zero)) - 2; y <= static_cast<int64_t>(ceill(zero)) + 2; ++y)
    if (y >= lo && y <= hi && y >= INT32_MIN && y <= INT32_MAX && NoDotAt(k, static_cast<int32_t>(y))) ++n;
  return n;
}

// Samples projected one by one at most where the projection shows only
// some directions.
constexpr uint64_t kMostProjected = uint64_t{1} << 22;

// The count where the projection leaves out directions, or the gaze is
// turned: every sample projected, when there are few enough.
TDotCount CountShownDots(const TRetinaReadout& readout) {
  TDotCount count;
  for (int fi = 0; fi < readout.DrawnFamilies(); ++fi) {
    const TLineFamily& f = readout.Families()[static_cast<size_t>(fi)];
    if (f.HasSamples()) count.samples += TSampleCount{f.LineCount()} * f.SampleCount();
  }
  if (count.samples > kMostProjected) return count;
  TSampleCount dots = 0;
  TProjectionState state = readout.State();
  for (int fi = 0; fi < readout.DrawnFamilies(); ++fi) {
    const TLineFamily& f = readout.Families()[static_cast<size_t>(fi)];
    if (!f.HasSamples()) continue;
    for (int64_t line = f.FirstLine(); line <= f.LastLine(); ++line)
      for (int64_t t = 0; t < static_cast<int64_t>(f.SampleCount()); ++t) {
        const TPlanePoint s = f.At(line, t);
        const std::optional<double> phi = ProjectToRetina(state, s.x, s.y);
        dots += phi && ProjectedRadius(readout.Layout().projection, *phi);
      }
  }
  count.dots = dots;
  return count;
}

// The faces of a room beside the floor: every sample projected, when
// there are few enough.
TDotCount CountWallDots(const TRetinaReadout& readout) {
  const TPictureLayout& layout = readout.Layout();
  TDotCount count;
  for (TRoomFace face : kWallFaces)
    if (const std::optional<TFaceLines>& f = layout.walls.Of(face)) count.samples += FaceSampleCount(*f);
  if (count.samples > kMostProjected) return count;
  TSampleCount dots = 0;
  WalkFacesPointByPoint(layout, readout.State().Constants,
                        [&](TRoomFace, int, int64_t, int32_t, int32_t, const std::optional<double>& phi, double, double) {
                          dots += phi && ProjectedRadius(layout.projection, *phi);
                        });
  count.dots = dots;
  return count;
}

// The floor's families.
TDotCount CountFloorDots(const TRetinaReadout& readout) {
  // The depth test below is the straight gaze's.
  if (readout.Layout().projection != TProjection::Equidistant || readout.State().Turn) return CountShownDots(readout);
  const TProjectionConstants& k = readout.State().Constants;
  TDotCount count;
  TSampleCount noDots = 0;
  bool counted = true;
  for (int fi = 0; fi < readout.DrawnFamilies(); ++fi) {
    const TLineFamily& f = readout.Families()[static_cast<size_t>(fi)];
    if (!f.HasSamples()) continue;
    const uint64_t lines = f.LineCount(), perLine = f.SampleCount();
    count.samples += TSampleCount{lines} * perLine;
    if (k.SinA == 0) {  // the depth is the same everywhere
      if (NoDotAt(k, 0)) noDots += TSampleCount{lines} * perLine;
    } else if (f.Id() == TFamilyId::YParallel) {
      noDots += TSampleCount{lines} * NoDotsBetween(k, -f.HalfLength(), f.HalfLength());
    } else if (lines * (f.Id() == TFamilyId::XParallel ? 1 : perLine) > kMostChecked) {
      counted = false;
    } else {
      for (int64_t line = f.FirstLine(); line <= f.LastLine(); ++line) {
        if (f.Id() == TFamilyId::XParallel) {
          if (NoDotAt(k, f.LineCoordinate(line))) noDots += perLine;
          continue;
        }
        for (int64_t x = -f.HalfLength(); x <= f.HalfLength(); ++x)
          if (NoDotAt(k, SlantedSampleY(f.Slope(), static_cast<int32_t>(x), f.LineCoordinate(line)))) ++noDots;
      }
    }
  }
  if (counted) count.dots = count.samples - noDots;
  return count;
}

}  // namespace

TDotCount CountDots(const TRetinaReadout& readout) {
  TDotCount count = CountFloorDots(readout);
  if (readout.Layout().walls.IsEmpty()) return count;
  const TDotCount walls = CountWallDots(readout);
  count.samples += walls.samples;
  if (count.dots && walls.dots) *count.dots += *walls.dots;
  else count.dots.reset();
  return count;
}

std::string CountDigits(TSampleCount count) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(count % 10)));
    count /= 10;
  } while (count != 0);
  return digits;
}

}  // namespace pexolar
