#include "render/fast_pass.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "render/fast_projection.h"
#include "render/figure_dots.h"
#include "render/joined_threads.h"
#include "render/line_family.h"
#include "render/room_pass.h"
#include "render/walk_progress.h"

namespace pexolar {

namespace {

// Which dot centres have been found, shared by all workers. A dot of side
// d centred at (px, py) covers columns px - d/2 .. px - d/2 + d - 1 (in the
// program's own picture px-1 and px), so only centres within d of the
// picture can touch it. Marks are only ever added, so a mark seen by any
// worker is one the finished picture holds.
class TDotGrid {
 public:
  explicit TDotGrid(const TPictureLayout& layout)
      : centre_(layout.Centre()),
        side_(layout.DotSide()),
        first_(side_ / 2 - side_ + 1),
        size_(layout.size + side_ - 1),
        words_((static_cast<size_t>(size_) * static_cast<size_t>(size_) + 63) / 64) {}

  void Mark(const TDotCentre& d) {
    if (!Inside(d.px, d.py)) return;
    const size_t cell = Cell(d.px, d.py);
    std::atomic<uint64_t>& word = words_[cell / 64];
    const uint64_t bit = uint64_t{1} << (cell % 64);
    if (!(word.load(std::memory_order_relaxed) & bit)) word.fetch_or(bit, std::memory_order_relaxed);
  }
  // Whether every dot centre (centre + kx, centre - ky) of the given offsets
  // is marked, off the picture or one that passed (kx, ky) says to pass over.
  template <typename Passed>
  bool AllMarked(int64_t kxLo, int64_t kxHi, int64_t kyLo, int64_t kyHi, Passed passed) const {
    for (int64_t ky = kyLo; ky <= kyHi; ++ky)
      for (int64_t kx = kxLo; kx <= kxHi; ++kx) {
        const int64_t px = centre_ + kx, py = centre_ - ky;
        if (!Inside(px, py) || passed(kx, ky)) continue;
        const size_t cell = Cell(px, py);
        if (!(words_[cell / 64].load(std::memory_order_relaxed) & (uint64_t{1} << (cell % 64)))) return false;
      }
    return true;
  }
  // The dot centre of the offsets (kx, ky) from the centre.
  TDotCentre CentreAt(int64_t kx, int64_t ky) const {
    return {centre_ + static_cast<int>(kx), centre_ - static_cast<int>(ky)};
  }
  // The offsets from the centre of a dot centre.
  int64_t OffsetX(const TDotCentre& d) const { return d.px - centre_; }
  int64_t OffsetY(const TDotCentre& d) const { return centre_ - d.py; }
  // Calls visit with every marked centre, row by row.
  template <typename Visit>
  void ForEachMarked(Visit visit) const {
    // Cells come in increasing order: the row moves on as they pass its end
    // (no division per cell, which costs most in WebAssembly).
    const size_t rowLength = static_cast<size_t>(size_);
    size_t row = 0, rowStart = 0;
    for (size_t w = 0; w < words_.size(); ++w)
      for (uint64_t bits = words_[w].load(); bits; bits &= bits - 1) {
        const size_t cell = w * 64 + static_cast<size_t>(std::countr_zero(bits));
        while (cell >= rowStart + rowLength) ++row, rowStart += rowLength;
        visit(TDotCentre{first_ + static_cast<int>(cell - rowStart), first_ + static_cast<int>(row)});
      }
  }
  // Draws every dot with the canvas's current pen and brush. Setting a dot
  // twice changes nothing, so order and repeats do not matter.
  void Paint(TCanvas& canvas) const {
    if (canvas.BrushStyle() == TBrushStyle::bsSolid && canvas.BrushColor() == canvas.PenColor())
      return PaintSolid(canvas);
    ForEachMarked([&](const TDotCentre& d) {
      const int left = d.px - side_ / 2, top = d.py - side_ / 2;
      canvas.Rectangle(left, top, left + side_, top + side_);
    });
  }

