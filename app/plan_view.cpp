/*
 * Draws the plane from above in a window of its own: the part in front of the eye, the line
 * families, the walls, the eye's foot and gaze, the axes, arrows toward places out of view, and a
 * legend. The paint event draws these in layers while the drawing helpers gather labels in order
 * of importance; the labels are then thinned against the legend, so earlier ones win any overlap.
 * The plane-to-pixel map is held in one mapping that the wheel, drags, keys, a double click and
 * the first readout change. A click that does not turn into a drag picks the nearest line and
 * reports it.
 */
#include "app/plan_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/focus_frame.h"
#include "app/plan_walls.h"
#include "render/family_names.h"

namespace pexolar {

namespace {

const QColor kFront(255, 249, 214);    // the part of the plane in front of the eye
const QColor kNinety(200, 0, 0);       // the line 90 degrees from the gaze
const QColor kPicked(255, 140, 0);     // the picked line, as its dots in the picture
const QColor kMarker(0, 160, 255);     // the point under the pointer in the picture
const QColor kAxis(170, 170, 170);

constexpr double kPickPixels = 6;      // how near a click must be to a line
constexpr double kKeyZoom = 1.25;      // one press of + or -
constexpr double kKeyPanPixels = 40;   // one press of an arrow
// Caps the lines drawn per family at half the view's width in pixels: 1000 lines crossing a
// 520-pixel view give a stride of ceil(1000 / 260) = 4, so 250 lines are drawn.
constexpr double kMaxLinesPerPixel = 0.5;  // denser families are thinned out

// Cuts the segment to the box; false when nothing of it lies inside.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double bx0, double bx1, double by0, double by1) {
  // Liang–Barsky clipping: t0..t1 is the kept part of the segment, with 0 at the first end and 1
  // at the second. For each box edge, p < 0 raises t0 where the segment enters and p > 0 lowers t1
  // where it leaves. For example, (-10,0)-(10,0) cut to x -5..5 gives t0 = 0.25 and t1 = 0.75, so
  // (-5,0)-(5,0) is kept.
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - bx0, bx1 - x0, y0 - by0, by1 - y0};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to this edge is either wholly inside it (q >= 0) or wholly outside it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  // The new first end is held apart because the second end is computed from the unchanged x0, y0.
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx, y1 = y0 + t1 * dy;
  x0 = ax, y0 = ay;
  return true;
}

// Round numbers for ticks at least `pixels` apart at the scale.
double TickStep(double scale, double pixels) {
  // Example: at 2 pixels per unit, a 70-pixel gap is 35 units. The power is 10, and 1, then 2,
  // fall short, so the step is 5 × 10 = 50 units, which is 100 pixels apart.
  const double raw = pixels / scale;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

// Six significant digits; 'g' switches to exponent form for very large or very small values.
QString Number(double v) { return QString::number(v, 'g', 6); }

QColor FaceQColor(TRoomFace face) {
  const TColor colour = NamesOf(face).colour;
  return {colour.r, colour.g, colour.b};
}

// The rectangle cut to the side of a straight line where side(p) > 0 (side
// linear in view pixels), and the points where the line crosses its edge.
struct TCutRect {
  QPolygonF inside;
  std::vector<QPointF> crossings;
};
// Walks the corners clockwise on screen and keeps those with side > 0. Where the sign changes
// along an edge, it adds the crossing at fraction fa / (fa - fb) of the edge: fa = 2 and fb = -1
// put it two thirds along. This is exact because the side is linear. A corner where the side is
// exactly 0 counts as outside.
TCutRect CutRect(const QRectF& r, const std::function<double(QPointF)>& side) {
  const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
  TCutRect cut;
  for (int i = 0; i < 4; ++i) {
    const QPointF a = corners[i], b = corners[(i + 1) % 4];
    const double fa = side(a), fb = side(b);
    if (fa > 0) cut.inside << a;
    if ((fa > 0) != (fb > 0)) {
      const QPointF crossing = a + (b - a) * (fa / (fa - fb));
      cut.inside << crossing;
      cut.crossings.push_back(crossing);
    }
  }
  return cut;
}

// A text whose baseline starts at `at`, with the box it covers.
TPlanLabel LabelAt(const QFontMetrics& metrics, QPointF at, const QString& text, const QColor& colour) {
  // The box's top lies one ascent above the baseline; DrawLabels adds the ascent back to recover
  // the baseline.
  return {QRectF(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height()), text, colour};
}

}  // namespace

