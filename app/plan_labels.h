#pragma once
// The plan view's texts, thinned: a label is drawn only where it overlaps
// none taken before it, so that zooming out never piles them on top of each
// other. Labels are offered in order of importance.

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

namespace pexolar {

// One text of the plan view and the box it covers.
struct TPlanLabel {
  QRectF box;      // the text's box in view pixels
  QString text;    // what it says
  QColor colour;   // its pen
  std::vector<QRectF> elsewhere{};  // other boxes it may take, in order, where the first is covered
};

// Keeps the labels that fit beside those taken before them.
class TLabelThinning {
 public:
  // A box no label may cover (the legend).
  void Reserve(const QRectF& box) { reserved_.push_back(box); }
  // Takes the label in the first of its boxes that overlaps nothing taken
  // or reserved; false when each of them does.
  bool Take(const TPlanLabel& label) {
    if (Free(label.box)) {
      taken_.push_back(label);
      return true;
    }
    for (const QRectF& box : label.elsewhere)
      if (Free(box)) {
        taken_.push_back({box, label.text, label.colour});
        return true;
      }
    return false;
  }
  // The labels taken, in the order they came.
  const std::vector<TPlanLabel>& Taken() const { return taken_; }

 private:
  bool Free(const QRectF& box) const {
    for (const QRectF& r : reserved_)
      if (r.intersects(box)) return false;
    for (const TPlanLabel& l : taken_)
      if (l.box.intersects(box)) return false;
    return true;
  }

  std::vector<QRectF> reserved_;
  std::vector<TPlanLabel> taken_;
};

}  // namespace pexolar
