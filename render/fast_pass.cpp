#include "render/fast_pass.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "render/fast_projection.h"
#include "render/line_set.h"
#include "render/slanted_lines.h"

namespace pexolar {

namespace {

// Which dot centres have been found, shared by all workers. A dot centred
// at (px, py) covers columns px-1, px and rows py-1, py, so only centres
// 0..500 can touch the picture. Marks are only ever added, so a mark seen by
// any worker is one the finished picture holds.
class TDotGrid {
 public:
  static constexpr int kSize = PictureSize + 1;

  void Mark(const TDotCentre& d) {
    if (!Inside(d.px, d.py)) return;
    const uint32_t cell = Cell(d.px, d.py);
    std::atomic<uint64_t>& word = words_[cell / 64];
    const uint64_t bit = uint64_t{1} << (cell % 64);
    if (!(word.load(std::memory_order_relaxed) & bit)) word.fetch_or(bit, std::memory_order_relaxed);
  }
  // Whether every dot centre (250 + kx, 250 - ky) of the given offsets is
  // marked or off the picture.
  bool AllMarked(int64_t kxLo, int64_t kxHi, int64_t kyLo, int64_t kyHi) const {
    for (int64_t ky = kyLo; ky <= kyHi; ++ky)
      for (int64_t kx = kxLo; kx <= kxHi; ++kx) {
        const int64_t px = RetinaCentre + kx, py = RetinaCentre - ky;
        if (!Inside(px, py)) continue;
        const uint32_t cell = Cell(static_cast<int>(px), static_cast<int>(py));
        if (!(words_[cell / 64].load(std::memory_order_relaxed) & (uint64_t{1} << (cell % 64)))) return false;
      }
    return true;
  }
  // Draws every dot with the canvas's current pen and brush. Setting a dot
  // twice changes nothing, so order and repeats do not matter.
  void Paint(TCanvas& canvas) const {
    for (uint32_t w = 0; w < words_.size(); ++w)
      for (uint64_t bits = words_[w].load(); bits; bits &= bits - 1) {
        const uint32_t cell = w * 64 + static_cast<uint32_t>(std::countr_zero(bits));
        const int px = static_cast<int>(cell % kSize), py = static_cast<int>(cell / kSize);
        canvas.Rectangle(px - 1, py - 1, px + 1, py + 1);
      }
  }

 private:
  static bool Inside(int64_t px, int64_t py) { return px >= 0 && px < kSize && py >= 0 && py < kSize; }
  static uint32_t Cell(int px, int py) { return static_cast<uint32_t>(py * kSize + px); }