QColor FamilyQColor(TFamilyId family) {
  const TColor colour = FamilyColour(family);
  return {colour.r, colour.g, colour.b};
}

TPlanView::TPlanView() : QWidget(nullptr, Qt::Window) {
  setObjectName("PlanView");
  setWindowTitle("Plane from above");
  setAttribute(Qt::WA_QuitOnClose, false);  // closing Pexolar's window still ends the program
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);  // its keys work once it is active
  resize(520, 520);
  // The mapping takes the window's starting size here; resizeEvent keeps it in step after that.
  mapping_.width = width(), mapping_.height = height();
}

// Any pick made on the previous readout is dropped. Only the first readout frames the view, since
// framed_ stays set, so later readouts keep the zoom and pan; a double click or Home frames it
// again.
void TPlanView::SetReadout(std::shared_ptr<const TRetinaReadout> readout) {
  readout_ = std::move(readout);
  picked_.reset();
  if (!framed_ && readout_) {
    FitToPass();
    framed_ = true;
  }
  update();
}

void TPlanView::SetMarker(std::optional<TPlanePointF> point) {
  marker_ = point;
  update();
}

void TPlanView::SetPicked(std::optional<TLineId> line) {
  picked_ = line;
  update();
}

void TPlanView::FitToPass() {
  // With no readout, a fixed 200 × 200 box around the origin is shown.
  double x0 = -100, x1 = 100, y0 = -100, y1 = 100;
  if (readout_) {
    // Starting the box at the foot keeps the eye in view whatever else is taken.
    x0 = x1 = y0 = y1 = 0;  // the foot of the eye
    auto take = [&](double x, double y) {
      constexpr double kFar = 1e7;  // giant families: frame their middle
      x = std::clamp(x, -kFar, kFar), y = std::clamp(y, -kFar, kFar);
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    };
    // Takes both ends of each family's first and last line: the four corners of the area the drawn
    // family covers.
    for (int fi = 0; fi < readout_->DrawnFamilies(); ++fi) {
      const TLineFamily& f = readout_->Families()[fi];
      if (!f.HasSamples()) continue;
      for (int64_t line : {f.FirstLine(), f.LastLine()})
        for (int64_t along : {-f.HalfLength(), f.HalfLength()}) {
          const TPlanePointF p = f.Straight(line, static_cast<long double>(along));
          take(p.x, p.y);
        }
    }
    for (const TWallFootprint& wall : WallFootprints(readout_->Layout().walls)) {
      take(wall.from.x, wall.from.y);
      take(wall.to.x, wall.to.y);
    }
    const TProjectionConstants& k = readout_->State().Constants;
    if (fabsl(k.TI) < 1e6L) {  // where the gaze meets the plane
      const TPlanePointF meets = GazeMeets();
      take(meets.x, meets.y);
    }
  }
  // Fit makes each side of the box at least 1 unit and leaves a 10% margin.
  mapping_.Fit(x0, x1, y0, y1);
  update();
}

void TPlanView::resizeEvent(QResizeEvent* event) {
  // Keeping width and height current keeps the plane point at the centre in place as the window
  // changes size.
  mapping_.width = width(), mapping_.height = height();
  QWidget::resizeEvent(event);
}

