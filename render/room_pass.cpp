#include "render/room_pass.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>
#include <vector>

#include "render/joined_threads.h"
#include "render/pass_control.h"
#include "render/walk_progress.h"

namespace pexolar {

namespace {

bool ComparesEqualToZero(long double v) { return !(v < 0 || v > 0); }

// One family of one face as the walk sees it: lines 0..lines-1, samples
// 0..samples-1 on each.
struct TWallRun {
  TRoomFace face;
  int family;
  TFaceLines lines;
  int64_t lineCount;
  uint64_t sampleCount;
  uint8_t value;

  TFrameVector At(int64_t line, uint64_t t) const {
    const int64_t j = static_cast<int64_t>(t);
    if (family == 0)
      return FacePoint(face, lines.distance, WrapMul32(lines.xInterval, -int64_t{lines.xNumber} + line),
                       static_cast<int32_t>(lines.moveY - j));
    return FacePoint(face, lines.distance, static_cast<int32_t>(lines.moveX - j),
                     WrapMul32(lines.yInterval, -int64_t{lines.yNumber} + line));
  }
};

std::vector<TWallRun> WallRuns(const TRoomWalls& walls) {
  std::vector<TWallRun> runs;
  for (TRoomFace face : kWallFaces) {
    const std::optional<TFaceLines>& f = walls.Of(face);
    if (!f) continue;
    for (int family = 0; family < 2; ++family)
      if (const uint64_t lines = FaceLineCount(*f, family))
        runs.push_back({face, family, *f, static_cast<int64_t>(lines), FaceSamplesPerLine(*f, family),
                        static_cast<uint8_t>(1 + WallFamilyIndex(face, family))});
  }
  return runs;
}

// A stretch of the walk: lines l0..l1 of one run.
struct TChunk {
  size_t run;
  int64_t l0, l1;
};

// One mask that every worker marks: a pixel keeps the largest value, the
// later family's, whichever worker comes last. One grid however many
// workers, so that a figure of 16000 pixels holds one mask, not eight.
using TSharedMask = std::vector<std::atomic<uint8_t>>;

void MarkDot(TSharedMask& mask, int grid, TDotCentre centre, int side, uint8_t value) {
  const int x0 = std::max(0, centre.px - side / 2), x1 = std::min(grid, centre.px - side / 2 + side);
  const int y0 = std::max(0, centre.py - side / 2), y1 = std::min(grid, centre.py - side / 2 + side);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      std::atomic<uint8_t>& cell = mask[static_cast<size_t>(y) * static_cast<size_t>(grid) + static_cast<size_t>(x)];
      uint8_t was = cell.load(std::memory_order_relaxed);
      while (was < value && !cell.compare_exchange_weak(was, value, std::memory_order_relaxed)) {
      }
    }
}

// The pair the face's walk holds when it reaches line `line` of run k: that
// of the last sample of the same face before it off the line of sight,
// else the face's start (1, 0).
void PairBefore(const std::vector<TWallRun>& runs, size_t k, int64_t line, const TProjectionConstants& constants,
                const TTurnConstants& turn, double& c, double& s) {
  c = 1, s = 0;
  for (size_t j = k + 1; j-- > 0;) {
    if (runs[j].face != runs[k].face) return;
    for (int64_t l = j == k ? line - 1 : runs[j].lineCount - 1; l >= 0; --l)
      for (uint64_t t = runs[j].sampleCount; t-- > 0;) {
        double sc = NAN, ss = NAN;
        ProjectFrameVector(constants, turn, sc, ss, runs[j].At(l, t));
        if (!std::isnan(sc)) {
          c = sc, s = ss;
          return;
        }
      }
  }
}

}  // namespace

std::optional<double> ProjectFrameVector(const TProjectionConstants& k, const TTurnConstants& turn, double& azimuthCos,
                                         double& azimuthSin, const TFrameVector& v) {
  const TTurnedOffset o = TurnedOffsetOf(k, turn, v.x, v.y, v.z);
  if (!ComparesEqualToZero(o.off)) {
    azimuthCos = static_cast<double>(o.right / o.off);
    azimuthSin = static_cast<double>(o.up / o.off);
  }
  if (ComparesEqualToZero(o.depth)) return std::nullopt;
  return static_cast<double>(atan2l(o.off, o.depth));
}

TProjectionConstants FaceConstants(int32_t elevationDeg) { return MakeProjectionState(elevationDeg, 0).Constants; }

TTurnConstants RoomTurnConstants(const TPictureLayout& layout) {
  return TurnConstantsOf(layout.turn).value_or(TTurnConstants{});
}