  std::vector<std::atomic<uint64_t>> words_ = std::vector<std::atomic<uint64_t>>((kSize * kSize + 63) / 64);
};

// A family with what the workers need to walk it.
struct TFamilyPlan {
  TLineSet lines;
  int64_t sightIndex = -1;  // sample index of line-of-sight points, or -1
  bool covered = false;     // an earlier-walked family holds every one of its samples
  bool sketched = false;    // large enough to be sketched before it is walked
  uint64_t lineParts = 0, sampleParts = 0;  // tasks: a grid of lineParts x sampleParts blocks
};

// A block of samples: samples t0..t1 of lines l0..l1.
struct TBlock {
  int64_t l0, l1, t0, t1;
  uint64_t Lines() const { return static_cast<uint64_t>(l1 - l0) + 1; }
  uint64_t Samples() const { return static_cast<uint64_t>(t1 - t0) + 1; }
  long double Size() const { return static_cast<long double>(Lines()) * Samples(); }
};

constexpr uint64_t kTaskGrid = 8;         // a family is cut into up to 8 x 8 tasks
constexpr uint64_t kLeafSamples = 64;     // blocks this small are evaluated point by point unless skipped
constexpr uint64_t kPointSamples = 8;     // blocks this small are evaluated point by point at once
constexpr uint64_t kSketchStride = 8;     // a sketch takes every 8th sample of every 8th line, or fewer
constexpr long double kSketchPoints = 1 << 10;  // samples a sketch of one task evaluates at most
constexpr long double kSmallFamilySamples = 1 << 16;

// Threads joined when the list goes, as std::jthread would (which not every
// standard library has yet).
struct TJoinedThreads : std::vector<std::thread> {
  TJoinedThreads() = default;
  TJoinedThreads(const TJoinedThreads&) = delete;
  TJoinedThreads& operator=(const TJoinedThreads&) = delete;
  ~TJoinedThreads() {
    for (std::thread& t : *this) t.join();
  }
};

constexpr long double kSingleThreadSamples = 20000;  // below this, threads cost more than they save

TFamilyPlan PlanFamily(const TLineSet& lines, std::optional<int32_t> lineOfSightY) {
  TFamilyPlan plan{lines};
  plan.sightIndex = lines.SightSampleIndex(lineOfSightY);
  if (!lines.HasSamples()) return plan;
  // A small family is one task, walked without a sketch.
  const bool small = static_cast<long double>(lines.LineCount()) * lines.SampleCount() < kSmallFamilySamples;
  plan.lineParts = small ? 1 : std::min(lines.LineCount(), kTaskGrid);
  plan.sampleParts = small ? 1 : std::min(lines.SampleCount(), kTaskGrid * kTaskGrid / plan.lineParts);
  plan.sketched = !small;
  return plan;
}

// Whether the samples of `inner`, an axis-parallel family, all lie among
// those of `outer`, the other axis-parallel family: the x-parallel lattice
// {-mx..mx} x {k b} is part of the y-parallel one {i a} x {-my..my} when
// every x of the one is an x of the other and likewise for y (and the other
// way round with the axes swapped).
bool LatticeHolds(int32_t outerInterval, int32_t outerNumber, int32_t outerHalf, int32_t innerInterval,
                  int32_t innerNumber, int32_t innerHalf) {
  if (outerNumber <= 0 || outerHalf < 0 || innerNumber <= 0 || innerHalf < 0) return false;
  // The inner lines' samples -innerHalf..innerHalf must be outer lines.
  const bool alongHeld = innerHalf == 0 || ((outerInterval == 1 || outerInterval == -1) && outerNumber >= innerHalf);
  // The inner lines' coordinates k * innerInterval must lie within the outer
  // lines' half-length, without wrapping.
  const int64_t reach = std::abs(int64_t{innerInterval}) * innerNumber;
  return alongHeld && reach <= outerHalf;
}

class TFastPass {
 public:
  TFastPass(const TProjectionState& state, std::vector<TFamilyPlan> plans, TPassControl* control)
      : state_(state), fast_(state), plans_(std::move(plans)), control_(control) {
    for (const TFamilyPlan& p : plans_) {
      if (p.covered) continue;  // progress counts the samples walked
      sampleTotal_ += static_cast<long double>(p.lines.LineCount()) * p.lines.SampleCount();
      taskTotal_ += p.lineParts * p.sampleParts;
    }
  }

  // Finds the dots of every sample off the line of sight, on all cores.
  // Returns false when cancelled.
  bool FindDots(TDotGrid& grid) {
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = sampleTotal_ < kSingleThreadSamples ? 1 : std::min(hw, 16u);
    std::vector<std::exception_ptr> errors(workers);
    auto work = [&](unsigned w) {
      try {
        Work(grid);
      } catch (...) {
        errors[w] = std::current_exception();
        cancelled_ = true;
      }
    };
    {
      TJoinedThreads threads;  // joined when this block ends, however it ends
      for (unsigned w = 1; w < workers; ++w) {
        try {
          threads.emplace_back(work, w);
        } catch (const std::system_error&) {
          break;  // no more threads to be had: those started share the work
        }
      }
      work(0);
    }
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
      uint64_t period = 1;
      std::optional<int64_t> line = f.NextSightLine(f.FirstLine(), losY, period);
      // Lines repeat with the period, so from the second sight line on every
      // one has the same point and the same predecessor: two suffice.
      for (int i = 0; i < 2 && line; ++i) {
        std::optional<TPlanePoint> from = f.SampleVisitedBefore(*line, ts, losY);
        if (!from) from = source;
        TProjectionState s = state_;
        if (from) ProjectToRetina(s, from->x, from->y);
        const TPlanePoint p = f.At(*line, ts);
        if (const std::optional<double> phi = ProjectToRetina(s, p.x, p.y))
          grid.Mark(RetinaDotCentre(*phi, s.AzimuthCos, s.AzimuthSin));
        if (static_cast<uint64_t>(f.LastLine() - *line) < period) break;
        line = *line + static_cast<int64_t>(period);
      }
      if (const std::optional<TPlanePoint> last = f.SampleVisitedBefore(f.LastLine(), n, losY)) source = last;
    }
  }