// Layers run from the back forward: background, front region, axis lines through the origin,
// families, walls, eye and gaze, edge arrows, marker, ticks, legend, labels, focus frame. Labels
// enter the thinning in this order: eye, gaze, arrows, walls, the 90-degree text, then the axis
// names and ticks.
void TPlanView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const TPlanMapping& m = mapping_;
  const QFontMetrics metrics(painter.font());
  std::vector<TPlanLabel> labels;  // in order of importance
  std::vector<TPlanLabel> ninety;  // the 90-degree line's text, after the eye's and the arrows'
  if (readout_) {
    // The plane in front of the eye: the points the pass draws inside the
    // 90-degree circle, where T*ahead > -I, ahead being how far a point
    // lies along the way the gaze looks (y for a gaze turned by no yaw).
    const TProjectionConstants& k = readout_->State().Constants;
    const long double T = k.T, I = k.I;
    const TPlanePointF ahead = GazeAhead(readout_->Layout().turn);
    // With T = 0 the test T*ahead > -I becomes I > 0, so either the whole view is in front or none
    // of it is.
    if (T == 0) {
      if (I > 0) painter.fillRect(rect(), kFront);
    } else if (ahead.x == 0) {
      // With no x part in the way ahead, the edge is the plane line y = -I/T. For T > 0 the front
      // is y above it, which is the screen's top part, because y grows upward. The clamp keeps the
      // rectangles finite when the edge lies far off screen.
      const double edge = static_cast<double>(-I / T);
      const double vy = std::clamp(m.ViewY(edge), -1.0, m.height + 1);
      if (T > 0) painter.fillRect(QRectF(0, 0, m.width, vy), kFront);
      else painter.fillRect(QRectF(0, vy, m.width, m.height - vy), kFront);
      if (vy > 0 && vy < m.height) {
        painter.setPen(QPen(kNinety, 1.5, Qt::DashLine));
        painter.drawLine(QPointF(0, vy), QPointF(m.width, vy));
        ninety.push_back(LabelAt(metrics, QPointF(6, vy - 4), QString("90° from the gaze (y = %1)").arg(Number(edge)), kNinety));
      }
    } else {
      // Turned by a yaw, the edge runs across the gaze's way.
      const double edge = static_cast<double>(-I / T), sign = T > 0 ? 1 : -1;
      const TCutRect front = CutRect(QRectF(0, 0, m.width, m.height), [&](QPointF v) {
        return sign * (ahead.x * m.PlaneX(v.x()) + ahead.y * m.PlaneY(v.y()) - edge);
      });
      painter.setPen(Qt::NoPen);
      painter.setBrush(kFront);
      painter.drawPolygon(front.inside);
      painter.setBrush(Qt::NoBrush);
      // The dashed edge and its text appear only when the line crosses the view's border twice.
      if (front.crossings.size() == 2) {
        const QPointF a = front.crossings[0], b = front.crossings[1];
        painter.setPen(QPen(kNinety, 1.5, Qt::DashLine));
        painter.drawLine(a, b);
        // The text starts at the left crossing, clamped so that it stays inside the view.
        const QPointF left = a.x() <= b.x() ? a : b;
        ninety.push_back(LabelAt(metrics, QPointF(std::clamp(left.x() + 6, 6.0, m.width - 6),
                                                  std::clamp(left.y() - 4, 2.0 + metrics.ascent(), m.height - 4)),
                                 "90° from the gaze", kNinety));
      }
    }
  }
  painter.setPen(QPen(kAxis, 1));
  painter.drawLine(QPointF(m.ViewX(0), 0), QPointF(m.ViewX(0), m.height));
  painter.drawLine(QPointF(0, m.ViewY(0)), QPointF(m.width, m.ViewY(0)));
  // Wall labels are gathered apart so that they rank below the eye's and the arrows' labels.
  std::vector<TPlanLabel> walls;  // the walls' names, after the eye's and the arrows'
  if (readout_) DrawFamilies(painter);
  if (readout_) DrawWalls(painter, walls);
  if (readout_) DrawEyeAndGaze(painter, labels);
  if (readout_) DrawEdgeArrows(painter, labels);
  labels.insert(labels.end(), walls.begin(), walls.end());
  labels.insert(labels.end(), ninety.begin(), ninety.end());
  if (marker_) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kMarker, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(m.ViewX(marker_->x), m.ViewY(marker_->y)), 6, 6);
    painter.setRenderHint(QPainter::Antialiasing, false);
  }
  DrawAxes(painter, labels);
  const QRectF legend = DrawLegend(painter);
  DrawLabels(painter, labels, legend);
  DrawFocusFrame(painter, *this);
}

