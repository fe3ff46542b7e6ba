#include "render/label_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "render/label_text.h"

namespace pexolar {

namespace {

// What covering one pixel costs a label: a ring (never hide what a label
// names), the fixation mark, the overlay's curves, the picture's dots.
constexpr uint32_t kRingCost = 60, kFixationCost = 20, kCurveCost = 4, kDotCost = 1;
// A pixel of a curve to keep clear: more than moving a label to the edge of its reach.
constexpr uint32_t kKeepClearCost = 400;
// What a unit of distance from the named place costs, and a leader line, and
// a second line.
constexpr double kDistanceCost = 1.5, kLeaderCost = 40, kTwoLineCost = 15;
// Covering another label's leader; a place beyond reach; no place at all.
constexpr double kCrossedLeaderCost = 200, kFarCost = 1e6, kMissingCost = 1e9;

// Sixteen directions around a place, written out so that every build places
// alike (a library's cosine may differ in its last bit).
constexpr double kC1 = 0.9238795325112867, kC2 = 0.7071067811865476, kC3 = 0.3826834323650898;
constexpr std::array<std::array<double, 2>, 16> kDirections{{
    {1, 0}, {kC1, kC3}, {kC2, kC2}, {kC3, kC1}, {0, 1}, {-kC3, kC1}, {-kC2, kC2}, {-kC1, kC3},
    {-1, 0}, {-kC1, -kC3}, {-kC2, -kC2}, {-kC3, -kC1}, {0, -1}, {kC3, -kC1}, {kC2, -kC2}, {kC1, -kC3},
}};
// Steps away from a mark and from a curve, in label sizes.
constexpr std::array<double, 10> kMarkSteps{0, 0.5, 1, 1.5, 2.5, 3.5, 5, 7, 9.5, 12.5};
constexpr std::array<double, 3> kCurveSteps{0, 0.5, 1};

// The cost of every pixel, summed over boxes in constant time.
class TCoverCost {
 public:
  explicit TCoverCost(int size) : size_(size), cost_(static_cast<size_t>(size) * size, 0) {}

  void Raise(int x, int y, uint32_t cost) {
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
    uint32_t& c = cost_[static_cast<size_t>(y) * size_ + x];
    c = std::max(c, cost);
  }
  void AddSegment(TPicturePoint a, TPicturePoint b, uint32_t cost) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double longer = std::max(std::fabs(dx), std::fabs(dy));
    if (!(longer < 4.0 * size_)) return;  // far outside, or not a number
    const int steps = static_cast<int>(std::ceil(longer));
    for (int i = 0; i <= steps; ++i) {
      const double t = steps > 0 ? static_cast<double>(i) / steps : 0;
      Raise(static_cast<int>(std::floor(a.x + t * dx)), static_cast<int>(std::floor(a.y + t * dy)), cost);
    }
  }
  void AddDisc(TPicturePoint at, double radius, uint32_t cost) {
    for (int y = static_cast<int>(std::floor(at.y - radius)); y <= static_cast<int>(std::ceil(at.y + radius)); ++y)
      for (int x = static_cast<int>(std::floor(at.x - radius)); x <= static_cast<int>(std::ceil(at.x + radius)); ++x) {
        const double dx = x + 0.5 - at.x, dy = y + 0.5 - at.y;
        if (dx * dx + dy * dy <= radius * radius) Raise(x, y, cost);
      }
  }
  // Turns the pixels into sums; no pixel may be raised after.
  void Sum() {
    sums_.assign(static_cast<size_t>(size_ + 1) * (size_ + 1), 0);
    for (int y = 0; y < size_; ++y) {
      uint64_t row = 0;
      for (int x = 0; x < size_; ++x) {
        row += cost_[static_cast<size_t>(y) * size_ + x];
        At(x + 1, y + 1) = At(x + 1, y) + row;
      }
    }
  }
  // The cost of the pixels a box touches.
  double Of(const TLabelBox& box) const {
    const auto clampTo = [this](double v) { return std::clamp(static_cast<int>(v), 0, size_); };
    const int l = clampTo(std::floor(box.left)), t = clampTo(std::floor(box.top));
    const int r = clampTo(std::ceil(box.right)), b = clampTo(std::ceil(box.bottom));
    if (r <= l || b <= t) return 0;
    return static_cast<double>(Get(r, b) - Get(l, b) - Get(r, t) + Get(l, t));
  }

