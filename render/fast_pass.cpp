#include "render/fast_pass.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "render/fast_projection.h"
#include "render/line_set.h"
#include "render/slanted_lines.h"

namespace pexolar {

namespace {

// Which dot centres have been found. A dot centred at (px, py) covers columns
// px-1, px and rows py-1, py, so only centres 0..500 can touch the picture.
class TDotGrid {
 public:
  static constexpr int kSize = 501;

  void Mark(const TDotCentre& d) {
    if (d.px < 0 || d.px >= kSize || d.py < 0 || d.py >= kSize) return;
    const uint32_t cell = static_cast<uint32_t>(d.py * kSize + d.px);
    uint64_t& word = seen_[cell / 64];
    const uint64_t bit = uint64_t{1} << (cell % 64);
    if (word & bit) return;
    word |= bit;
    marked_.push_back(cell);
  }
  void MergeFrom(const TDotGrid& other) {
    for (uint32_t cell : other.marked_) Mark({static_cast<int>(cell % kSize), static_cast<int>(cell / kSize)});
  }
  // Draws every dot with the canvas's current pen and brush. Setting a dot
  // twice changes nothing, so order and repeats do not matter.
  void Paint(TCanvas& canvas) const {
    for (uint32_t cell : marked_) {
      const int px = static_cast<int>(cell % kSize), py = static_cast<int>(cell / kSize);
      canvas.Rectangle(px - 1, py - 1, px + 1, py + 1);
    }
  }

 private:
  std::vector<uint64_t> seen_ = std::vector<uint64_t>((static_cast<size_t>(kSize) * kSize + 63) / 64, 0);
  std::vector<uint32_t> marked_;
};

// How a family's samples are cut into tasks for the workers.
struct TFamilyPlan {
  TLineSet lines;
  int64_t sightIndex = -1;      // sample index of line-of-sight points, or -1
  uint64_t linesPerTask = 1;    // short lines: several per task
  uint64_t chunksPerLine = 1;   // long lines: cut into chunks
  uint64_t samplesPerChunk = 0;
  uint64_t taskCount = 0;
};

constexpr uint64_t kTaskSamples = uint64_t{1} << 16;
constexpr uint64_t kMaxChunksPerLine = 64;
constexpr long double kSingleThreadSamples = 20000;  // below this, threads cost more than they save

TFamilyPlan PlanFamily(const TLineSet& lines, std::optional<int32_t> lineOfSightY) {
  TFamilyPlan plan{lines};
  plan.sightIndex = lines.SightSampleIndex(lineOfSightY);
  if (!lines.HasSamples()) return plan;
  const uint64_t n = lines.SampleCount();
  if (n >= kTaskSamples) {
    plan.samplesPerChunk = std::max(kTaskSamples, (n + kMaxChunksPerLine - 1) / kMaxChunksPerLine);
    plan.chunksPerLine = (n + plan.samplesPerChunk - 1) / plan.samplesPerChunk;
    plan.taskCount = lines.LineCount() * plan.chunksPerLine;
  } else {
    plan.samplesPerChunk = n;
    plan.linesPerTask = std::max<uint64_t>(1, kTaskSamples / n);
    plan.taskCount = (lines.LineCount() + plan.linesPerTask - 1) / plan.linesPerTask;
  }
  return plan;
}

class TFastPass {
 public:
  TFastPass(const TProjectionState& state, std::vector<TFamilyPlan> plans, TPassControl* control)
      : state_(state), fast_(state), plans_(std::move(plans)), control_(control) {
    for (const TFamilyPlan& p : plans_) {
      taskTotal_ += p.taskCount;
      sampleTotal_ += static_cast<long double>(p.lines.LineCount()) * p.lines.SampleCount();
    }
  }

  // Finds the dots of every sample off the line of sight, on all cores.
  // Returns false when cancelled.
  bool FindDots(TDotGrid& grid) {
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = sampleTotal_ < kSingleThreadSamples ? 1 : std::min(hw, 16u);
    std::vector<TDotGrid> grids(workers);
    std::vector<std::thread> threads;
    std::vector<std::exception_ptr> errors(workers);
    auto work = [&](unsigned w) {
      try {
        Work(grids[w]);
      } catch (...) {
        errors[w] = std::current_exception();
        cancelled_ = true;
      }
    };
    for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work, w);
    work(0);
    for (std::thread& t : threads) t.join();
    for (const TDotGrid& g : grids) grid.MergeFrom(g);
    for (const std::exception_ptr& e : errors)
      if (e) std::rethrow_exception(e);
    return !cancelled_;
  }