 private:
  // What one worker walks: its point batch and its progress not yet reported.
  struct TWalker {
    explicit TWalker(TDotGrid& g) : grid(g) {}
    TDotGrid& grid;
    const TFamilyPlan* plan = nullptr;
    TPointBatch batch;
    TDotCentre last{-1, -1};  // neighbours mostly share a dot: mark it once
    long double unreported = 0;
    unsigned visits = 0;
  };

  void Work(TDotGrid& grid) {
    TWalker walker(grid);
    for (;;) {
      if (StopRequested()) return;
      // Every task twice: first a sketch that marks most dots from a sparse
      // subset of samples, then the walk that skips what is already drawn.
      uint64_t task = nextTask_.fetch_add(1);
      if (task >= 2 * taskTotal_) return;
      const bool sketch = task < taskTotal_;
      if (!sketch) task -= taskTotal_;
      size_t f = 0;
      for (;; ++f) {
        if (plans_[f].covered) continue;
        const uint64_t count = plans_[f].lineParts * plans_[f].sampleParts;
        if (task < count) break;
        task -= count;
      }
      const TFamilyPlan& plan = plans_[f];
      const TLineSet& lines = plan.lines;
      auto cut = [](uint64_t total, uint64_t parts, uint64_t k) { return total / parts * k + std::min(k, total % parts); };
      const uint64_t lp = task / plan.sampleParts, sp = task % plan.sampleParts;
      const TBlock block{lines.FirstLine() + static_cast<int64_t>(cut(lines.LineCount(), plan.lineParts, lp)),
                         lines.FirstLine() + static_cast<int64_t>(cut(lines.LineCount(), plan.lineParts, lp + 1)) - 1,
                         static_cast<int64_t>(cut(lines.SampleCount(), plan.sampleParts, sp)),
                         static_cast<int64_t>(cut(lines.SampleCount(), plan.sampleParts, sp + 1)) - 1};
      walker.plan = &plan;
      walker.last = {-1, -1};
      if (sketch && !plan.sketched) continue;
      if (sketch) SketchGrid(walker, block);
      else Visit(walker, block);
      Flush(walker);
      Report(walker);
    }
  }