 private:
  uint64_t& At(int x, int y) { return sums_[static_cast<size_t>(y) * (size_ + 1) + x]; }
  uint64_t Get(int x, int y) const { return sums_[static_cast<size_t>(y) * (size_ + 1) + x]; }
  int size_;
  std::vector<uint32_t> cost_;
  std::vector<uint64_t> sums_;
};

// A label's text on one line or two.
struct TLabelForm {
  size_t lineBreak;
  double width, height;
};

TLabelForm BrokenAt(const std::string& text, size_t at, double size) {
  const double first = LabelTextWidth(std::string_view(text).substr(0, at), size);
  const double second = LabelTextWidth(std::string_view(text).substr(at + 1), size);
  return {at + 1, std::max(first, second), 2 * kLabelLineSpacing * size};
}

// One line; and for a long text two: before a note in brackets, and at the
// space nearest the middle.
std::vector<TLabelForm> FormsOf(const std::string& text, double size) {
  const double whole = LabelTextWidth(text, size);
  std::vector<TLabelForm> forms{{std::string::npos, whole, kLabelLineSpacing * size}};
  if (whole <= 12 * size) return forms;
  size_t middle = std::string::npos;
  double best = whole;
  for (size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1)) {
    const double off = std::fabs(LabelTextWidth(std::string_view(text).substr(0, i), size) - whole / 2);
    if (off < best) best = off, middle = i;
  }
  const size_t note = text.find(" (");
  if (note != std::string::npos) forms.push_back(BrokenAt(text, note, size));
  if (middle != std::string::npos && middle != note) forms.push_back(BrokenAt(text, middle, size));
  return forms;
}

double DistanceToBox(TPicturePoint p, const TLabelBox& box) {
  const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
  const double dy = std::max({box.top - p.y, 0.0, p.y - box.bottom});
  return std::sqrt(dx * dx + dy * dy);
}

TPicturePoint NearestInBox(TPicturePoint p, const TLabelBox& box) {
  return {std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
}

TLabelBox Grown(const TLabelBox& box, double by) {
  return {box.left - by, box.top - by, box.right + by, box.bottom + by};
}

// Whether a segment passes through a box's inside: the part of the segment
// within each pair of the box's sides, intersected (Liang and Barsky).
bool SegmentMeets(TPicturePoint a, TPicturePoint b, const TLabelBox& box) {
  double enter = 0, leave = 1;
  const auto clip = [&](double from, double delta, double low, double high) {
    if (delta == 0) return from > low && from < high;
    double t0 = (low - from) / delta, t1 = (high - from) / delta;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    return enter < leave;
  };
  return clip(a.x, b.x - a.x, box.left, box.right) && clip(a.y, b.y - a.y, box.top, box.bottom);
}

struct TCandidate {
  double cost = std::numeric_limits<double>::infinity();
  TOverlayLabel label;
  std::optional<std::array<TPicturePoint, 2>> leader;
};

}  // namespace