void TPlanView::DrawFamilies(QPainter& painter) const {
  const TPlanMapping& m = mapping_;
  // The visible plane box; the bottom of the view, PlaneY(height), is its smallest y.
  const double vx0 = m.PlaneX(0), vx1 = m.PlaneX(m.width), vy0 = m.PlaneY(m.height), vy1 = m.PlaneY(0);
  for (int fi = 0; fi < readout_->DrawnFamilies(); ++fi) {
    const TLineFamily& f = readout_->Families()[fi];
    if (!f.HasSamples()) continue;
    const double half = static_cast<double>(f.HalfLength());
    const TLineRange lines = f.LinesCrossing(vx0, vx1, vy0, vy1);
    if (lines.Empty()) continue;
    const int64_t first = lines.first, last = lines.last;
    const double count = static_cast<double>(last - first) + 1;
    const int64_t stride = static_cast<int64_t>(std::max(1.0, std::ceil(count / (kMaxLinesPerPixel * m.width))));
    painter.setPen(QPen(FamilyQColor(f.Id()), 1));
    for (int64_t line = first; line <= last && line >= first; line += stride) {
      const TPlanePointF a = f.Straight(line, -half), b = f.Straight(line, half);
      double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
      if (!ClipSegment(x0, y0, x1, y1, vx0, vx1, vy0, vy1)) continue;
      painter.drawLine(QPointF(m.ViewX(x0), m.ViewY(y0)), QPointF(m.ViewX(x1), m.ViewY(y1)));
    }
  }
  // The picked line is drawn whole and on top, at width 3, even where the stride would have
  // skipped it among its family's lines.
  if (picked_) {
    const TLineFamily& f = readout_->Families()[static_cast<int>(picked_->family)];
    const double half = static_cast<double>(f.HalfLength());
    const TPlanePointF a = f.Straight(picked_->line, -half), b = f.Straight(picked_->line, half);
    double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    if (ClipSegment(x0, y0, x1, y1, vx0, vx1, vy0, vy1)) {
      painter.setPen(QPen(kPicked, 3));
      painter.drawLine(QPointF(m.ViewX(x0), m.ViewY(y0)), QPointF(m.ViewX(x1), m.ViewY(y1)));
    }
  }
}

