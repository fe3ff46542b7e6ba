#pragma once
// The rules every front end's labels keep, checked on boxes however they
// were found (the placement's own, text elements read back from an SVG, a
// font's measure in the window): no two meet, each lies inside the picture
// and, when its place is known, within reach of it.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "render/picture_overlay.h"

namespace pexolar::testing_support {

struct TCheckedLabel {
  std::string text;
  TLabelBox box;
  std::optional<TPicturePoint> anchor;
};

inline std::vector<TCheckedLabel> CheckedLabelsOf(const TPictureOverlay& overlay) {
  std::vector<TCheckedLabel> labels;
  for (const TOverlayLabel& label : overlay.labels) labels.push_back({label.text, LabelBox(label), label.anchor});
  return labels;
}

inline double DistanceToLabel(TPicturePoint p, const TLabelBox& box) {
  const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
  const double dy = std::max({box.top - p.y, 0.0, p.y - box.bottom});
  return std::hypot(dx, dy);
}

// What is wrong with the labels, one line per fault; empty when nothing is.
inline std::string LabelLayoutFaults(const std::vector<TCheckedLabel>& labels, double side, double reach) {
  std::string faults;
  for (size_t i = 0; i < labels.size(); ++i) {
    const TCheckedLabel& a = labels[i];
    if (a.box.left < 0 || a.box.top < 0 || a.box.right > side || a.box.bottom > side)
      faults += "'" + a.text + "' leaves the picture\n";
    if (a.anchor && DistanceToLabel(*a.anchor, a.box) > reach)
      faults += "'" + a.text + "' lies " + std::to_string(DistanceToLabel(*a.anchor, a.box)) + " from its place\n";
    for (size_t j = i + 1; j < labels.size(); ++j)
      if (a.box.Intersects(labels[j].box)) faults += "'" + a.text + "' meets '" + labels[j].text + "'\n";
  }
  return faults;
}

}  // namespace pexolar::testing_support