  // Draws the samples on the line of sight, in drawing order: each keeps the
  // azimuth pair of the sample visited before it.
  void FindSightDots(TDotGrid& grid) const {
    const std::optional<int32_t> losY = fast_.LineOfSightY();
    std::optional<TPlanePoint> source;  // last sample visited off the line of sight
    for (const TFamilyPlan& plan : plans_) {
      const TLineSet& f = plan.lines;
      if (!f.HasSamples()) continue;
      const int64_t n = static_cast<int64_t>(f.SampleCount());
      const int64_t ts = plan.sightIndex;
      const std::optional<TPlanePoint> entry = source;
      auto lastOffSightIn = [&](int64_t line) -> std::optional<TPlanePoint> {
        if (ts == n - 1 && f.IsSightLine(line, losY)) {
          if (n < 2) return std::nullopt;
          return f.At(line, n - 2);
        }
        return f.At(line, n - 1);
      };
      // A line without such a sample is a single sight sample; sight lines
      // come at most every other line unless all lines are the same.
      auto lastOffSightBefore = [&](int64_t line) -> std::optional<TPlanePoint> {
        for (int64_t l = line - 1; l >= f.FirstLine() && l >= line - 2; --l)
          if (const std::optional<TPlanePoint> p = lastOffSightIn(l)) return p;
        return entry;
      };
      uint64_t period = 1;
      std::optional<int64_t> line = f.NextSightLine(f.FirstLine(), losY, period);
      // Lines repeat with the period, so from the second sight line on every
      // one has the same point and the same predecessor: two suffice.
      for (int i = 0; i < 2 && line; ++i) {
        const std::optional<TPlanePoint> from = ts > 0 ? std::optional<TPlanePoint>(f.At(*line, ts - 1))
                                                       : lastOffSightBefore(*line);
        TProjectionState s = state_;
        if (from) ProjectToRetina(s, from->x, from->y);
        const TPlanePoint p = f.At(*line, ts);
        if (const std::optional<double> phi = ProjectToRetina(s, p.x, p.y))
          grid.Mark(RetinaDotCentre(*phi, s.AzimuthCos, s.AzimuthSin));
        if (static_cast<uint64_t>(f.LastLine() - *line) < period) break;
        line = *line + static_cast<int64_t>(period);
      }
      source = lastOffSightBefore(f.LastLine() + 1);
    }
  }

 private:
  void Work(TDotGrid& grid) {
    for (;;) {
      if (StopRequested()) return;
      uint64_t task = nextTask_.fetch_add(1);
      if (task >= taskTotal_) return;
      size_t f = 0;
      while (task >= plans_[f].taskCount) task -= plans_[f++].taskCount;
      const TFamilyPlan& plan = plans_[f];
      if (plan.chunksPerLine > 1) {
        const int64_t line = plan.lines.FirstLine() + static_cast<int64_t>(task / plan.chunksPerLine);
        const uint64_t t0 = (task % plan.chunksPerLine) * plan.samplesPerChunk;
        const uint64_t t1 = std::min(plan.lines.SampleCount(), t0 + plan.samplesPerChunk);
        March(plan, line, static_cast<int64_t>(t0), static_cast<int64_t>(t1), grid);
      } else {
        const uint64_t first = task * plan.linesPerTask;
        const uint64_t last = std::min(plan.lines.LineCount(), first + plan.linesPerTask);
        for (uint64_t l = first; l < last && !cancelled_; ++l)
          March(plan, plan.lines.FirstLine() + static_cast<int64_t>(l), 0,
                static_cast<int64_t>(plan.lines.SampleCount()), grid);
      }
    }
  }