void TPlanView::DrawWalls(QPainter& painter, std::vector<TPlanLabel>& labels) const {
  const QFontMetrics metrics(painter.font());
  const TPlanMapping& m = mapping_;
  const double vx0 = m.PlaneX(0), vx1 = m.PlaneX(m.width), vy0 = m.PlaneY(m.height), vy1 = m.PlaneY(0);
  // Each wall is clipped to the view and drawn thick with flat ends. Its name is offered in three
  // places: by the first end, by the last end, then by the middle.
  for (const TWallFootprint& wall : WallFootprints(readout_->Layout().walls)) {
    double x0 = wall.from.x, y0 = wall.from.y, x1 = wall.to.x, y1 = wall.to.y;
    if (!ClipSegment(x0, y0, x1, y1, vx0, vx1, vy0, vy1)) continue;
    const QPointF a(m.ViewX(x0), m.ViewY(y0)), b(m.ViewX(x1), m.ViewY(y1));
    painter.setPen(QPen(FaceQColor(wall.face), 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(a, b);
    // The name outside the room, along what shows of the wall: by one of
    // its ends, else by its middle, where it covers no other label.
    const QString text = QString("%1 (distance %2)").arg(NamesOf(wall.face).words).arg(wall.distance);
    const QPointF eye(m.ViewX(0), m.ViewY(0));
    const double wide = metrics.horizontalAdvance(text);
    const bool upright = wall.face == TRoomFace::LeftWall || wall.face == TRoomFace::RightWall;
    // For side walls, first is the upper end on screen; for the others it is the left end.
    const QPointF first = upright ? (a.y() < b.y() ? a : b) : (a.x() < b.x() ? a : b), last = first == a ? b : a;
    std::vector<TPlanLabel> places;
    for (const double along : {0.0, 1.0, 0.5}) {
      const QPointF on = first + (last - first) * along;
      QPointF at;
      if (upright) {
        // The baseline is shifted along the wall: two lines down from the upper end, one line up
        // from the lower end, or half an ascent at the middle. The text goes to the side of the
        // wall away from the foot.
        const double inward = along == 0 ? 2.0 * metrics.height() : along == 1 ? -metrics.height() : metrics.ascent() / 2.0;
        at = on + QPointF(on.x() <= eye.x() ? -6 - wide : 6, inward);
      } else {
        // By the left end the text starts three line heights in; by the right end it ends three
        // line heights short of it; in the middle it is centred. It sits above or below the wall,
        // on the side away from the foot.
        const double inward = along == 0 ? 3.0 * metrics.height() : along == 1 ? -3.0 * metrics.height() - wide : -wide / 2;
        at = on + QPointF(inward, on.y() <= eye.y() ? -6 : 6 + metrics.ascent());
      }
      // Keeps the box 2 pixels inside the view; the max keeps clamp's bounds in order when the
      // text is wider than the view.
      at = QPointF(std::clamp(at.x(), 2.0, std::max(2.0, m.width - wide - 2)),
                   std::clamp(at.y(), 2.0 + metrics.ascent(), m.height - metrics.descent() - 2));
      places.push_back(LabelAt(metrics, at, text, FaceQColor(wall.face)));
    }
    // The first place is the label's box, and the other two are its fallbacks, tried in order by
    // the thinning.
    TPlanLabel label = places[0];
    for (size_t i = 1; i < places.size(); ++i) label.elsewhere.push_back(places[i].box);
    labels.push_back(label);
  }
}

TPlanePointF TPlanView::GazeMeets() const {
  // Along the way the gaze looks, I tan A from the foot.
  const double along = static_cast<double>(readout_->State().Constants.TI);
  const TPlanePointF ahead = GazeAhead(readout_->Layout().turn);
  // Setting x to exactly 0 when the way ahead has no x part avoids 0 × infinity, which is NaN,
  // when TI is infinite.
  return {ahead.x == 0 ? 0 : along * ahead.x, along * ahead.y};
}

void TPlanView::DrawEyeAndGaze(QPainter& painter, std::vector<TPlanLabel>& labels) const {
  const QFontMetrics metrics(painter.font());
  const TPlanMapping& m = mapping_;
  const TProjectionConstants& k = readout_->State().Constants;
  const QPointF foot(m.ViewX(0), m.ViewY(0));
  painter.setRenderHint(QPainter::Antialiasing);
  // The gaze meets the plane at I tan A along its way when it runs toward
  // it; else it points along its way, or against it when raised past the plane.
  const bool meets = k.I * k.CosA > 0;
  const TPlanePointF ahead = GazeAhead(readout_->Layout().turn), at = GazeMeets();
  // A 40-pixel arrow along the gaze's way on screen (y flipped), reversed when SinA is negative.
  const QPointF away = QPointF(ahead.x, -ahead.y) * (k.SinA >= 0 ? 40 : -40);
  QPointF towards = meets ? QPointF(m.ViewX(at.x), m.ViewY(at.y)) : foot + away;
  const QPointF span = towards - foot;
  const double length = std::hypot(span.x(), span.y());
  // Caps the drawn arrow at 1e4 pixels; length keeps the uncapped value for the test below.
  if (length > 1e4) towards = foot + span * (1e4 / length);
  painter.setPen(QPen(Qt::red, 2));
  // No arrow is drawn under 3 pixels; the head is 10 pixels long and 8 wide.
  if (length > 3) {
    painter.drawLine(foot, towards);
    const QPointF dir = (towards - foot) / std::max(1.0, std::hypot((towards - foot).x(), (towards - foot).y()));
    const QPointF side(-dir.y(), dir.x());
    QPainterPath head;
    head.moveTo(towards);
    head.lineTo(towards - dir * 10 + side * 4);
    head.lineTo(towards - dir * 10 - side * 4);
    head.closeSubpath();
    painter.fillPath(head, Qt::red);
  }
  if (meets) {
    painter.setBrush(Qt::red);
    painter.drawEllipse(QPointF(m.ViewX(at.x), m.ViewY(at.y)), 4, 4);
  }
  // Built here but pushed after the foot's label, so the foot's text wins where the two overlap.
  const TPlanLabel gaze = LabelAt(
      metrics, towards + QPointF(8, meets ? 4 : 0),
      meets ? QString("gaze meets the plane at (%1, %2)").arg(Number(at.x)).arg(Number(at.y))
            : QString("gaze (never meets the plane)"),
      Qt::red);
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(Qt::white);
  painter.drawEllipse(foot, 5, 5);
  labels.push_back(LabelAt(metrics, foot + QPointF(8, 16),
                           QString("foot of the eye (distance %1)").arg(Number(static_cast<double>(k.I))), Qt::black));
  labels.push_back(gaze);
  painter.setBrush(Qt::NoBrush);
  painter.setRenderHint(QPainter::Antialiasing, false);
}

void TPlanView::DrawAxes(QPainter& painter, std::vector<TPlanLabel>& labels) const {
  const TPlanMapping& m = mapping_;
  // Ticks fall on round values at least 70 pixels apart.
  const double step = TickStep(m.scale, 70);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(painter.font());
  // The axis names go in before the ticks, so a tick value that would cover them is dropped.
  labels.push_back(LabelAt(metrics, QPointF(m.width - 14, m.height - 20), "x", Qt::black));
  labels.push_back(LabelAt(metrics, QPointF(20, 14), "y", Qt::black));
  // Along the bottom edge: x.
  for (double x = std::ceil(m.PlaneX(0) / step) * step; x <= m.PlaneX(m.width); x += step) {
    const double vx = m.ViewX(x);
    painter.drawLine(QPointF(vx, m.height), QPointF(vx, m.height - 6));
    // Values within half a step of zero print as 0, hiding sums like 1e-14 that build up from
    // repeatedly adding the step.
    const QString label = Number(std::fabs(x) < step / 2 ? 0 : x);
    labels.push_back(LabelAt(metrics, QPointF(vx - metrics.horizontalAdvance(label) / 2.0, m.height - 8), label, Qt::black));
  }
  // Along the left edge: y.
  for (double y = std::ceil(m.PlaneY(m.height) / step) * step; y <= m.PlaneY(0); y += step) {
    const double vy = m.ViewY(y);
    painter.drawLine(QPointF(0, vy), QPointF(6, vy));
    labels.push_back(LabelAt(metrics, QPointF(8, vy + metrics.ascent() / 2.0), Number(std::fabs(y) < step / 2 ? 0 : y), Qt::black));
  }
}

std::vector<TPlanSight> TPlanView::Sights() const {
  std::vector<TPlanSight> sights;
  if (!readout_) return sights;
  const TProjectionConstants& k = readout_->State().Constants;
  // The same meeting test as DrawEyeAndGaze, plus a finite TI, so that EdgeArrows gets a usable
  // point.
  if (k.I * k.CosA > 0 && std::isfinite(static_cast<double>(k.TI))) {
    const TPlanePointF meets = GazeMeets();
    sights.push_back({meets.x, meets.y, "gaze meets the plane", Qt::red});
  }
  for (int fi = 0; fi < readout_->DrawnFamilies(); ++fi) {
    const TLineFamily& f = readout_->Families()[static_cast<size_t>(fi)];
    if (!f.HasSamples()) continue;
    for (const long double along : {-static_cast<long double>(f.HalfLength()), static_cast<long double>(f.HalfLength())}) {
      const TPlanePointF end = f.Straight(0, along);
      sights.push_back({end.x, end.y, QString("end of the ") + NamesOf(f.Id()).legend, FamilyQColor(f.Id())});
    }
  }
  for (const TWallFootprint& wall : WallFootprints(readout_->Layout().walls))
    sights.push_back({(wall.from.x + wall.to.x) / 2, (wall.from.y + wall.to.y) / 2, NamesOf(wall.face).words,
                      FaceQColor(wall.face)});
  return sights;
}

void TPlanView::DrawEdgeArrows(QPainter& painter, std::vector<TPlanLabel>& labels) const {
  const QFontMetrics metrics(painter.font());
  painter.setRenderHint(QPainter::Antialiasing);
  const std::vector<TEdgeArrow> arrows = EdgeArrows(mapping_, Sights());
  // The most important arrow is drawn last, on top of any in the same place.
  for (auto a = arrows.rbegin(); a != arrows.rend(); ++a) {
    const QPointF side(-a->direction.y(), a->direction.x());
    QPainterPath head;
    head.moveTo(a->tip);
    head.lineTo(a->tip - a->direction * 10 + side * 5);
    head.lineTo(a->tip - a->direction * 10 - side * 5);
    head.closeSubpath();
    painter.fillPath(head, a->colour);
  }
  for (const TEdgeArrow& a : arrows) {
    // The text sits on the centre's side of the arrow, inside the view;
    // beside an arrow up or down it ends just left of it, clear of the
    // legend in the top right corner.
    const double wide = metrics.horizontalAdvance(a.text);
    const QPointF back = a.tip - a.direction * 16;
    // An arrow pointing right has its text end at the point 16 pixels back from the tip; one
    // pointing left has it start there; a steep one has it end 8 pixels left of the tip. If that
    // would leave the view, the text goes right of the tip instead.
    const double left = a.direction.x() > 0.3 ? back.x() - wide : a.direction.x() < -0.3 ? back.x() : a.tip.x() - 8 - wide;
    const double x = std::clamp(left < 2 ? a.tip.x() + 8 : left, 2.0, std::max(2.0, mapping_.width - wide - 2));
    // Pointing up, the baseline drops by one ascent so the text lies below the tip; pointing down,
    // the baseline sits at the back point; roughly level, it sits 4 pixels lower.
    const double y = std::clamp(back.y() + (a.direction.y() < -0.3 ? metrics.ascent() : a.direction.y() > 0.3 ? 0 : 4.0),
                                static_cast<double>(metrics.ascent()) + 2, mapping_.height - metrics.descent() - 2);
    labels.push_back(LabelAt(metrics, QPointF(x, y), a.text, a.colour));
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
}

void TPlanView::DrawLabels(QPainter& painter, const std::vector<TPlanLabel>& labels, const QRectF& legend) {
  TLabelThinning thinning;
  // With no readout the legend is an empty rectangle, and Qt's intersects never reports overlap
  // with an empty rectangle, so nothing is blocked.
  thinning.Reserve(legend);
  for (const TPlanLabel& label : labels) thinning.Take(label);
  for (const TPlanLabel& label : thinning.Taken()) {
    painter.setPen(label.colour);
    painter.drawText(QPointF(label.box.left(), label.box.top() + QFontMetrics(painter.font()).ascent()), label.text);
  }
  // The labels actually drawn are kept after painting.
  shownLabels_ = thinning.Taken();
}

QRectF TPlanView::DrawLegend(QPainter& painter) const {
  if (!readout_) return {};
  const QFontMetrics metrics(painter.font());
  QStringList texts{QString("elevation %1°, distance %2")
                        .arg(Number(readout_->State().ElevationRad * 180 / kPiD))
                        .arg(readout_->State().PlaneDistance)};
  // The first line, the view's settings, has a transparent swatch, so each colour lines up with
  // its text by index.
  std::vector<QColor> colours{Qt::transparent};
  for (int fi = 0; fi < readout_->DrawnFamilies(); ++fi) {
    const TLineFamily& f = readout_->Families()[fi];
    if (!f.HasSamples()) continue;
    texts << NamesOf(f.Id()).legend;
    colours.push_back(FamilyQColor(f.Id()));
  }
  for (TRoomFace face : kWallFaces)
    if (const std::optional<TFaceLines>& lines = readout_->Layout().walls.Of(face)) {
      texts << QString("%1, distance %2").arg(NamesOf(face).words).arg(lines->distance);
      colours.push_back(FaceQColor(face));
    }
  // A yaw is added to the first line only when it is nonzero.
  if (const TGazeTurn turn = readout_->Layout().turn; turn.yawDeg != 0) texts[0] += QString(", yaw %1°").arg(turn.yawDeg);
  int wide = 0;
  // 20 pixels are left for the 14-pixel swatch and the gap after it.
  for (const QString& t : texts) wide = std::max(wide, metrics.horizontalAdvance(t) + 20);
  const int x = width() - wide - 12;
  const QRect box(x - 6, 4, wide + 12, metrics.height() * static_cast<int>(texts.size()) + 8);
  painter.fillRect(box, QColor(255, 255, 255, 225));
  painter.setPen(kAxis);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.setPen(Qt::black);
  for (int i = 0; i < texts.size(); ++i) {
    const int y = 8 + metrics.ascent() + i * metrics.height();
    // The swatch is 3 pixels tall, centred on the middle of the text.
    if (i > 0) painter.fillRect(QRect(x, y - metrics.ascent() / 2 - 1, 14, 3), colours[static_cast<size_t>(i)]);
    painter.drawText(QPoint(i > 0 ? x + 20 : x, y), texts[i]);
  }
  return box;
}

void TPlanView::wheelEvent(QWheelEvent* event) {
  // 120 units make one notch, and each notch zooms by 1.25 about the pointer: a delta of -240
  // gives 1.25^-2 = 0.64. Touchpads' partial deltas zoom in proportion.
  const double notches = event->angleDelta().y() / 120.0;
  mapping_.ZoomAt(event->position().x(), event->position().y(), std::pow(1.25, notches));
  update();
}

void TPlanView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressAt_ = lastDrag_ = event->position();
  dragged_ = false;
}

void TPlanView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (pressAt_ && (event->buttons() & Qt::LeftButton)) {
    // A move under 4 pixels keeps the press a click. Once dragging, the first pan runs from the
    // press point, so those pixels are not lost.
    if (!dragged_ && std::hypot(at.x() - pressAt_->x(), at.y() - pressAt_->y()) >= 4) dragged_ = true;
    if (dragged_) {
      mapping_.PanBy(at.x() - lastDrag_->x(), at.y() - lastDrag_->y());
      lastDrag_ = at;
      update();
    }
  }
  // The plane point under the pointer is reported on every move, during a drag as well.
  if (onPointer) onPointer(TPlanePointF{mapping_.PlaneX(at.x()), mapping_.PlaneY(at.y())});
}

void TPlanView::mouseReleaseEvent(QMouseEvent* event) {
  // A release with no left press recorded here is ignored.
  if (event->button() != Qt::LeftButton || !pressAt_) return;
  const bool click = !dragged_;
  pressAt_.reset();
  if (!click || !readout_) return;
  const QPointF at = event->position();
  const std::optional<TLineId> line =
      readout_->NearestLine({mapping_.PlaneX(at.x()), mapping_.PlaneY(at.y())}, kPickPixels / mapping_.scale);
  SetPicked(line);
  if (onPick) onPick(line);
}

void TPlanView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  FitToPass();
}

