// The "Projection" submenu: the picture drawn again in the projection
// chosen, one choice checked at a time, and the readout, the plan view's
// marker and the copied command line following it.

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "app/picture_menu.h"
#include "app/render_program.h"
#include "export/params/command_line_text.h"
#include "render/drawing_pass.h"
#include "render/readout_text.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// The object names of the submenu's items that are checked.
QStringList CheckedProjections(TForm1& form) {
  // A fresh menu is built on each call, so the checked marks show the form's state at this moment.
  const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
  const auto* projections = menu->findChild<QMenu*>("ProjectionMenu");
  QStringList checked;
  // A list naming no projection makes a missing submenu fail the comparison instead of
  // dereferencing null.
  if (!projections) return {"no submenu"};
  for (const QAction* action : projections->actions())
    if (action->isChecked()) checked << action->objectName();
  return checked;
}


// The picture the plain pass draws from the form's fields in a layout.
TCanvas PlainPicture(TForm1& form, const TPictureLayout& layout) {
  TCanvas canvas;
  const TDrawParams params = form.ReadDrawParams();
  // The fields are read once, and the lambda hands back that copy each time the pass asks.
  RunDrawingPass(canvas, [&] { return params; }, layout);
  return canvas;
}

}  // namespace

class ProjectionTest : public QObject {
  Q_OBJECT

 private slots:
  void theSubmenuOffersEveryProjectionWithTheEquidistantOneChecked() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    const auto* projections = menu->findChild<QMenu*>("ProjectionMenu");
    QVERIFY(projections);
    QStringList texts;
    for (const QAction* action : projections->actions()) {
      texts << action->text();
      QVERIFY(action->isCheckable());
      QVERIFY(action->shortcut().isEmpty());
      QVERIFY(!action->toolTip().isEmpty());
    }
    QCOMPARE(texts, (QStringList{"Equidistant", "Gnomonic", "Stereographic", "Equal-area", "Orthographic"}));
    // Each item's object name is "Projection-" plus the projection's name, for example
    // "Projection-gnomonic".
    QCOMPARE(CheckedProjections(form), QStringList{"Projection-equidistant"});
    QCOMPARE(form.Projection(), TProjection::Equidistant);
  }

  void choosingAProjectionDrawsThePictureAgainInIt() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    harness.Field("Edit1")->setText("30");
    harness.ResetCounts();
    // The loop ends on Equidistant, so the check after it compares against the default layout.
    for (const TProjection p : {TProjection::Gnomonic, TProjection::Stereographic, TProjection::EqualArea,
                                TProjection::Orthographic, TProjection::Equidistant}) {
      const QString name = "Projection-" + QString::fromUtf8(ProjectionName(p).data());
      Trigger(form, name);
      QCOMPARE(form.Projection(), p);
      QCOMPARE(CheckedProjections(form), QStringList{name});
      // The window's canvas must match a plain pass drawn in the same projection, so choosing a
      // projection redraws in it.
      QVERIFY(form.Canvas().Rgb() == PlainPicture(form, {500, p}).Rgb());
      QCOMPARE(form.Image1->Picture(), CanvasImage(form.Canvas()));
      QVERIFY(form.Readout());
      QCOMPARE(form.Readout()->Layout().projection, p);
    }
    // Filling Edit1 came before the reset and drew nothing, so 5 counts exactly one pass per
    // choice.
    QCOMPARE(harness.passes, 5);
    QVERIFY(harness.errorBoxes.empty());
    // Back in the equidistant projection the picture is the program's own.
    QVERIFY(form.Canvas().Rgb() == PlainPicture(form, {}).Rgb());
  }

  void theReadoutAndTheCopiedCommandLineFollowTheProjection() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    harness.Field("Edit1")->setText("30");
    Trigger(form, "Projection-gnomonic");
    // 76 pixels above the centre the gnomonic picture shows 45 degrees.
    QTest::mouseMove(form.Image1, QPoint(249, 250 - 76 - 1));
    QLabel* label = form.ReadoutLabel();
    QTRY_VERIFY(label->isVisible());
    const TPlaneGeometry geometry(form.ReadDrawParams(), {500, TProjection::Gnomonic});
    // The pixel (249, 173) is 250 - 76 - 1 rows down, the one pointed at above. Its shade is read
    // from the canvas so the expected text uses the same shade.
    const TPixelShade shade = form.Canvas().Pixel(249, 173) == clBlack ? TPixelShade::Black : TPixelShade::White;
    QCOMPARE(label->text(), QString::fromStdString(ReadoutText(form.Readout(), 249, 173, shade, &geometry)));
    QVERIFY2(label->text().contains("45.2° from the gaze"), qPrintable(label->text()));

    Trigger(form, "CopyCommandLine");
    const QString program = QString::fromStdString(ShellQuote(RenderProgramForThisRun().toStdString()));
    // Only the settings that differ from the defaults appear: elevation 30 and the gnomonic
    // projection, followed by the output file.
    QCOMPARE(QGuiApplication::clipboard()->text(), program + " --elevation-deg=30 --projection=gnomonic -o pexolar.png");
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(projection, pexolar::test::ProjectionTest);
#include "projection_test.moc"