TPlacedLabels PlaceLabels(const std::vector<TLabelRequest>& requests, const TPictureOverlay& drawn,
                          const TCanvas* picture, const TPictureLayout& layout, double size,
                          const std::vector<TPictureCurve>* keepClear) {
  const int side = layout.size;
  TCoverCost cover(side);
  if (picture && picture->Width() == side && picture->Height() == side) {
    const std::vector<uint8_t>& rgb = picture->Rgb();
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * side + x) * 3;
        if (p[0] == 255 && p[1] == 0 && p[2] == 0) cover.Raise(x, y, kFixationCost);
        else if (!(p[0] == 255 && p[1] == 255 && p[2] == 255)) cover.Raise(x, y, kDotCost);
      }
  }
  for (const TOverlayStroke& stroke : drawn.strokes)
    for (const TPolyline& piece : stroke.curve)
      for (size_t i = 0; i < piece.size(); ++i) cover.AddSegment(piece[i == 0 ? 0 : i - 1], piece[i], kCurveCost);
  // The curves to keep clear, also on a map of their own: a label that
  // touches one is looked for again, everywhere within reach.
  TCoverCost keptClear(keepClear ? side : 1);
  if (keepClear)
    for (const TPictureCurve& curve : *keepClear)
      for (const TPolyline& piece : curve)
        for (size_t i = 0; i < piece.size(); ++i) {
          cover.AddSegment(piece[i == 0 ? 0 : i - 1], piece[i], kKeepClearCost);
          keptClear.AddSegment(piece[i == 0 ? 0 : i - 1], piece[i], 1);
        }
  keptClear.Sum();
  for (const TOverlayMark& mark : drawn.marks) cover.AddDisc(mark.at, kMarkRadius + 1.5, kRingCost);
  cover.Sum();

  const double gap = 0.25 * size, margin = 1, apart = 0.2 * size;
  // A field of view keeps the labels inside its rim, beside places inside it.
  const double centre = side / 2.0, rim = layout.FieldRimRadius() - margin;
  const auto inField = [&](double x, double y) {
    return layout.fieldDeg == 0 || (x - centre) * (x - centre) + (y - centre) * (y - centre) <= rim * rim;
  };
  // A place on the rim itself (a vanishing point 90 degrees out in a
  // 90-degree field) is named too, by a label inside.
  const double reachOfRim = layout.FieldRimRadius() + 0.5;
  const auto anchorInField = [&](double x, double y) {
    return layout.fieldDeg == 0 || (x - centre) * (x - centre) + (y - centre) * (y - centre) <= reachOfRim * reachOfRim;
  };
  const auto boxInField = [&](const TLabelBox& box) {
    return inField(box.left, box.top) && inField(box.right, box.top) && inField(box.left, box.bottom) &&
           inField(box.right, box.bottom);
  };
  // What is placed so far: boxes grown by half the space kept between
  // labels, and leaders.
  std::vector<TLabelBox> taken;
  std::vector<std::array<TPicturePoint, 2>> leaders;

  // A label moved off its curve to keep clear of others gets a leader, as
  // one moved away from its mark does.
  const auto judge = [&](TCandidate& best, const TLabelRequest& request, TPicturePoint anchor, const TLabelForm& form,
                         TPicturePoint corner, bool movedOff = false) {
    const TLabelBox box{corner.x, corner.y, corner.x + form.width, corner.y + form.height};
    if (box.left < margin || box.top < margin || box.right > side - margin || box.bottom > side - margin) return;
    if (!boxInField(box)) return;
    const TLabelBox kept = Grown(box, apart / 2);
    for (const TLabelBox& other : taken)
      if (kept.Intersects(other)) return;
    const double distance = DistanceToBox(anchor, box);
    const double beside = request.atMark || movedOff ? kMarkRadius + gap + 0.35 * size
                                                     : std::numeric_limits<double>::infinity();
    if (distance > LabelReach(size)) return;
    double cost = cover.Of(box) + kDistanceCost * distance;
    if (form.lineBreak != std::string::npos) cost += kTwoLineCost;
    for (const auto& [a, b] : leaders)
      if (SegmentMeets(a, b, box)) cost += kCrossedLeaderCost;
    if (!(cost < best.cost)) return;  // (a leader only adds)
    std::optional<std::array<TPicturePoint, 2>> leader;
    if (distance > beside) {
      const TPicturePoint to = NearestInBox(anchor, box);
      const double dx = to.x - anchor.x, dy = to.y - anchor.y, length = std::sqrt(dx * dx + dy * dy);
      const TPicturePoint from{anchor.x + dx / length * (kMarkRadius + 1), anchor.y + dy / length * (kMarkRadius + 1)};
      for (const TLabelBox& other : taken)
        if (SegmentMeets(from, to, other)) return;
      leader = std::array<TPicturePoint, 2>{from, to};
      cost += kLeaderCost;
    }
    if (!(cost < best.cost)) return;
    best.cost = cost;
    best.label = {request.colour, {box.left, box.top + kLabelAscent * size}, request.text, size, form.lineBreak, anchor};
    best.leader = leader;
  };

  // The best place for a label among those placed so far.
  const auto placeOne = [&](const TLabelRequest& request) {
    TCandidate best;
    const std::vector<TLabelForm> forms = FormsOf(request.text, size);
    const double start = request.atMark ? kMarkRadius + gap : gap;
    std::vector<TPicturePoint> anchors;
    for (const TPicturePoint& anchor : request.anchors)
      if (anchorInField(anchor.x, anchor.y)) anchors.push_back(anchor);
    for (const TPicturePoint& anchor : anchors)
      for (const TLabelForm& form : forms)
        for (const double step : request.atMark ? std::vector<double>(kMarkSteps.begin(), kMarkSteps.end())
                                                : std::vector<double>(kCurveSteps.begin(), kCurveSteps.end()))
          for (const auto& [c, s] : kDirections) {
            const double r = start + step * size;
            const TPicturePoint at{anchor.x + c * r, anchor.y + s * r};
            judge(best, request, anchor, form, {at.x - form.width * (1 - c) / 2, at.y - form.height * (1 - s) / 2});
          }
    // On a curve to keep clear: every place within reach, a quarter of the
    // label's size apart, the box and a pixel around it clear of them.
    const auto onKept = [&](const TCandidate& c) {
      return std::isfinite(c.cost) && keptClear.Of(Grown(LabelBox(c.label), 1)) > 0;
    };
    if (keepClear && onKept(best)) {
      // Any clear place beats the best one found, which is not; among clear
      // places the cheapest wins.
      bool bestOnKept = true;
      const double reach = LabelReach(size);
      for (const TPicturePoint& anchor : anchors)
        for (const TLabelForm& form : forms)
          for (double y = anchor.y - reach - form.height; y <= anchor.y + reach; y += size / 4)
            for (double x = anchor.x - reach - form.width; x <= anchor.x + reach; x += size / 4) {
              const TLabelBox box{x, y, x + form.width, y + form.height};
              if (keptClear.Of(Grown(box, 1)) > 0) continue;
              if (!bestOnKept) {
                judge(best, request, anchor, form, {x, y}, true);
                continue;
              }
              TCandidate tried;
              judge(tried, request, anchor, form, {x, y}, true);
              if (std::isfinite(tried.cost)) best = std::move(tried), bestOnKept = false;
            }
    }
    // Nowhere near: anywhere in the picture, the nearest free place.
    if (!std::isfinite(best.cost) && !anchors.empty()) {
      const TPicturePoint anchor = anchors.front();
      for (const TLabelForm& form : forms)
        for (double y = margin; y + form.height <= side - margin; y += size / 2)
          for (double x = margin; x + form.width <= side - margin; x += size / 2) {
            const TLabelBox box{x, y, x + form.width, y + form.height};
            if (!boxInField(box)) continue;
            bool clear = true;
            for (const TLabelBox& other : taken) clear = clear && !Grown(box, apart / 2).Intersects(other);
            if (!clear) continue;
            const double cost = kFarCost + cover.Of(box) + kDistanceCost * DistanceToBox(anchor, box);
            if (!(cost < best.cost)) continue;
            best.cost = cost;
            best.label = {request.colour, {x, y + kLabelAscent * size}, request.text, size, form.lineBreak, anchor};
            best.leader = std::array<TPicturePoint, 2>{anchor, NearestInBox(anchor, box)};
          }
    }
    return best;
  };

  // Placed greedily in an order; the first take the best places. Every
  // request's result, in the requests' order, and what they cost in all.
  const auto placeInOrder = [&](const std::vector<size_t>& order) {
    taken.clear();
    leaders.clear();
    std::vector<std::optional<TCandidate>> results(requests.size());
    double total = 0;
    for (const size_t i : order) {
      TCandidate best = placeOne(requests[i]);
      if (!std::isfinite(best.cost)) {
        total += kMissingCost;  // the picture has no room left
        continue;
      }
      total += best.cost;
      taken.push_back(Grown(LabelBox(best.label), apart / 2));
      if (best.leader) leaders.push_back(*best.leader);
      results[i] = std::move(best);
    }
    return std::make_pair(std::move(results), total);
  };

  // The order asked for, then the widest first and the order reversed: one
  // label's best place can shut another out, and another order may not.
  std::vector<size_t> asked(requests.size());
  for (size_t i = 0; i < asked.size(); ++i) asked[i] = i;
  std::vector<size_t> widest = asked;
  std::stable_sort(widest.begin(), widest.end(), [&](size_t a, size_t b) {
    return LabelTextWidth(requests[a].text, size) > LabelTextWidth(requests[b].text, size);
  });
  std::vector<size_t> reversed(asked.rbegin(), asked.rend());
  auto best = placeInOrder(asked);
  // Labels that all sit beside their places, almost clear, need no other try.
  bool easy = true;
  for (const std::optional<TCandidate>& result : best.first) easy = easy && result && result->cost < kLeaderCost;
  for (const std::vector<size_t>* order : {&widest, &reversed}) {
    if (easy) break;
    auto tried = placeInOrder(*order);
    if (tried.second < best.second) best = std::move(tried);
  }

  TPlacedLabels placed;
  for (size_t i = 0; i < requests.size(); ++i) {
    if (!best.first[i]) continue;
    TCandidate& result = *best.first[i];
    if (result.leader) placed.leaders.push_back({requests[i].colour, {{(*result.leader)[0], (*result.leader)[1]}}, true});
    placed.labels.push_back(std::move(result.label));
  }
  return placed;
}

}  // namespace pexolar