namespace {

// WallDotMask's walk; once cancelled, the dots found so far, with stopped set.
TFamilyDotMask WalkWalls(int32_t elevationDeg, const TPictureLayout& layout, const std::atomic<bool>* cancelled,
                         std::atomic<double>* fraction, double from, bool& stopped) {
  const int grid = layout.size;
  TFamilyDotMask result;
  result.grid = grid;
  const size_t cells = static_cast<size_t>(grid) * static_cast<size_t>(grid);
  const std::vector<TWallRun> runs = WallRuns(layout.walls);
  if (runs.empty()) {
    result.cells.assign(cells, 0);
    return result;
  }
  const TProjectionConstants constants = FaceConstants(elevationDeg);
  const TTurnConstants turn = RoomTurnConstants(layout);

  // The walk cut at line boundaries into one stretch per worker, of about
  // equal numbers of samples; a later family wins a pixel and has the larger
  // value, so the workers mark by maximum.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  long double total = 0;
  for (const TWallRun& r : runs) total += static_cast<long double>(r.lineCount) * r.sampleCount;
  std::vector<std::vector<TChunk>> work(workers);
  long double done = 0;
  for (size_t k = 0; k < runs.size(); ++k) {
    const long double perLine = static_cast<long double>(runs[k].sampleCount);
    for (int64_t l = 0; l < runs[k].lineCount;) {
      const size_t w = std::min<size_t>(workers - 1, static_cast<size_t>(done / total * workers));
      const long double shareEnd = total * (w + 1) / workers;
      const int64_t room = std::max<int64_t>(1, static_cast<int64_t>((shareEnd - done) / perLine));
      const int64_t l1 = std::min(runs[k].lineCount - 1, l + room - 1);
      work[w].push_back({k, l, l1});
      done += perLine * static_cast<long double>(l1 - l + 1);
      l = l1 + 1;
    }
  }

  // Progress runs on from where the floor left it.
  std::atomic<double> share{0};
  TWalkProgress progress(fraction ? &share : nullptr, static_cast<double>(total));
  const int side = layout.DotSide();
  TSharedMask mask(cells);
  std::vector<std::exception_ptr> failures(workers);
  std::atomic<bool> anyStopped{false};
  const auto walk = [&](size_t w) {
    try {
      if (work[w].empty()) return;
      double c = 1, s = 0;
      PairBefore(runs, work[w].front().run, work[w].front().l0, constants, turn, c, s);
      for (size_t ci = 0; ci < work[w].size(); ++ci) {
        const TChunk& chunk = work[w][ci];
        const TWallRun& run = runs[chunk.run];
        // A new face starts afresh.
        if (ci > 0 && chunk.l0 == 0 && (chunk.run == 0 || runs[chunk.run - 1].face != run.face)) c = 1, s = 0;
        for (int64_t line = chunk.l0; line <= chunk.l1; ++line) {
          if (cancelled && *cancelled) throw EPassCancelled();
          for (uint64_t t = 0; t < run.sampleCount; ++t) {
            if ((t & 0xffff) == 0xffff && cancelled && *cancelled) throw EPassCancelled();
            const std::optional<double> phi = ProjectFrameVector(constants, turn, c, s, run.At(line, t));
            if (!phi) continue;
            if (const std::optional<TDotCentre> centre = RetinaDotCentreIn(layout, *phi, c, s))
              MarkDot(mask, grid, *centre, side, run.value);
          }
          progress.Add(static_cast<double>(run.sampleCount));
          if (fraction) *fraction = from + (1 - from) * share;
        }
      }
    } catch (const EPassCancelled&) {
      anyStopped = true;  // what this worker marked stays
    } catch (...) {
      failures[w] = std::current_exception();
    }
  };
  {
    TJoinedThreads threads;
    for (size_t w = 1; w < workers; ++w) threads.emplace_back(walk, w);
    walk(0);
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  result.cells.resize(cells);
  for (size_t i = 0; i < cells; ++i) result.cells[i] = mask[i].load(std::memory_order_relaxed);
  stopped = anyStopped;
  return result;
}

}  // namespace

TFamilyDotMask WallDotMask(int32_t elevationDeg, const TPictureLayout& layout, const std::atomic<bool>* cancelled,
                           std::atomic<double>* fraction, double from) {
  bool stopped = false;
  TFamilyDotMask mask = WalkWalls(elevationDeg, layout, cancelled, fraction, from, stopped);
  if (stopped) throw EPassCancelled();
  return mask;
}

void DrawWallsPointByPoint(TCanvas& canvas, int32_t elevationDeg, const TPictureLayout& layout) {
  WalkFacesPointByPoint(layout, FaceConstants(elevationDeg),
                        [&](TRoomFace, int, int64_t, int32_t, int32_t, const std::optional<double>& phi, double c,
                            double s) {
                          if (phi) PlotRetinaPoint(canvas, *phi, c, s, layout);
                        });
}

void DrawRoomWalls(TCanvas& canvas, int32_t elevationDeg, const TPictureLayout& layout,
                   const std::atomic<bool>* cancelled, std::atomic<double>* fraction, double from) {
  if (layout.walls.IsEmpty()) return;
  bool stopped = false;
  const TFamilyDotMask mask = WalkWalls(elevationDeg, layout, cancelled, fraction, from, stopped);
  PaintDotMask(canvas, mask, canvas.PenColor());
  if (stopped) throw EPassCancelled();  // the picture keeps the dots found so far
}

}  // namespace pexolar
