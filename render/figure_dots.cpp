#include "render/figure_dots.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

#include "render/fast_pass.h"
#include "render/fast_projection.h"
#include "render/joined_threads.h"
#include "render/line_family.h"
#include "render/walk_progress.h"
#include "render/pass_control.h"
#include "render/slanted_lines.h"

namespace pexolar {

namespace {

void MarkDot(TFamilyDotMask& mask, TDotCentre centre, int side, uint8_t value) {
  const int x0 = std::max(0, centre.px - side / 2), x1 = std::min(mask.grid, centre.px - side / 2 + side);
  const int y0 = std::max(0, centre.py - side / 2), y1 = std::min(mask.grid, centre.py - side / 2 + side);
  for (int y = y0; y < y1; ++y) {
    uint8_t* row = mask.cells.data() + static_cast<ptrdiff_t>(y) * mask.grid;
    for (int x = x0; x < x1; ++x) row[x] = value;  // a few bytes: a call to memset costs more
  }
}

// One family in the walk, its mask value 1 + its index in drawing order.
struct TFamilyRun {
  TLineFamily lines;
  uint8_t value;
  bool leftOut = false;  // walked only to find the azimuth pair it leaves
};

// A stretch of the walk: lines l0..l1 of one family.
struct TChunk {
  size_t run;
  int64_t l0, l1;
};

// The azimuth pair the walk holds when it reaches line `line` of run k: the
// pair of the last point before it whose azimuth was computed (only points
// on the line of sight leave it unchanged), else the pass's start value.
void PairBefore(const std::vector<TFamilyRun>& runs, size_t k, int64_t line, TProjectionState& state) {
  TProjectionState scratch = state;
  for (size_t j = k + 1; j-- > 0;) {
    const TLineFamily& lines = runs[j].lines;
    for (int64_t l = j == k ? line - 1 : lines.LastLine(); l >= lines.FirstLine(); --l)
      for (uint64_t t = lines.SampleCount(); t-- > 0;) {
        const TPlanePoint p = lines.At(l, static_cast<int64_t>(t));
        scratch.AzimuthCos = NAN;
        ProjectToRetina(scratch, p.x, p.y);
        if (!std::isnan(scratch.AzimuthCos)) {
          state.AzimuthCos = scratch.AzimuthCos, state.AzimuthSin = scratch.AzimuthSin;
          return;
        }
      }
  }
}

}  // namespace

TFamilyDotMask FamilyDotMask(const TDrawParams& p, const TPictureLayout& layout, bool axisFamiliesAlike,
                             const std::atomic<bool>* cancelled) {
  // The skipping walk is proven for the equidistant picture, of a straight or a turned gaze.
  if (layout.projection != TProjection::Equidistant)
    return FamilyDotMaskPointByPoint(p, layout, axisFamiliesAlike, cancelled);
  TFamilyDotMask mask;
  mask.grid = layout.size;
  mask.cells.assign(static_cast<size_t>(mask.grid) * static_cast<size_t>(mask.grid), 0);
  const int side = layout.DotSide();
  // Families come in drawing order, so a later one's dot wins its pixels.
  const bool walked =
      ForEachFamilyDot(p, layout, axisFamiliesAlike, cancelled, [&](int family, const TDotCentre& centre) {
        MarkDot(mask, centre, side, static_cast<uint8_t>(family + 1));
      });
  if (!walked) return FamilyDotMaskPointByPoint(p, layout, axisFamiliesAlike, cancelled);
  return mask;
}

namespace {

// The mask of the pass's families drawn before any failure, walked point by
// point in stretches on several threads; once cancelled is raised, the dots
// found so far, with stopped set.
TFamilyDotMask WalkPointByPoint(const TDrawParams& p, const TPassFamilies& pass, const TPictureLayout& layout,
                                bool axisFamiliesAlike, const std::atomic<bool>* cancelled,
                                std::atomic<double>* fraction, bool& stopped) {
  const int grid = layout.size;
  std::vector<TFamilyRun> runs;
  for (int i = 0; i < pass.drawn; ++i)
    runs.push_back({pass.families[static_cast<size_t>(i)], static_cast<uint8_t>(i + 1)});
  const TProjectionState start = MakeProjectionState(p.ElevationDeg, p.PlaneDistance, layout.turn);
  // A turned gaze's line of sight is not worked out here: no family is left out.
  if (axisFamiliesAlike && layout.turn.IsStraight()) {
    // A family without a sample on the line of sight, whose samples the
    // other holds, adds no pixel: its dots are the other's.
    const std::optional<int32_t> sightY = TFastProjection(start).LineOfSightY();
    if (const std::optional<size_t> covered = CoveredAxisFamily(runs[0].lines, runs[1].lines))
      runs[*covered].leftOut = runs[*covered].lines.SightSampleIndex(sightY) < 0;
  }
  std::erase_if(runs, [](const TFamilyRun& r) { return !r.lines.HasSamples(); });

  // The walk cut at line boundaries into one stretch per worker, of about
  // equal numbers of samples. Each worker starts with the azimuth pair the
  // sequential walk would hold there and marks its own mask; a later family
  // wins a pixel, and its value is the larger, so the masks join by maximum.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  long double total = 0;
  for (const TFamilyRun& r : runs)
    if (!r.leftOut) total += static_cast<long double>(r.lines.LineCount()) * r.lines.SampleCount();
  std::vector<std::vector<TChunk>> work(workers);
  long double done = 0;
  for (size_t k = 0; k < runs.size(); ++k) {
    if (runs[k].leftOut) continue;
    const TLineFamily& lines = runs[k].lines;
    for (int64_t l = lines.FirstLine(); l <= lines.LastLine();) {
      const size_t w = std::min<size_t>(workers - 1, static_cast<size_t>(done / total * workers));
      // Lines up to the end of this worker's share, at least one.
      const long double shareEnd = total * (w + 1) / workers;
      const long double perLine = static_cast<long double>(lines.SampleCount());
      const int64_t room = std::max<int64_t>(1, static_cast<int64_t>((shareEnd - done) / perLine));
      const int64_t l1 = std::min(lines.LastLine(), l + room - 1);
      work[w].push_back({k, l, l1});
      done += perLine * static_cast<long double>(l1 - l + 1);
      l = l1 + 1;
    }
  }

  const int side = layout.DotSide();
  TWalkProgress progress(fraction, static_cast<double>(total));
  std::vector<TFamilyDotMask> masks(workers);
  std::vector<std::exception_ptr> failures(workers);
  std::atomic<bool> anyStopped{false};
  const auto walk = [&](size_t w) {
    try {
      TFamilyDotMask& mask = masks[w];
      mask.grid = grid;
      if (work[w].empty()) return;
      mask.cells.assign(static_cast<size_t>(grid) * static_cast<size_t>(grid), 0);
      TProjectionState state = start;
      PairBefore(runs, work[w].front().run, work[w].front().l0, state);
      for (const TChunk& chunk : work[w]) {
        const TLineFamily& lines = runs[chunk.run].lines;
        const uint8_t mark = runs[chunk.run].value;
        TDotCentre last{-1 << 30, 0};  // neighbouring samples often share a dot: it is marked once
        for (int64_t line = chunk.l0; line <= chunk.l1; ++line) {
          if (cancelled && *cancelled) throw EPassCancelled();
          progress.Add(static_cast<double>(lines.SampleCount()));
          for (uint64_t t = 0; t < lines.SampleCount(); ++t) {
            if ((t & 0xffff) == 0xffff && cancelled && *cancelled) throw EPassCancelled();  // a line can be long
            const TPlanePoint point = lines.At(line, static_cast<int64_t>(t));
            const std::optional<double> phi = ProjectToRetina(state, point.x, point.y);
            if (!phi) continue;
            const std::optional<TDotCentre> centre = RetinaDotCentreIn(layout, *phi, state.AzimuthCos, state.AzimuthSin);
            if (!centre || (centre->px == last.px && centre->py == last.py)) continue;
            MarkDot(mask, *centre, side, mark);
            last = *centre;
          }
        }
      }
    } catch (const EPassCancelled&) {
      anyStopped = true;  // what this worker marked stays
    } catch (...) {
      failures[w] = std::current_exception();
    }
  };
  {
    TJoinedThreads threads;  // joined at the end of this block, also when starting one fails
    for (size_t w = 1; w < workers; ++w) threads.emplace_back(walk, w);
    walk(0);
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  stopped = anyStopped;

  TFamilyDotMask mask;
  mask.grid = grid;
  mask.cells.assign(static_cast<size_t>(grid) * static_cast<size_t>(grid), 0);
  for (const TFamilyDotMask& part : masks)
    if (!part.cells.empty())
      std::transform(mask.cells.begin(), mask.cells.end(), part.cells.begin(), mask.cells.begin(),
                     [](uint8_t a, uint8_t b) { return std::max(a, b); });
  return mask;
}

}  // namespace

void PaintDotMask(TCanvas& canvas, const TFamilyDotMask& mask, TColor colour) {
  for (int y = 0; y < mask.grid; ++y)
    for (int x = 0; x < mask.grid; ++x)
      if (mask.cells[static_cast<size_t>(y) * static_cast<size_t>(mask.grid) + static_cast<size_t>(x)])
        canvas.SetPixel(x, y, colour);
}

TFamilyDotMask FamilyDotMaskPointByPoint(const TDrawParams& p, const TPictureLayout& layout, bool axisFamiliesAlike,
                                         const std::atomic<bool>* cancelled) {
  // The families in drawing order; a slope that cannot be formed fails here,
  // before anything is walked (no figure is written after a failed pass).
  const TPassFamilies pass = PassFamiliesOf(p);
  if (pass.failure) std::rethrow_exception(pass.failure);
  bool stopped = false;
  TFamilyDotMask mask = WalkPointByPoint(p, pass, layout, axisFamiliesAlike, cancelled, nullptr, stopped);
  if (stopped) throw EPassCancelled();
  return mask;
}

TPassDotMask PassDotMaskPointByPoint(const TDrawParams& p, const TPictureLayout& layout,
                                     const std::atomic<bool>* cancelled, std::atomic<double>* fraction) {
  const TPassFamilies pass = PassFamiliesOf(p);
  TPassDotMask dots;
  dots.mask = WalkPointByPoint(p, pass, layout, true, cancelled, fraction, dots.cancelled);
  dots.failure = pass.failure;
  return dots;
}

}  // namespace pexolar