void TPlanView::keyPressEvent(QKeyEvent* event) {
  // Keyboard zoom is centred on the view, not on the pointer.
  const double cx = mapping_.width / 2, cy = mapping_.height / 2;
  switch (event->key()) {
    case Qt::Key_Escape:
      close();
      return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // + without Shift on most layouts
      mapping_.ZoomAt(cx, cy, kKeyZoom);
      break;
    case Qt::Key_Minus:
      mapping_.ZoomAt(cx, cy, 1 / kKeyZoom);
      break;
    // An arrow shows more of the plane on its side.
    case Qt::Key_Left:
      mapping_.PanBy(kKeyPanPixels, 0);
      break;
    case Qt::Key_Right:
      mapping_.PanBy(-kKeyPanPixels, 0);
      break;
    case Qt::Key_Up:
      mapping_.PanBy(0, kKeyPanPixels);
      break;
    case Qt::Key_Down:
      mapping_.PanBy(0, -kKeyPanPixels);
      break;
    case Qt::Key_Home:
      FitToPass();
      break;
    default:
      // Ctrl+W is tested by itself as well as the platform's Close sequence.
      if (event->matches(QKeySequence::Close) || event->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_W)) {
        close();
        return;
      }
      // Keys not handled go on to QWidget and skip the repaint below.
      QWidget::keyPressEvent(event);
      return;
  }
  update();
}

void TPlanView::leaveEvent(QEvent* event) {
  // Tells the listener the pointer is no longer over the plane.
  if (onPointer) onPointer(std::nullopt);
  QWidget::leaveEvent(event);
}

}  // namespace pexolar