  // Draws a block: at once when its box provably lands on one dot, not at
  // all when every dot its box can reach is already marked, else in two
  // halves, cut across the way its dots spread most; small blocks point by
  // point. docs/fast-pass.md section 5 gives the argument.
  void Visit(TWalker& w, const TBlock& b) {
    if ((++w.visits & 255) == 0) {
      Report(w);
      StopRequested();
    }
    if (cancelled_.load(std::memory_order_relaxed)) return;
    const TLineSet& lines = w.plan->lines;
    if (b.Size() <= kPointSamples) {
      EvaluatePoints(w, b);
      return;
    }
    bool cutLines;
    const std::optional<TPlaneBox> box = lines.Box(b.l0, b.l1, b.t0, b.t1);
    const TBoxDots dots = box ? fast_.BoxDots(*box) : TBoxDots{};
    if (dots.kind == TBoxDots::kNoDot) {
      w.unreported += b.Size();
      return;
    }
    if (dots.kind == TBoxDots::kBounded) {
      const TDotBounds& d = dots.bounds;
      // A value in [lo, hi] rounds, half to even, to a whole number in
      // [ceil(lo - 1/2), floor(hi + 1/2)].
      const int64_t kxLo = static_cast<int64_t>(std::ceil(d.fxLo - 0.5));
      const int64_t kxHi = static_cast<int64_t>(std::floor(d.fxHi + 0.5));
      const int64_t kyLo = static_cast<int64_t>(std::ceil(d.fyLo - 0.5));
      const int64_t kyHi = static_cast<int64_t>(std::floor(d.fyHi + 0.5));
      if (kxLo == kxHi && kyLo == kyHi) {
        w.grid.Mark({RetinaCentre + static_cast<int>(kxLo), RetinaCentre - static_cast<int>(kyLo)});
        w.unreported += b.Size();
        return;
      }
      const bool checkable = (kxHi - kxLo + 1) * (kyHi - kyLo + 1) <= kMaxCellsChecked;
      if (checkable && w.grid.AllMarked(kxLo, kxHi, kyLo, kyHi)) {
        w.unreported += b.Size();
        return;
      }
      double alongLines = lines.SamplesAlongX() ? d.spreadFromX : d.spreadFromY;
      double acrossLines = lines.SamplesAlongX() ? d.spreadFromY : d.spreadFromX;
      // A slanted block's y extent is |a| dx along its lines and db across
      // them; the spread that comes from y is shared out in that ratio, or a
      // steep family would be cut into single lines.
      const double yAlong = lines.RiseAlongLines() * static_cast<double>(b.Samples() - 1);
      const double yAcross = lines.LineSpacing() * static_cast<double>(b.Lines() - 1);
      if (yAlong > 0) {
        const double moved = acrossLines * (yAlong / (yAlong + yAcross));
        alongLines += moved;
        acrossLines -= moved;
      }
      cutLines = b.Samples() == 1 || (b.Lines() > 1 && acrossLines > alongLines);
    } else if (const std::optional<int64_t> edge = box ? fast_.BranchEdgeIn(box->y0, box->y1) : std::nullopt;
               edge && !(b.Size() <= kLeafSamples)) {
      // A branch edge is a row of the plane: cut there, so that both parts
      // can be bounded, however long the row.
      bool acrossLines = false;
      int64_t at = 0;
      if (lines.CutAtRow(b.l0, b.l1, b.t0, b.t1, *edge, acrossLines, at)) {
        if (acrossLines) {
          Visit(w, {b.l0, at - 1, b.t0, b.t1});
          Visit(w, {at, b.l1, b.t0, b.t1});
        } else {
          Visit(w, {b.l0, b.l1, b.t0, at - 1});
          Visit(w, {b.l0, b.l1, at, b.t1});
        }
        return;
      }
      cutLines = b.Samples() == 1 || (b.Lines() > 1 && static_cast<double>(b.Lines() - 1) * lines.LineSpacing() >=
                                                             static_cast<double>(b.Samples() - 1));
    } else {
      // Cut the longer side in the plane; lines whose coordinates wrap are
      // cut until they no longer do.
      const bool wrap = !box && b.Lines() > 1 && lines.LinesWrap(b.l0, b.l1);
      cutLines = b.Samples() == 1 ||
                 (b.Lines() > 1 && (wrap || static_cast<double>(b.Lines() - 1) * lines.LineSpacing() >=
                                                static_cast<double>(b.Samples() - 1)));
    }
    if (b.Size() <= kLeafSamples) {
      EvaluatePoints(w, b);
      return;
    }
    if (cutLines) {
      const int64_t mid = b.l0 + (b.l1 - b.l0) / 2;
      Visit(w, {b.l0, mid, b.t0, b.t1});
      Visit(w, {mid + 1, b.l1, b.t0, b.t1});
    } else {
      const int64_t mid = b.t0 + (b.t1 - b.t0) / 2;
      Visit(w, {b.l0, b.l1, b.t0, mid});
      Visit(w, {b.l0, b.l1, mid + 1, b.t1});
    }
  }

  // Every sample of a small block through the vector evaluation, skipping
  // the line-of-sight sample (drawn in order afterwards).
  void EvaluatePoints(TWalker& w, const TBlock& b) {
    const TFamilyPlan& plan = *w.plan;
    for (int64_t line = b.l0; line <= b.l1; ++line) {
      const int64_t skip = plan.sightIndex >= b.t0 && plan.sightIndex <= b.t1 &&
                                   plan.lines.IsSightLine(line, fast_.LineOfSightY())
                               ? plan.sightIndex
                               : -1;
      for (int64_t t = b.t0; t <= b.t1;) {
        if (t == skip) {
          ++t;
          continue;
        }
        const int64_t end = skip > t ? std::min(skip - 1, b.t1) : b.t1;
        const int room = TPointBatch::kCapacity - w.batch.count;
        const int n = static_cast<int>(std::min<int64_t>(room, end - t + 1));
        plan.lines.Fill(line, t, n, w.batch.x + w.batch.count, w.batch.y + w.batch.count);
        w.batch.count += n;
        t += n;
        if (w.batch.count == TPointBatch::kCapacity) Flush(w);
      }
    }
    w.unreported += b.Size();
  }