 private:
  // With pen and brush of one colour every dot is a solid square, and the
  // picture is their union: gathered as bits per row of pixels, then each
  // row's runs filled at once (one call per run instead of one rectangle per
  // dot, which costs most in WebAssembly).
  void PaintSolid(TCanvas& canvas) const {
    const int width = canvas.Width(), height = canvas.Height();
    if (side_ <= kMostRowsOred) return PaintSolidByRows(canvas);
    const size_t rowWords = (static_cast<size_t>(width) + 63) / 64;
    std::vector<uint64_t> cover(rowWords * static_cast<size_t>(std::max(height, 0)));
    ForEachMarked([&](const TDotCentre& d) {
      const int left = std::max(d.px - side_ / 2, 0), right = std::min(d.px - side_ / 2 + side_, width);
      const int top = std::max(d.py - side_ / 2, 0), bottom = std::min(d.py - side_ / 2 + side_, height);
      for (int y = top; y < bottom; ++y)
        SetBits(&cover[static_cast<size_t>(y) * rowWords], left, right);
    });
    for (int y = 0; y < height; ++y) PaintRuns(canvas, y, &cover[static_cast<size_t>(y) * rowWords], rowWords);
  }
  // The same from the grid's rows, for small dots: the grid's column k is
  // the centre first_ + k, whose dot covers the columns k - d + 1 .. k, and
  // its row r covers the picture's rows r - d + 1 .. r (first_ = d/2 - d + 1).
  // So picture row y is the union of grid rows y .. y + d - 1, each pixel x
  // set when one of the columns x .. x + d - 1 is.
  void PaintSolidByRows(TCanvas& canvas) const {
    const size_t rowWords = (static_cast<size_t>(size_) + 63) / 64;
    std::vector<uint64_t> rows(rowWords), cover(rowWords);
    for (int y = 0; y < canvas.Height(); ++y) {
      std::fill(rows.begin(), rows.end(), 0);
      for (int r = y; r < y + side_; ++r) OrGridRowInto(r, rows.data());
      cover = rows;
      for (int j = 1; j < side_; ++j) OrShiftedDown(rows.data(), j, cover.data(), rowWords);
      PaintRuns(canvas, y, cover.data(), rowWords);
    }
  }
  // ORs the cells of grid row r into out, cell k of the row as bit k.
  void OrGridRowInto(int r, uint64_t* out) const {
    if (r >= size_) return;  // below the grid (a canvas larger than the layout): no dot
    const size_t start = static_cast<size_t>(r) * static_cast<size_t>(size_), length = static_cast<size_t>(size_);
    for (size_t o = 0; o * 64 < length; ++o) {
      const size_t bit = start + o * 64, w = bit / 64, shift = bit % 64;
      uint64_t v = words_[w].load(std::memory_order_relaxed) >> shift;
      if (shift != 0 && w + 1 < words_.size()) v |= words_[w + 1].load(std::memory_order_relaxed) << (64 - shift);
      const size_t left = length - o * 64;
      if (left < 64) v &= (uint64_t{1} << left) - 1;
      out[o] |= v;
    }
  }
  // ORs into out the bits of in moved down by j < 64 places (bit k + j to k).
  static void OrShiftedDown(const uint64_t* in, int j, uint64_t* out, size_t words) {
    for (size_t o = 0; o < words; ++o) {
      uint64_t v = in[o] >> j;
      if (o + 1 < words) v |= in[o + 1] << (64 - j);
      out[o] |= v;
    }
  }
  // Sets bits from..to-1 (to exclusive) of a row of words.
  static void SetBits(uint64_t* row, int from, int to) {
    for (int x = from; x < to;) {
      const int bit = x % 64, n = std::min(to - x, 64 - bit);
      row[x / 64] |= (n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1)) << bit;
      x += n;
    }
  }
  // Fills every run of set bits of the row with the pen's colour.
  static void PaintRuns(TCanvas& canvas, int y, const uint64_t* row, size_t words) {
    const TColor colour = canvas.PenColor();
    // The first word at or after word w, from bit `from` on, whose bits
    // (inverted when `clear`) are not all zero: its index, and those bits.
    auto next = [&](size_t w, int from, bool clear, uint64_t& bits) {
      bits = (clear ? ~row[w] : row[w]) & (~uint64_t{0} << from);
      while (bits == 0 && ++w < words) bits = clear ? ~row[w] : row[w];
      return w;
    };
    for (size_t x = 0; x < words * 64;) {
      uint64_t bits = 0;
      size_t w = next(x / 64, static_cast<int>(x % 64), false, bits);
      if (w >= words) return;
      const size_t start = w * 64 + static_cast<size_t>(std::countr_zero(bits));
      w = next(start / 64, static_cast<int>(start % 64), true, bits);
      const size_t stop = w >= words ? words * 64 : w * 64 + static_cast<size_t>(std::countr_zero(bits));
      canvas.FillSpan(y, static_cast<int>(start), static_cast<int>(stop), colour);
      x = stop;
    }
  }

  bool Inside(int64_t px, int64_t py) const {
    return px >= first_ && px < first_ + size_ && py >= first_ && py < first_ + size_;
  }
  size_t Cell(int64_t px, int64_t py) const {
    return static_cast<size_t>(py - first_) * static_cast<size_t>(size_) + static_cast<size_t>(px - first_);
  }

  // Dots up to this side are painted from the grid's rows, larger ones dot
  // by dot (a row then unites as many grid rows and shifts).
  static constexpr int kMostRowsOred = 8;

  int centre_, side_;
  int first_;  // the first centre that can touch the picture, in x and in y
  int size_;   // how many can, in x and in y
  std::vector<std::atomic<uint64_t>> words_;
};

// Where the samples that land on a dot can lie with respect to a field of
// view's rim: a sample lands within half a pixel of its centre in x and in
// y, and its unrounded place lies k phi from the picture's centre (the
// azimuth pair's length is 1 to a few roundings), so a dot whose whole
// square lies inside the rim holds only samples within the field, and one
// whose square lies beyond it only samples outside. A dot whose square the
// rim crosses is decided sample by sample, by the polar angle.
class TFieldRim {
 public:
  enum TSide { Inside, Crossed, Outside };