  // Walks samples t0..t1-1 of a line, skipping its line-of-sight sample.
  // Point mode: batches of samples through the vector evaluation, with the
  // exact evaluation for any sample it cannot decide. When the last samples
  // of a batch all share one dot, run mode: a run whose samples provably
  // share one dot is drawn once, its length doubling after a success and
  // halving after a failure, back to point mode when runs get short.
  void March(const TFamilyPlan& plan, int64_t line, int64_t t0, int64_t t1, TDotGrid& grid) {
    constexpr int64_t kShortRun = 16;
    const int64_t skip = plan.sightIndex >= 0 && plan.lines.IsSightLine(line, fast_.LineOfSightY()) ? plan.sightIndex : -1;
    TPointBatch batch;
    int64_t t = t0, h = 0, reported = t0;
    unsigned steps = 0;
    while (t < t1) {
      if ((++steps & 63) == 0) {
        Report(t - reported);
        reported = t;
        if (StopRequested()) return;
      }
      if (t == skip) {  // drawn in order afterwards
        ++t;
        continue;
      }
      const int64_t end = skip > t && skip < t1 ? skip : t1;
      if (h > 0) {
        h = std::min(h, end - t);
        if (h < kShortRun) {
          h = 0;
          continue;
        }
        const std::optional<TRun> run = plan.lines.Run(line, t, t + h - 1);
        const std::optional<TDotCentre> dot = run ? fast_.SharedDot(*run) : std::nullopt;
        if (dot) {
          grid.Mark(*dot);
          t += h;
          h *= 2;
        } else {
          h /= 2;
        }
        continue;
      }
      batch.count = static_cast<int>(std::min<int64_t>(TPointBatch::kCapacity, end - t));
      plan.lines.Fill(line, t, batch.count, batch.x, batch.y);
      fast_.PointDots(batch);
      int32_t lastPx = -1, lastPy = -1;  // neighbours mostly share a dot: mark it once
      for (int i = 0; i < batch.count; ++i) {
        if (!batch.decided[i]) {
          const std::optional<TDotCentre> dot =
              ExactDot(state_, static_cast<int32_t>(batch.x[i]), static_cast<int32_t>(batch.y[i]));
          batch.decided[i] = dot.has_value();
          if (dot) batch.px[i] = dot->px, batch.py[i] = dot->py;
          else batch.px[i] = batch.py[i] = -1000 - i;  // no dot: never equal to a neighbour
        }
        if (batch.decided[i] && (batch.px[i] != lastPx || batch.py[i] != lastPy)) {
          grid.Mark({batch.px[i], batch.py[i]});
          lastPx = batch.px[i], lastPy = batch.py[i];
        }
      }
      int same = 1;
      while (same < batch.count && batch.px[batch.count - 1 - same] == batch.px[batch.count - 1] &&
             batch.py[batch.count - 1 - same] == batch.py[batch.count - 1])
        ++same;
      t += batch.count;
      if (same >= kShortRun) h = 2 * kShortRun;
    }
    Report(t - reported);
  }

  // Whether to stop: the watcher cancelled, or another worker failed.
  bool StopRequested() {
    if (control_ && control_->cancelRequested) cancelled_ = true;
    return cancelled_;
  }

  void Report(int64_t samples) {
    if (!control_ || samples <= 0) return;
    double done = doneSamples_.load();
    while (!doneSamples_.compare_exchange_weak(done, done + static_cast<double>(samples))) {
    }
    control_->fractionDone = std::min(1.0, (done + static_cast<double>(samples)) / static_cast<double>(sampleTotal_));
  }

  const TProjectionState state_;
  const TFastProjection fast_;
  const std::vector<TFamilyPlan> plans_;
  TPassControl* const control_;
  uint64_t taskTotal_ = 0;
  long double sampleTotal_ = 0;
  std::atomic<uint64_t> nextTask_{0};
  std::atomic<double> doneSamples_{0};
  std::atomic<bool> cancelled_{false};
};

}  // namespace

void RunFastDrawingPass(TCanvas& canvas, const TReadDrawParams& readDrawParams, TPassControl* control) {
  DrawPassBackground(canvas);
  const TDrawParams p = readDrawParams();
  const TProjectionState state = MakeProjectionState(p.ElevationDeg, p.PlaneDistance);
  const std::optional<int32_t> losY = TFastProjection(state).LineOfSightY();

  // The families in drawing order, up to one whose slope cannot be formed:
  // that one fails at its first sample, after the others are drawn.
  std::vector<TFamilyPlan> plans{PlanFamily(TLineSet::YParallel(p), losY), PlanFamily(TLineSet::XParallel(p), losY)};
  std::exception_ptr failure;
  for (const TSlantedFamily& f : {TSlantedFamily{p.Slant1Interval, p.Slant1Number, p.Slant1SlopeNum, p.Slant1SlopeDen, p.Slant1MoveX},
                                  TSlantedFamily{p.Slant2Interval, p.Slant2Number, p.Slant2SlopeNum, p.Slant2SlopeDen, p.Slant2MoveX}}) {
    const TLineSet empty = TLineSet::Slanted(f, 0);
    if (!empty.HasSamples()) continue;  // no sample, no division
    try {
      plans.push_back(PlanFamily(TLineSet::Slanted(f, SlopeOf(f.slopeNum, f.slopeDen)), losY));
    } catch (...) {
      failure = std::current_exception();
      break;
    }
  }

  TFastPass pass(state, std::move(plans), control);
  TDotGrid grid;
  const bool complete = pass.FindDots(grid);
  if (complete) pass.FindSightDots(grid);
  grid.Paint(canvas);
  if (!complete) throw EPassCancelled();
  if (failure) std::rethrow_exception(failure);
  if (control) control->fractionDone = 1.0;
  DrawFixationMark(canvas);
}

}  // namespace pexolar
