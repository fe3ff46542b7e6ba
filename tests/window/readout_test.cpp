// The window's explanations: the readout that follows the pointer, the plan
// view and its links to the picture both ways, the help on every control,
// the crisp picture at any scale, and a saved picture free of overlays.

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "app/field_help.h"
#include "app/form_layout.h"
#include "app/picture_menu.h"
#include "app/plan_mapping.h"
#include "app/plan_view.h"
#include "render/fast_pass.h"
#include "render/picture_session.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// Moves the pointer over a widget, as the window system reports it.
void PointAt(QWidget* widget, QPoint at) { QTest::mouseMove(widget, at); }

// Opens the plan view clear of the form. On a screen too narrow for both it
// overlaps the form, and the offscreen platform hands the pointer to the
// window made first wherever windows overlap, whichever is on top.
TPlanView* OpenPlanViewApart(TForm1& form) {
  form.ShowPlanView();
  const QRect frame = form.frameGeometry();
  form.PlanView()->move(frame.right() + 8, frame.top());
  return form.PlanView();
}

// The picture pixel at the top-left of a sample's dot.
QPoint DotPixel(const TRetinaReadout& readout, const TSampleId& sample) {
  const std::optional<TDotCentre> dot = readout.DotOf(sample);
  return dot ? QPoint(dot->px - 1, dot->py - 1) : QPoint(-1, -1);
}

QPoint ViewPoint(const TPlanMapping& m, double x, double y) {
  return QPoint(static_cast<int>(std::lround(m.ViewX(x))), static_cast<int>(std::lround(m.ViewY(y))));
}