  explicit TFieldRim(const TPictureLayout& layout) : shown_(layout.fieldDeg != 0) {
    // A thousandth of a pixel stands for every rounding of k phi against k
    // times the field, millions of times larger than they are.
    const double rim = layout.FieldRimRadius();
    inner2_ = (rim - kSlack) * (rim - kSlack);
    outer2_ = (rim + kSlack) * (rim + kSlack);
  }

  // Where the dot of offsets (kx, ky) from the centre lies; every dot is
  // inside without a field.
  TSide SideOf(int64_t kx, int64_t ky) const {
    if (!shown_) return Inside;
    const double ax = std::fabs(static_cast<double>(kx)), ay = std::fabs(static_cast<double>(ky));
    if ((ax + 0.5) * (ax + 0.5) + (ay + 0.5) * (ay + 0.5) < inner2_) return Inside;
    const double nx = std::max(0.0, ax - 0.5), ny = std::max(0.0, ay - 0.5);
    if (nx * nx + ny * ny > outer2_) return Outside;
    return Crossed;
  }
  // Whether every unrounded place in the bounds lies beyond the rim.
  bool Beyond(const TDotBounds& bounds) const {
    if (!shown_) return false;
    const double nx = bounds.fxLo > 0 ? bounds.fxLo : (bounds.fxHi < 0 ? -bounds.fxHi : 0.0);
    const double ny = bounds.fyLo > 0 ? bounds.fyLo : (bounds.fyHi < 0 ? -bounds.fyHi : 0.0);
    return nx * nx + ny * ny > outer2_;
  }

 private:
  static constexpr double kSlack = 1e-3;
  bool shown_;
  double inner2_ = 0, outer2_ = 0;
};

// A family with what the workers need to walk it.
struct TFamilyPlan {
  int family = 0;           // index in the pass's families
  TLineFamily lines;
  int64_t sightIndex = -1;  // sample index of line-of-sight points, or -1
  std::vector<int32_t> sightCoordinates;  // a turned gaze's: the coordinates of the lines holding them
  bool sightSettled = true;  // false when they are too many to be walked in order here
  bool covered = false;     // an earlier-walked family holds every one of its samples
  bool sketched = false;    // large enough to be sketched before it is walked
  uint64_t lineParts = 0, sampleParts = 0;  // tasks: a grid of lineParts x sampleParts blocks
};

// A block of samples: samples t0..t1 of lines l0..l1.
struct TBlock {
  int64_t l0, l1, t0, t1;
  uint64_t Lines() const { return static_cast<uint64_t>(l1 - l0) + 1; }
  uint64_t Samples() const { return static_cast<uint64_t>(t1 - t0) + 1; }
  // In double, which WebAssembly has in hardware (its long double is
  // software): exact for the small sizes the walk compares with.
  double Size() const { return static_cast<double>(Lines()) * static_cast<double>(Samples()); }
};

constexpr uint64_t kTaskGrid = 8;         // a family is cut into up to 8 x 8 tasks
constexpr uint64_t kLeafSamples = 64;     // blocks this small are evaluated point by point unless skipped
constexpr uint64_t kPointSamples = 8;     // blocks this small are evaluated point by point at once
constexpr uint64_t kSketchStride = 8;     // a sketch takes every 8th sample of every 8th line, or fewer
constexpr double kSketchPoints = 1 << 10;  // samples a sketch of one task evaluates at most
constexpr double kSmallFamilySamples = 1 << 16;

constexpr double kSingleThreadSamples = 20000;  // below this, threads cost more than they save

// The most slanted lines' intercepts whose sample at a turned gaze's line of
// sight can lie on it; beyond, the pass walks every sample in order.
constexpr size_t kMostSightCoordinates = 16;

// The line of sight a pass's samples can meet: at (0, lineOfSightY) for the
// straight gaze, at a whole point for a turned one.
struct TSightOfPass {
  std::optional<int32_t> lineOfSightY;    // straight
  std::optional<TPlanePoint> turnedPoint;  // turned
};

TFamilyPlan PlanFamily(int family, const TLineFamily& lines, const TSightOfPass& sight) {
  TFamilyPlan plan;
  plan.family = family;
  plan.lines = lines;
  if (sight.turnedPoint) {
    plan.sightIndex = lines.SightSampleIndexAt(*sight.turnedPoint);
    if (plan.sightIndex >= 0)
      plan.sightSettled = lines.SightCoordinatesAt(*sight.turnedPoint, kMostSightCoordinates, plan.sightCoordinates);
  } else {
    plan.sightIndex = lines.SightSampleIndex(sight.lineOfSightY);
  }
  if (!lines.HasSamples()) return plan;
  // A small family is one task, walked without a sketch.
  const bool small = static_cast<double>(lines.LineCount()) * static_cast<double>(lines.SampleCount()) < kSmallFamilySamples;
  plan.lineParts = small ? 1 : std::min(lines.LineCount(), kTaskGrid);
  plan.sampleParts = small ? 1 : std::min(lines.SampleCount(), kTaskGrid * kTaskGrid / plan.lineParts);
  plan.sketched = !small;
  return plan;
}

class TFastPass {
 public:
  // Walks the plans' families in the layout (equidistant), marking the dots
  // of plans_[i] in grids[i]; cancel, when given, stops the walk, and
  // fraction, when given, follows its progress.
  TFastPass(const TProjectionState& state, const TPictureLayout& layout, const TPassFamilies& families,
            std::vector<TFamilyPlan> plans, std::vector<TDotGrid*> grids, const std::atomic<bool>* cancel,
            std::atomic<double>* fraction)
      : state_(state),
        layout_(layout),
        fast_(state, layout),
        turnedSight_(fast_.TurnedSightPoint()),
        rim_(layout),
        families_(families),
        plans_(std::move(plans)),
        grids_(std::move(grids)),
        cancel_(cancel),
        progress_(fraction, SamplesWalked(plans_)) {
    for (const TFamilyPlan& p : plans_)
      if (!p.covered) taskTotal_ += p.lineParts * p.sampleParts;
  }

