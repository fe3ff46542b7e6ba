// The plan view keeps its bearings: arrows at the edge toward what lies
// beyond it, Home and a double-click back to the first view, and labels that
// never pile up when zoomed out.

#include <QPushButton>
#include <QTest>
#include <cmath>

#include "app/plan_view.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// The plan view of a pass at elevation 30, where the gaze meets the plane
// at (0, 28.87) and the default lines end 100 units from the foot.
TPlanView& PlanAtThirty(TFormHarness& harness) {
  TForm1& form = harness.Create();
  harness.Field("Edit1")->setText("30");
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  form.ShowPlanView();
  return *form.PlanView();
}

void Press(TPlanView& plan, Qt::Key key, int times) {
  for (int i = 0; i < times; ++i) QTest::keyClick(&plan, key);
}

bool SameView(const TPlanMapping& a, const TPlanMapping& b) {
  return a.scale == b.scale && a.centreX == b.centreX && a.centreY == b.centreY;
}

bool Shown(const TPlanView& plan, const QString& text) {
  for (const TPlanLabel& l : plan.ShownLabels())
    if (l.text == text) return true;
  return false;
}

const TPlanLabel* LabelStarting(const TPlanView& plan, const QString& start) {
  for (const TPlanLabel& l : plan.ShownLabels())
    if (l.text.startsWith(start)) return &l;
  return nullptr;
}

}  // namespace

class PlanViewTest : public QObject {
  Q_OBJECT

 private slots:
  void anArrowAtTheEdgePointsToEachSightBeyondIt() {
    TFormHarness harness;
    TPlanView& plan = PlanAtThirty(harness);
    QCOMPARE(plan.Sights().size(), size_t{5});  // the gaze and the ends of two middle lines
    QVERIFY(EdgeArrows(plan.Mapping(), plan.Sights()).empty());  // the first view shows them all

    Press(plan, Qt::Key_Plus, 12);  // 14.6 times closer: only the foot's surroundings show
    const TPlanMapping& m = plan.Mapping();
    const std::vector<TPlanSight> sights = plan.Sights();
    const std::vector<TEdgeArrow> arrows = EdgeArrows(m, sights);
    QCOMPARE(arrows.size(), size_t{5});
    for (size_t i = 0; i < arrows.size(); ++i) {
      const TEdgeArrow& a = arrows[i];
      const TPlanSight& s = sights[i];
      QCOMPARE(a.text, s.text);
      // Its point lies on the inset edge, and it points from the centre to the sight.
      const double fromLeft = a.tip.x(), fromTop = a.tip.y();
      const double nearest = std::min({fromLeft, fromTop, m.width - fromLeft, m.height - fromTop});
      QVERIFY(std::fabs(nearest - kEdgeArrowInset) < 1e-9);
      const double tx = m.ViewX(s.x) - m.width / 2, ty = m.ViewY(s.y) - m.height / 2;
      QVERIFY(std::fabs(a.direction.x() * ty - a.direction.y() * tx) < 1e-9 * std::hypot(tx, ty));
      QVERIFY(a.direction.x() * tx + a.direction.y() * ty > 0);
    }
    // The gaze's arrow is drawn, on top of the line end's in the same place.
    const TEdgeArrow& gaze = arrows.front();
    QCOMPARE(gaze.text, QString("gaze meets the plane"));
    QVERIFY(std::fabs(gaze.direction.y() + 1) < 1e-12);
    const QImage shot = plan.grab().toImage();
    const QPointF inside = gaze.tip - gaze.direction * 7;
    QCOMPARE(QColor(shot.pixel(inside.toPoint())), QColor(Qt::red));
    QVERIFY(Shown(plan, "gaze meets the plane"));

    // Panned so that the gaze shows again, its arrow goes.
    plan.Mapping().centreY = 28.87;
    QVERIFY(EdgeArrows(plan.Mapping(), plan.Sights()).front().text != "gaze meets the plane");
  }

  void homeAndADoubleClickReturnToTheFirstView_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Home") << false;
    QTest::newRow("double-click") << true;
  }
  void homeAndADoubleClickReturnToTheFirstView() {
    QFETCH(bool, doubleClick);
    TFormHarness harness;
    TPlanView& plan = PlanAtThirty(harness);
    const TPlanMapping first = plan.Mapping();
    Press(plan, Qt::Key_Minus, 7);
    Press(plan, Qt::Key_Left, 3);
    QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(300, 120));  // a plain click picks, and moves nothing
    QVERIFY(!SameView(plan.Mapping(), first));
    if (doubleClick) QTest::mouseDClick(&plan, Qt::LeftButton, {}, QPoint(100, 400));
    else QTest::keyClick(&plan, Qt::Key_Home);
    QVERIFY(SameView(plan.Mapping(), first));
  }

  void labelsNeverOverlapAtAnyZoom() {
    TFormHarness harness;
    TPlanView& plan = PlanAtThirty(harness);
    plan.grab();
    // At first every label fits.
    QVERIFY(LabelStarting(plan, "foot of the eye"));
    QVERIFY(LabelStarting(plan, "gaze meets the plane at"));
    QVERIFY(LabelStarting(plan, "90° from the gaze"));
    for (int step = 0; step <= 40; ++step) {
      plan.grab();
      const std::vector<TPlanLabel>& shown = plan.ShownLabels();
      for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
          QVERIFY2(!shown[i].box.intersects(shown[j].box),
                   qPrintable(QString("zoom step %1: '%2' on '%3'").arg(step).arg(shown[i].text, shown[j].text)));
      Press(plan, Qt::Key_Minus, 1);
    }
    // Far out the gaze's point lies on the foot: the foot's label stays, the gaze's goes.
    QVERIFY(LabelStarting(plan, "foot of the eye"));
    QVERIFY(!LabelStarting(plan, "gaze meets the plane at"));
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(plan_view, pexolar::test::PlanViewTest);
#include "plan_view_test.moc"