QByteArray SavedBytes(TFormHarness& harness, const QString& name) {
  harness.saveAnswers = {name};
  QTest::mouseClick(harness.form->Button2, Qt::LeftButton);
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ReadoutTest : public QObject {
  Q_OBJECT

 private slots:
  void everyFieldCaptionAndTheScrollBarExplainThemselves() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    for (const TControlDesign& design : kFormControls) {
      const bool explained = design.kind == TControlKind::Edit || design.kind == TControlKind::Label ||
                             design.kind == TControlKind::ScrollBar;
      if (!explained) continue;
      const QWidget* control = form.Panel1->findChild<QWidget*>(design.name);
      QVERIFY2(control && !control->toolTip().isEmpty(), design.name);
      if (design.kind == TControlKind::Edit) {
        // Every field names the number forms it takes.
        QVERIFY2(ControlHelp(design.name).contains("$FFFFFFFF is -1"), design.name);
        QVERIFY2(ControlHelp(design.name).contains("0x"), design.name);
      }
    }
    // The Japanese captions are translated, and 0 and negative values told.
    QVERIFY(ControlHelp("Label4").contains("elevation"));
    QVERIFY(ControlHelp("Label5").contains("distance to the plane"));
    QVERIFY(ControlHelp("Label10").contains("parallel to the y axis"));
    QVERIFY(ControlHelp("Edit4").contains("0 or a negative number draws none of them"));
    QVERIFY(ControlHelp("Edit5").contains("half-length"));
    QVERIFY(ControlHelp("Edit2").contains("negative distance"));
    QVERIFY(ControlHelp("Edit13").contains("0 is an error"));
    QVERIFY(ControlHelp("Edit10").contains("0 switches the family off"));
  }

  void theReadoutFollowsThePointerAndNamesTheSampleBehindADot() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QVERIFY(form.Readout());
    QLabel* label = form.ReadoutLabel();
    QVERIFY(!label->isVisible());

    // The first sample of the pass: the top of the line x = -100.
    const TSampleId first{TFamilyId::YParallel, -10, 100, -100, 100};
    const QPoint pixel = DotPixel(*form.Readout(), first);
    PointAt(form.Image1, pixel);
    QTRY_VERIFY(label->isVisible());
    QVERIFY2(label->text().contains(QString("pixel (%1, %2)").arg(pixel.x()).arg(pixel.y())), qPrintable(label->text()));
    QVERIFY2(label->text().contains("lines parallel to the y axis,\nline -10 (x = -100), sample y = 100: point (-100, 100)"),
             qPrintable(label->text()));
    QVERIFY(label->text().contains("meets the plane at (-"));
    QVERIFY(label->text().contains("in front of the eye"));

    // The middle of the picture: the plane's origin, straight ahead.
    PointAt(form.Image1, QPoint(249, 249));
    QVERIFY2(label->text().contains("0.5° from the gaze"), qPrintable(label->text()));
    QVERIFY2(label->text().contains("meets the plane at (-0.33, 0.33), in front of the eye"), qPrintable(label->text()));
    QVERIFY2(label->text().contains("the fixation mark covers this pixel\ndot drawn first by the lines parallel to the y axis,\n"
                                    "line 0 (x = 0), sample y = 0"),
             qPrintable(label->text()));

    // Above the horizon nothing of the plane is seen; nothing is drawn there.
    PointAt(form.Image1, QPoint(250, 40));
    QVERIFY2(label->text().contains("does not meet the plane\nno dot"), qPrintable(label->text()));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form.Image1, &leave);
    QVERIFY(!label->isVisible());
  }

  // The window answers from the same picture session as the page and the
  // command line: for each set, its readout label, its description and the
  // field it takes the user to are what a session of the same texts says.
  void theWindowSaysWhatThePictureSessionSays() {
    const std::vector<QStringList> sets = {
        {"Edit1=30"},
        {"Edit1=75", "Edit2=-40", "Edit10=4", "Edit13=3"},
        {"Edit10=2", "Edit13=0"},
        {"Edit6=many"},
    };
    for (const QStringList& set : sets) {
      TFormHarness harness;
      TForm1& form = harness.Create();
      QVERIFY(harness.ShowAndActivate());
      for (const QString& setting : set) harness.Field(qPrintable(setting.section('=', 0, 0)))->setText(setting.section('=', 1));
      form.Button1->setFocus(Qt::TabFocusReason);
      QTest::keyClick(form.Button1, Qt::Key_Space);  // "draw lines"

      TPictureSession session;
      session.Draw(form.Session().Texts(), {}, [](TCanvas& canvas, const TReadDrawParams& read) {
        RunFastDrawingPass(canvas, read);
      });
      QCOMPARE(form.Canvas().Rgb(), session.Canvas().Rgb());
      QCOMPARE(form.Image1->accessibleDescription().section('\n', 0, 0), QString::fromStdString(session.Description()));
      if (session.Fault()) {
        QCOMPARE(harness.errorBoxes.size(), size_t{1});
        QCOMPARE(harness.errorBoxes[0].text, QString::fromStdString(session.Fault()->message));
        QCOMPARE(QApplication::focusWidget(), harness.Field(session.Fault()->field->control));
      } else {
        QCOMPARE(harness.errorBoxes.size(), size_t{0});
      }
      for (const QPoint pixel : {QPoint(250, 250), QPoint(250, 170), QPoint(120, 333)}) {
        PointAt(form.Image1, pixel);
        QTRY_VERIFY(form.ReadoutLabel()->isVisible());
        QCOMPARE(form.ReadoutLabel()->text(), QString::fromStdString(session.ReadoutAt(pixel.x(), pixel.y())));
      }
    }
  }

  void ctrlPAndThePictureMenuOpenThePlanView() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QVERIFY(!form.PlanView());
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    auto* plan = MenuAction(*menu, "PlaneFromAbove");
    QVERIFY(plan);
    QCOMPARE(plan->text(), QString("Plane from above"));
    QCOMPARE(plan->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    plan->trigger();
    QVERIFY(form.PlanView() && form.PlanView()->isVisible());
    QCOMPARE(form.PlanView()->windowTitle(), QString("Plane from above"));
    form.PlanView()->close();

    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(form.PlanView()->isVisible());
    QCOMPARE(harness.passes, 1);  // it draws nothing itself
  }

  void planMappingRoundTripsZoomsAboutThePointerAndPans() {
    TPlanMapping m;
    m.width = 400, m.height = 300;
    m.Fit(-100, 100, -50, 50);
    QCOMPARE(m.ViewX(0), 200.0);
    QCOMPARE(m.ViewY(0), 150.0);
    QVERIFY(m.ViewY(10) < m.ViewY(0));  // y grows upward
    QVERIFY(m.ViewX(-100) >= 0 && m.ViewX(100) <= 400);
    QCOMPARE(m.PlaneX(m.ViewX(37.5)), 37.5);
    QCOMPARE(m.PlaneY(m.ViewY(-12.25)), -12.25);
    const double x = m.PlaneX(300), y = m.PlaneY(60);
    m.ZoomAt(300, 60, 2.5);
    QVERIFY(std::fabs(m.PlaneX(300) - x) < 1e-9 && std::fabs(m.PlaneY(60) - y) < 1e-9);
    const double before = m.ViewX(5);
    m.PanBy(30, -20);
    QVERIFY(std::fabs(m.ViewX(5) - before - 30) < 1e-9);
  }

  void theTwoWindowsMarkEachOthersPointsAndAPickedLineLightsUp() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    TPlanView* plan = OpenPlanViewApart(form);
    QVERIFY(QTest::qWaitForWindowExposed(plan));
    const TPlanMapping& m = plan->Mapping();
    QVERIFY(m.ViewX(-100) > 0 && m.ViewX(100) < plan->width());  // framed around the lines

    // Retina to plane: the point the pixel shows.
    PointAt(form.Image1, QPoint(300, 200));
    QVERIFY(plan->Marker().has_value());
    const std::optional<TPlanePointF> expected = PlanePointAt(form.Readout()->State(), {300.5, 200.5});
    QCOMPARE(plan->Marker()->x, expected->x);
    QCOMPARE(plan->Marker()->y, expected->y);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form.Image1, &leave);
    QVERIFY(!plan->Marker().has_value());

    // Plane to retina: the dot of the point under the pointer.
    PointAt(plan, ViewPoint(m, 0, 100));
    QCOMPARE(form.Image1->Marker(), std::optional<QPoint>(QPoint(250, 166)));

    // A click near the line x = -100 picks it; its dots light up.
    QTest::mouseClick(plan, Qt::LeftButton, {}, ViewPoint(m, -100.4, 35));
    QCOMPARE(plan->Picked(), std::optional<TLineId>(TLineId{TFamilyId::YParallel, -10}));
    const std::vector<TDotCentre> dots = form.Readout()->LineDots(TFamilyId::YParallel, -10);
    QCOMPARE(form.Image1->Highlight().size(), dots.size());
    QCOMPARE(form.Image1->Highlight().front(), QPoint(dots.front().px, dots.front().py));
    // A click far from every line picks none.
    QTest::mouseClick(plan, Qt::LeftButton, {}, ViewPoint(m, -105, 35));
    QVERIFY(!plan->Picked().has_value());
    QVERIFY(form.Image1->Highlight().empty());
  }

  void thePlanViewFollowsEveryPass() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    TPlanView* plan = OpenPlanViewApart(form);
    QTest::mouseClick(plan, Qt::LeftButton, {}, ViewPoint(plan->Mapping(), 0, 0));
    QVERIFY(plan->Picked().has_value());
    harness.Field("Edit4")->setText("3");
    harness.Field("Edit10")->setText("2");
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.Readout()->Families()[0].LastLine(), int64_t{3});
    QCOMPARE(form.Readout()->Families()[2].LastLine(), int64_t{2});
    QVERIFY(!plan->Picked().has_value());  // the old pass's lines are gone
    QVERIFY(form.Image1->Highlight().empty());
    // A pass that fails reading its fields leaves nothing to explain.
    harness.Field("Edit7")->setText("abc");
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QVERIFY(!form.Readout());
  }

  void aSavedPictureNeverHoldsTheOverlays() {
    QTemporaryDir dir;
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const QByteArray plain = SavedBytes(harness, dir.filePath("plain.bmp"));
    QCOMPARE(plain.size(), 750054);
    const QImage shown = form.Image1->Picture();

    TPlanView* plan = OpenPlanViewApart(form);
    QVERIFY(QTest::qWaitForWindowExposed(plan));
    QTest::mouseClick(plan, Qt::LeftButton, {}, ViewPoint(plan->Mapping(), 0, 50));
    PointAt(plan, ViewPoint(plan->Mapping(), 20, 20));
    QVERIFY(!form.Image1->Highlight().empty());
    QVERIFY(form.Image1->Marker().has_value());
    PointAt(form.Image1, QPoint(260, 240));
    QVERIFY(form.ReadoutLabel()->isVisible());
    QVERIFY(form.Image1->grab().toImage() != form.Image1->Picture().convertToFormat(QImage::Format_ARGB32_Premultiplied));

    QCOMPARE(SavedBytes(harness, dir.filePath("overlaid.bmp")), plain);
    QCOMPARE(form.Image1->Picture(), shown);
  }

  void everyPicturePixelIsAnExactBlockAtWholeRatios() {
    QImage picture(500, 500, QImage::Format_RGB888);
    picture.fill(Qt::white);
    for (int y = 0; y < 500; y += 7) picture.setPixelColor(y % 500, y, Qt::black);
    picture.setPixelColor(3, 4, Qt::red);
    for (qreal ratio : {1.0, 2.0, 3.0}) {
      const QImage screen = ScreenImage(picture, ratio);
      const int k = static_cast<int>(ratio);
      QCOMPARE(screen.size(), QSize(500 * k, 500 * k));
      for (int y = 0; y < 500; y += 3)
        for (int x = 0; x < 500; x += 5)
          for (int dy = 0; dy < k; ++dy)
            for (int dx = 0; dx < k; ++dx) QCOMPARE(screen.pixel(x * k + dx, y * k + dy), picture.pixel(x, y));
    }
  }

  void linesKeepOneWidthAtFractionalRatios() {
    // Vertical one-pixel lines every 5 pixels: after scaling each must carry
    // the same amount of ink, where nearest-neighbour scaling gives widths
    // of 1 and 2 in turn.
    QImage picture(500, 500, QImage::Format_RGB888);
    picture.fill(Qt::white);
    for (int x = 10; x < 490; x += 5)
      for (int y = 0; y < 500; ++y) picture.setPixelColor(x, y, Qt::black);
    for (qreal ratio : {1.25, 1.5, 1.75}) {
      const QImage screen = ScreenImage(picture, ratio);
      QCOMPARE(screen.width(), static_cast<int>(std::lround(500 * ratio)));
      const int row = screen.height() / 2;
      double least = 1e9, most = 0;
      for (int x = 10; x < 485; x += 5) {
        double ink = 0;
        const int from = static_cast<int>(std::floor((x - 2) * ratio)), to = static_cast<int>(std::ceil((x + 3) * ratio));
        for (int sx = from; sx < to; ++sx) ink += 255 - qGray(screen.pixel(sx, row));
        least = std::min(least, ink), most = std::max(most, ink);
      }
      QVERIFY2(most - least <= 0.1 * most, qPrintable(QString("ratio %1: ink %2 to %3").arg(ratio).arg(least).arg(most)));
      QVERIFY(least > 0.8 * 255 * ratio);
    }
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(readout, pexolar::test::ReadoutTest);
#include "readout_test.moc"