  // Finds the dots of every sample off the line of sight, on all cores.
  // Returns false when cancelled.
  bool FindDots() {
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = progress_.Total() < kSingleThreadSamples ? 1 : std::min(hw, 16u);
    std::vector<std::exception_ptr> errors(workers);
    auto work = [&](unsigned w) {
      try {
        Work();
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
  void FindSightDots() const {
    if (fast_.Turned()) return FindTurnedSightDots();
    const std::optional<int32_t> lineOfSightY = fast_.LineOfSightY();
    for (size_t k = 0; k < plans_.size(); ++k) {
      const TFamilyPlan& plan = plans_[k];
      const TLineFamily& lines = plan.lines;
      if (!lines.HasSamples()) continue;
      uint64_t period = 1;
      std::optional<int64_t> line = lines.NextSightLine(lines.FirstLine(), lineOfSightY, period);
      // Lines repeat with the period, so from the second sight line on every
      // one has the same point and the same predecessor: two suffice.
      for (int i = 0; i < 2 && line; ++i) {
        const std::optional<TPlanePoint> before =
            families_.SampleVisitedBefore(plan.family, *line, plan.sightIndex, lineOfSightY);
        TProjectionState s = state_;
        if (before) ProjectToRetina(s, before->x, before->y);
        const TPlanePoint p = lines.At(*line, plan.sightIndex);
        if (const std::optional<double> phi = ProjectToRetina(s, p.x, p.y))
          if (const std::optional<TDotCentre> dot = RetinaDotCentreIn(layout_, *phi, s.AzimuthCos, s.AzimuthSin))
            grids_[k]->Mark(*dot);
        if (static_cast<uint64_t>(lines.LastLine() - *line) < period) break;
        line = *line + static_cast<int64_t>(period);
      }
    }
  }

 private:
  // The same for a turned gaze: its one point on the line of sight lies on
  // the lines of a few coordinates, each repeating with a period; from the
  // second such line on, every one has the same predecessor, so two per
  // coordinate suffice.
  void FindTurnedSightDots() const {
    if (!turnedSight_) return;
    const TPlanePoint sight = *turnedSight_;
    for (size_t k = 0; k < plans_.size(); ++k) {
      const TFamilyPlan& plan = plans_[k];
      const TLineFamily& lines = plan.lines;
      if (plan.sightIndex < 0) continue;
      for (const int32_t coordinate : plan.sightCoordinates) {
        uint64_t period = 1;
        std::optional<int64_t> line = lines.NextLineAt(lines.FirstLine(), coordinate, period);
        for (int i = 0; i < 2 && line; ++i) {
          if (lines.At(*line, plan.sightIndex) == sight) {
            const std::optional<TPlanePoint> before =
                families_.SampleVisitedBefore(plan.family, *line, plan.sightIndex, turnedSight_);
            TProjectionState s = state_;
            if (before) ProjectToRetina(s, before->x, before->y);
            if (const std::optional<double> phi = ProjectToRetina(s, sight.x, sight.y))
              if (const std::optional<TDotCentre> dot = RetinaDotCentreIn(layout_, *phi, s.AzimuthCos, s.AzimuthSin))
                grids_[k]->Mark(*dot);
          }
          if (static_cast<uint64_t>(lines.LastLine() - *line) < period) break;
          line = *line + static_cast<int64_t>(period);
        }
      }
    }
  }

  // Whether `line` of the plan holds a sample on the line of sight (at the
  // plan's sightIndex), which the walk leaves for FindSightDots.
  bool HoldsSightSample(const TFamilyPlan& plan, int64_t line) const {
    if (plan.sightIndex < 0) return false;
    return turnedSight_ ? plan.lines.IsSightLineAt(line, *turnedSight_)
                        : plan.lines.IsSightLine(line, fast_.LineOfSightY());
  }

  // What one worker walks: its point batch and its progress not yet reported.
  struct TWalker {
    TDotGrid* grid = nullptr;  // the plan's
    const TFamilyPlan* plan = nullptr;
    TPointBatch batch;
    TDotCentre last{-1, -1};  // neighbours mostly share a dot: mark it once
    double unreported = 0;
    unsigned visits = 0;
  };

  void Work() {
    TWalker walker;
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
      const TLineFamily& lines = plan.lines;
      auto cut = [](uint64_t total, uint64_t parts, uint64_t k) { return total / parts * k + std::min(k, total % parts); };
      const uint64_t lp = task / plan.sampleParts, sp = task % plan.sampleParts;
      const TBlock block{lines.FirstLine() + static_cast<int64_t>(cut(lines.LineCount(), plan.lineParts, lp)),
                         lines.FirstLine() + static_cast<int64_t>(cut(lines.LineCount(), plan.lineParts, lp + 1)) - 1,
                         static_cast<int64_t>(cut(lines.SampleCount(), plan.sampleParts, sp)),
                         static_cast<int64_t>(cut(lines.SampleCount(), plan.sampleParts, sp + 1)) - 1};
      walker.plan = &plan;
      walker.grid = grids_[f];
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
  void Visit(TWalker& walker, const TBlock& block) {
    if ((++walker.visits & 255) == 0) {
      Report(walker);
      StopRequested();
    }
    if (cancelled_.load(std::memory_order_relaxed)) return;
    if (block.Size() <= kPointSamples) {
      EvaluatePoints(walker, block);
      return;
    }
    const TLineFamily& lines = walker.plan->lines;
    const std::optional<TPlaneBox> box = lines.Box(block.l0, block.l1, block.t0, block.t1);
    const TBoxDots dots = box ? fast_.BoxDots(*box) : TBoxDots{};
    bool cutLines = false;
    switch (dots.kind) {
      case TBoxDots::kNoDot:
        walker.unreported += block.Size();
        return;
      case TBoxDots::kBounded:
        if (rim_.Beyond(dots.bounds)) {  // wholly outside the field of view
          walker.unreported += block.Size();
          return;
        }
        if (DecidedByBounds(walker, block, dots.bounds)) return;
        cutLines = CutAcrossSpread(block, lines, dots.bounds);
        break;
      case TBoxDots::kUnknown:
        if (box && block.Size() > kLeafSamples && CutAtBranchEdge(walker, block, *box)) return;
        // Lines whose coordinates wrap are cut until they no longer do.
        cutLines = CutAcrossLongerSide(block, lines, !box && block.Lines() > 1 && lines.LinesWrap(block.l0, block.l1));
        break;
    }
    if (block.Size() <= kLeafSamples) {
      EvaluatePoints(walker, block);
      return;
    }
    if (cutLines) {
      const int64_t mid = block.l0 + (block.l1 - block.l0) / 2;
      Visit(walker, {block.l0, mid, block.t0, block.t1});
      Visit(walker, {mid + 1, block.l1, block.t0, block.t1});
    } else {
      const int64_t mid = block.t0 + (block.t1 - block.t0) / 2;
      Visit(walker, {block.l0, block.l1, block.t0, mid});
      Visit(walker, {block.l0, block.l1, mid + 1, block.t1});
    }
  }

  // Whether the bounds settle the whole block: all its samples land on one
  // dot, which is marked, or only on dots already marked.
  bool DecidedByBounds(TWalker& walker, const TBlock& block, const TDotBounds& bounds) const {
    // A value in [lo, hi] rounds, half to even, to a whole number in
    // [ceil(lo - 1/2), floor(hi + 1/2)].
    const int64_t kxLo = static_cast<int64_t>(std::ceil(bounds.fxLo - 0.5));
    const int64_t kxHi = static_cast<int64_t>(std::floor(bounds.fxHi + 0.5));
    const int64_t kyLo = static_cast<int64_t>(std::ceil(bounds.fyLo - 0.5));
    const int64_t kyHi = static_cast<int64_t>(std::floor(bounds.fyHi + 0.5));
    if (kxLo == kxHi && kyLo == kyHi) {
      // A dot the field's rim crosses may hold samples on both sides of it.
      const TFieldRim::TSide side = rim_.SideOf(kxLo, kyLo);
      if (side == TFieldRim::Crossed) return false;
      if (side == TFieldRim::Inside) walker.grid->Mark(walker.grid->CentreAt(kxLo, kyLo));
      walker.unreported += block.Size();
      return true;
    }
    const bool checkable = (kxHi - kxLo + 1) * (kyHi - kyLo + 1) <= kMaxCellsChecked;
    const auto outside = [this](int64_t kx, int64_t ky) { return rim_.SideOf(kx, ky) == TFieldRim::Outside; };
    if (checkable && walker.grid->AllMarked(kxLo, kxHi, kyLo, kyHi, outside)) {
      walker.unreported += block.Size();
      return true;
    }
    return false;
  }

  // Whether to cut a bounded block across its lines (else across its
  // samples): across the plane direction that spreads its dots most.
  static bool CutAcrossSpread(const TBlock& block, const TLineFamily& lines, const TDotBounds& bounds) {
    double alongLines = lines.SamplesAlongX() ? bounds.spreadFromX : bounds.spreadFromY;
    double acrossLines = lines.SamplesAlongX() ? bounds.spreadFromY : bounds.spreadFromX;
    // A slanted block's y extent is |a| dx along its lines and db across
    // them; the spread that comes from y is shared out in that ratio, or a
    // steep family would be cut into single lines.
    const double yAlong = lines.RiseAlongLines() * static_cast<double>(block.Samples() - 1);
    const double yAcross = lines.LineSpacing() * static_cast<double>(block.Lines() - 1);
    if (yAlong > 0) {
      const double moved = acrossLines * (yAlong / (yAlong + yAcross));
      alongLines += moved;
      acrossLines -= moved;
    }
    return block.Samples() == 1 || (block.Lines() > 1 && acrossLines > alongLines);
  }

  // Whether to cut a block whose dots cannot be bounded across its lines:
  // across the longer side in the plane, or across lines that wrap.
  static bool CutAcrossLongerSide(const TBlock& block, const TLineFamily& lines, bool linesWrap) {
    return block.Samples() == 1 ||
           (block.Lines() > 1 && (linesWrap || static_cast<double>(block.Lines() - 1) * lines.LineSpacing() >=
                                                   static_cast<double>(block.Samples() - 1)));
  }

  // A branch edge is a row of the plane: visits the block in two parts cut
  // there, so that both can be bounded, however long the row. False when
  // the box holds no edge or the family cannot be cut along a row.
  bool CutAtBranchEdge(TWalker& walker, const TBlock& block, const TPlaneBox& box) {
    const std::optional<int64_t> edge = fast_.BranchEdgeIn(box.y0, box.y1);
    if (!edge) return false;
    bool acrossLines = false;
    int64_t at = 0;
    if (!walker.plan->lines.CutAtRow(block.l0, block.l1, block.t0, block.t1, *edge, acrossLines, at)) return false;
    if (acrossLines) {
      Visit(walker, {block.l0, at - 1, block.t0, block.t1});
      Visit(walker, {at, block.l1, block.t0, block.t1});
    } else {
      Visit(walker, {block.l0, block.l1, block.t0, at - 1});
      Visit(walker, {block.l0, block.l1, at, block.t1});
    }
    return true;
  }

  // Every sample of a small block through the vector evaluation, skipping
  // the line-of-sight sample (drawn in order afterwards).
  void EvaluatePoints(TWalker& walker, const TBlock& block) {
    const TFamilyPlan& plan = *walker.plan;
    for (int64_t line = block.l0; line <= block.l1; ++line) {
      const int64_t skip = plan.sightIndex >= block.t0 && plan.sightIndex <= block.t1 && HoldsSightSample(plan, line)
                               ? plan.sightIndex
                               : -1;
      for (int64_t t = block.t0; t <= block.t1;) {
        if (t == skip) {
          ++t;
          continue;
        }
        const int64_t end = skip > t ? std::min(skip - 1, block.t1) : block.t1;
        const int room = TPointBatch::kCapacity - walker.batch.count;
        const int n = static_cast<int>(std::min<int64_t>(room, end - t + 1));
        plan.lines.Fill(line, t, n, walker.batch.x + walker.batch.count, walker.batch.y + walker.batch.count);
        walker.batch.count += n;
        t += n;
        if (walker.batch.count == TPointBatch::kCapacity) Flush(walker);
      }
    }
    walker.unreported += block.Size();
  }

  // Evaluates every s-th sample of every s-th line, s = kSketchStride or
  // more, so that a sketch takes at most about kSketchPoints evaluations.
  void SketchGrid(TWalker& walker, const TBlock& block) {
    const TFamilyPlan& plan = *walker.plan;
    int64_t stride = static_cast<int64_t>(kSketchStride);
    auto points = [&](int64_t s) {
      return static_cast<double>((static_cast<int64_t>(block.Lines()) + s - 1) / s) *
             static_cast<double>((static_cast<int64_t>(block.Samples()) + s - 1) / s);
    };
    while (points(stride) > kSketchPoints) stride *= 2;
    for (int64_t line = block.l0 + std::min<int64_t>(stride / 2, block.l1 - block.l0); line <= block.l1; line += stride) {
      if (cancelled_.load(std::memory_order_relaxed)) return;
      const bool sightLine = HoldsSightSample(plan, line);
      for (int64_t t = block.t0 + std::min<int64_t>(stride / 2, block.t1 - block.t0); t <= block.t1; t += stride) {
        if (sightLine && t == plan.sightIndex) continue;
        plan.lines.Fill(line, t, 1, walker.batch.x + walker.batch.count, walker.batch.y + walker.batch.count);
        if (++walker.batch.count == TPointBatch::kCapacity) Flush(walker);
      }
    }
    Flush(walker);
  }

  // Marks the dots of the batched points; the exact evaluation decides any
  // point the vector evaluation cannot.
  void Flush(TWalker& walker) {
    TPointBatch& batch = walker.batch;
    if (batch.count == 0) return;
    fast_.PointDots(batch);
    for (int i = 0; i < batch.count; ++i) {
      TDotCentre dot{batch.px[i], batch.py[i]};
      // A dot of the field's rim is decided by the sample's polar angle.
      bool evaluate = !batch.decided[i];
      if (!evaluate) {
        const TFieldRim::TSide side = rim_.SideOf(walker.grid->OffsetX(dot), walker.grid->OffsetY(dot));
        if (side == TFieldRim::Outside) continue;
        evaluate = side == TFieldRim::Crossed;
      }
      if (evaluate) {
        const std::optional<TDotCentre> exact =
            ExactDot(state_, static_cast<int32_t>(batch.x[i]), static_cast<int32_t>(batch.y[i]), layout_);
        if (!exact) continue;
        dot = *exact;
      }
      if (dot.px != walker.last.px || dot.py != walker.last.py) {
        walker.grid->Mark(dot);
        walker.last = dot;
      }
    }
    batch.count = 0;
  }

  // Whether to stop: the watcher cancelled, or another worker failed.
  bool StopRequested() {
    if (cancel_ && *cancel_) cancelled_ = true;
    return cancelled_;
  }

  void Report(TWalker& walker) {
    if (walker.unreported <= 0) return;
    progress_.Add(walker.unreported);
    walker.unreported = 0;
  }

  // The samples of the families walked: a covered one is not.
  static double SamplesWalked(const std::vector<TFamilyPlan>& plans) {
    double samples = 0;
    for (const TFamilyPlan& p : plans)
      if (!p.covered) samples += static_cast<double>(p.lines.LineCount()) * static_cast<double>(p.lines.SampleCount());
    return samples;
  }

  static constexpr int64_t kMaxCellsChecked = 64;

  const TProjectionState state_;
  const TPictureLayout layout_;
  const TFastProjection fast_;
  const std::optional<TPlanePoint> turnedSight_;  // a turned gaze's point on the line of sight
  const TFieldRim rim_;  // a field of view's rim, which crops the dots
  const TPassFamilies& families_;
  const std::vector<TFamilyPlan> plans_;
  const std::vector<TDotGrid*> grids_;
  const std::atomic<bool>* const cancel_;
  TWalkProgress progress_;
  uint64_t taskTotal_ = 0;
  std::atomic<uint64_t> nextTask_{0};
  std::atomic<bool> cancelled_{false};
};

// The faces of a room beside the floor, after the floor's families; the
// progress runs on from where the floor left it.
void DrawRoomWallsOf(TCanvas& canvas, const TDrawParams& p, TPassControl* control, const TPictureLayout& layout) {
  if (layout.walls.IsEmpty()) return;
  DrawRoomWalls(canvas, p.ElevationDeg, layout, control ? &control->cancelRequested : nullptr,
                control ? &control->fractionDone : nullptr, control ? control->fractionDone.load() : 0.0);
}

// The plain pass's walk, for what the skipping is not proven for: every
// sample evaluated, on all cores (each stretch starting with the azimuth
// pair the sequential walk holds there), with progress and cancelling. The
// dots are the pen's colour, as the plain pass's are. The background is
// drawn and the parameters read.
void DrawPointByPoint(TCanvas& canvas, const TDrawParams& p, TPassControl* control, const TPictureLayout& layout) {
  if (control && control->cancelRequested) throw EPassCancelled();
  const TPassDotMask dots = PassDotMaskPointByPoint(p, layout, control ? &control->cancelRequested : nullptr,
                                                    control ? &control->fractionDone : nullptr);
  PaintDotMask(canvas, dots.mask, canvas.PenColor());
  if (dots.cancelled) throw EPassCancelled();
  if (dots.failure) std::rethrow_exception(dots.failure);
  DrawRoomWallsOf(canvas, p, control, layout);
  if (control) control->fractionDone = 1.0;
  DrawFixationMark(canvas, layout);
}

void RunPointByPointPass(TCanvas& canvas, const TReadDrawParams& readDrawParams, TPassControl* control,
                         const TPictureLayout& layout) {
  DrawPassBackground(canvas, layout);
  DrawPointByPoint(canvas, readDrawParams(), control, layout);
}

// The families of a pass in drawing order that the workers walk, up to one
// whose slope cannot be formed; slanted families without samples are left
// out.
std::vector<TFamilyPlan> PlanFamilies(const TPassFamilies& families, const TSightOfPass& sight) {
  std::vector<TFamilyPlan> plans;
  for (int i = 0; i < families.drawn; ++i) {
    const TLineFamily& lines = families.families[static_cast<size_t>(i)];
    if (lines.IsSlanted() && !lines.HasSamples()) continue;
    plans.push_back(PlanFamily(i, lines, sight));
  }
  return plans;
}

TSightOfPass SightOf(const TFastProjection& fast) { return {fast.LineOfSightY(), fast.TurnedSightPoint()}; }

// Whether the walk knows every sample on a turned gaze's line of sight.
bool SightSettled(const TFastProjection& fast, const std::vector<TFamilyPlan>& plans) {
  return fast.TurnedSightSettled() &&
         std::all_of(plans.begin(), plans.end(), [](const TFamilyPlan& plan) { return plan.sightSettled; });
}

}  // namespace

void RunFastDrawingPass(TCanvas& canvas, const TReadDrawParams& readDrawParams, TPassControl* control,
                        const TPictureLayout& layout) {
  // The skipping walk is proven for the equidistant picture, of a straight
  // or a turned gaze.
  if (layout.projection != TProjection::Equidistant)
    return RunPointByPointPass(canvas, readDrawParams, control, layout);
  DrawPassBackground(canvas, layout);
  const TDrawParams p = readDrawParams();
  const TProjectionState state = MakeProjectionState(p.ElevationDeg, p.PlaneDistance, layout.turn);
  const TFastProjection fast(state, layout);

  // The families in drawing order, up to one whose slope cannot be formed:
  // that one fails at its first sample, after the others are drawn.
  const TPassFamilies families = PassFamiliesOf(p);
  std::vector<TFamilyPlan> plans = PlanFamilies(families, SightOf(fast));
  if (!SightSettled(fast, plans)) return DrawPointByPoint(canvas, p, control, layout);
  // Off the line of sight a sample's dot depends on the sample alone, so a
  // family whose samples the other one holds draws nothing new.
  // The two axis-parallel families always come first.
  if (const std::optional<size_t> covered = CoveredAxisFamily(plans[0].lines, plans[1].lines))
    plans[*covered].covered = true;

  TDotGrid grid(layout);
  const size_t planCount = plans.size();
  TFastPass pass(state, layout, families, std::move(plans), std::vector<TDotGrid*>(planCount, &grid),
                 control ? &control->cancelRequested : nullptr, control ? &control->fractionDone : nullptr);
  const bool complete = pass.FindDots();
  if (complete) pass.FindSightDots();
  grid.Paint(canvas);
  if (!complete) throw EPassCancelled();
  if (families.failure) std::rethrow_exception(families.failure);
  DrawRoomWallsOf(canvas, p, control, layout);
  if (control) control->fractionDone = 1.0;
  DrawFixationMark(canvas, layout);
}

bool ForEachFamilyDot(const TDrawParams& p, const TPictureLayout& layout, bool leaveOutCovered,
                      const std::atomic<bool>* cancelled, const std::function<void(int, const TDotCentre&)>& visit) {
  const TPassFamilies families = PassFamiliesOf(p);
  if (families.failure) std::rethrow_exception(families.failure);
  const TProjectionState state = MakeProjectionState(p.ElevationDeg, p.PlaneDistance, layout.turn);
  const TFastProjection fast(state, layout);
  std::vector<TFamilyPlan> plans = PlanFamilies(families, SightOf(fast));
  if (!SightSettled(fast, plans)) return false;
  // A turned gaze's figure leaves out no family, as its walk in drawing order does.
  if (leaveOutCovered && !fast.Turned()) {
    // Only a family without a sample on the line of sight is left out, so
    // that each family's dots are exactly those of its own samples.
    if (const std::optional<size_t> covered = CoveredAxisFamily(plans[0].lines, plans[1].lines))
      plans[*covered].covered = plans[*covered].sightIndex < 0;
  }
  std::vector<std::unique_ptr<TDotGrid>> grids;
  std::vector<TDotGrid*> gridOf;
  for (size_t i = 0; i < plans.size(); ++i) {
    grids.push_back(std::make_unique<TDotGrid>(layout));
    gridOf.push_back(grids.back().get());
  }
  std::vector<int> familyOf;
  for (const TFamilyPlan& plan : plans) familyOf.push_back(plan.family);
  TFastPass pass(state, layout, families, std::move(plans), gridOf, cancelled, nullptr);
  if (!pass.FindDots()) throw EPassCancelled();
  pass.FindSightDots();
  for (size_t i = 0; i < grids.size(); ++i)
    grids[i]->ForEachMarked([&](const TDotCentre& d) { visit(familyOf[i], d); });
  return true;
}

}  // namespace pexolar