  // Evaluates every s-th sample of every s-th line, s = kSketchStride or
  // more, so that a sketch takes at most about kSketchPoints evaluations.
  void SketchGrid(TWalker& w, const TBlock& b) {
    const TFamilyPlan& plan = *w.plan;
    int64_t stride = static_cast<int64_t>(kSketchStride);
    auto points = [&](int64_t s) {
      return static_cast<long double>((static_cast<int64_t>(b.Lines()) + s - 1) / s) *
             static_cast<long double>((static_cast<int64_t>(b.Samples()) + s - 1) / s);
    };
    while (points(stride) > kSketchPoints) stride *= 2;
    for (int64_t line = b.l0 + std::min<int64_t>(stride / 2, b.l1 - b.l0); line <= b.l1; line += stride) {
      if (cancelled_.load(std::memory_order_relaxed)) return;
      const bool sightLine = plan.sightIndex >= 0 && plan.lines.IsSightLine(line, fast_.LineOfSightY());
      for (int64_t t = b.t0 + std::min<int64_t>(stride / 2, b.t1 - b.t0); t <= b.t1; t += stride) {
        if (sightLine && t == plan.sightIndex) continue;
        plan.lines.Fill(line, t, 1, w.batch.x + w.batch.count, w.batch.y + w.batch.count);
        if (++w.batch.count == TPointBatch::kCapacity) Flush(w);
      }
    }
    Flush(w);
  }

  // Marks the dots of the batched points; the exact evaluation decides any
  // point the vector evaluation cannot.
  void Flush(TWalker& w) {
    TPointBatch& batch = w.batch;
    if (batch.count == 0) return;
    fast_.PointDots(batch);
    for (int i = 0; i < batch.count; ++i) {
      TDotCentre dot{batch.px[i], batch.py[i]};
      if (!batch.decided[i]) {
        const std::optional<TDotCentre> exact =
            ExactDot(state_, static_cast<int32_t>(batch.x[i]), static_cast<int32_t>(batch.y[i]));
        if (!exact) continue;
        dot = *exact;
      }
      if (dot.px != w.last.px || dot.py != w.last.py) {
        w.grid.Mark(dot);
        w.last = dot;
      }
    }
    batch.count = 0;
  }

  // Whether to stop: the watcher cancelled, or another worker failed.
  bool StopRequested() {
    if (control_ && control_->cancelRequested) cancelled_ = true;
    return cancelled_;
  }

  void Report(TWalker& w) {
    if (!control_ || w.unreported <= 0) return;
    const double samples = static_cast<double>(w.unreported);
    w.unreported = 0;
    // A compare-and-swap loop rather than fetch_add, which not every
    // standard library has for floating-point atomics yet.
    double before = doneSamples_.load();
    while (!doneSamples_.compare_exchange_weak(before, before + samples)) {
    }
    const double done = before + samples;
    control_->fractionDone = std::min(1.0, done / static_cast<double>(sampleTotal_));
  }

  static constexpr int64_t kMaxCellsChecked = 64;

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
  // Off the line of sight a sample's dot depends on the sample alone, so a
  // family whose samples the other one holds draws nothing new.
  if (LatticeHolds(p.XInterval, p.XNumber, p.MoveY, p.YInterval, p.YNumber, p.MoveX)) plans[1].covered = true;
  else if (LatticeHolds(p.YInterval, p.YNumber, p.MoveX, p.XInterval, p.XNumber, p.MoveY)) plans[0].covered = true;
  std::exception_ptr failure;
  for (const TSlantedFamily& f : SlantedFamilies(p)) {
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
