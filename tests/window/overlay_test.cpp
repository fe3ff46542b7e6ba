// The geometry over the picture: off at start, each part switched from the
// "Show" submenu or its shortcut, following every pass and the scroll bar,
// and never in what is saved or copied.

#include <QClipboard>
#include <QPushButton>
#include <QScrollBar>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <future>

#include "app/picture_menu.h"
#include "export/formats/bmp_file.h"
#include "export/params/lessons.h"
#include "render/drawing_pass.h"
#include "render/ghost.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {


// Builds a fresh picture menu for each call, so the check mark it reads is the form's state at
// that moment. It returns false when the action is missing or not checkable, as well as when it is
// unchecked.
bool Checked(TForm1& form, const char* action) {
  const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
  const auto* found = MenuAction(*menu, action);
  return found && found->isCheckable() && found->isChecked();
}

// Counts the overlay's strokes in the given colour by adding each equality as 0 or 1. A null
// overlay, which the form has when every part is off, counts as zero.
size_t StrokesOf(const TPictureOverlay* overlay, TColor colour) {
  if (!overlay) return 0;
  size_t n = 0;
  for (const TOverlayStroke& s : overlay->strokes) n += s.colour == colour;
  return n;
}

}  // namespace

class OverlayTest : public QObject {
  Q_OBJECT

 private slots:
  // Switches each part on in turn and checks that only its own items appear. It then switches all
  // four off again and expects the overlay to be gone.
  void eachSwitchOfTheShowMenuShowsItsPartAndOnlyThat() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(!form.Image1->Overlay());  // off by default
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    auto* show = menu->findChild<QMenu*>("ShowMenu");
    QVERIFY(show);
    QStringList texts;
    for (const QAction* action : show->actions()) texts << action->text();
    // The submenu's order is part of what is checked, so adding or moving an entry means changing
    // this list.
    QCOMPARE(texts, (QStringList{"Horizon", "Vanishing points", "Whole lines", "Labels", "", "Reach the vanishing points"}));

    Trigger(form, "ShowHorizon");
    QVERIFY(Checked(form, "ShowHorizon"));
    // With only the horizon on there is one stroke in its colour and no marks. The marks come only
    // with the vanishing points.
    QCOMPARE(StrokesOf(form.Image1->Overlay(), kHorizonColour), size_t{1});
    QVERIFY(form.Image1->Overlay()->marks.empty());
    Trigger(form, "ShowVanishingPoints");
    // Both families of the default picture meet on the 90-degree circle, both ways.
    QCOMPARE(form.Image1->Overlay()->marks.size(), size_t{4});
    Trigger(form, "ShowWholeLines");
    // Whole lines add strokes in each family's colour, the same count for both families of the
    // default picture.
    QCOMPARE(StrokesOf(form.Image1->Overlay(), FamilyColour(TFamilyId::YParallel)), size_t{21});
    QCOMPARE(StrokesOf(form.Image1->Overlay(), FamilyColour(TFamilyId::XParallel)), size_t{21});
    // No labels are made until their own switch is on.
    QVERIFY(form.Image1->Overlay()->labels.empty());
    Trigger(form, "ShowLabels");
    QStringList labels;
    for (const TOverlayLabel& l : form.Image1->Overlay()->labels) labels << QString::fromStdString(l.text);
    QVERIFY2(labels.contains("horizon"), qPrintable(labels.join("|")));
    QVERIFY(labels.contains("lines parallel to the y axis meet here"));
    QVERIFY(labels.contains("where they come from"));
    // Triggering each switch a second time turns it off. With all four off the overlay is null
    // rather than empty.
    for (const char* name : {"ShowHorizon", "ShowVanishingPoints", "ShowWholeLines", "ShowLabels"}) Trigger(form, name);
    QVERIFY(!form.Image1->Overlay());
    // Toggling draws nothing, so the single pass counted here is the one made when the form was
    // created.
    QCOMPARE(harness.passes, 1);  // switching draws nothing again
  }

  // Each Ctrl+Shift letter sets exactly its part's bit in OverlayParts, and a second press clears
  // it again. So the keys toggle and touch none of the other parts.
  void theShortcutsSwitchTheSameParts() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    // The form has to be shown and active for the key clicks to reach its shortcuts.
    QVERIFY(harness.ShowAndActivate());
    const std::pair<Qt::Key, unsigned> keys[] = {{Qt::Key_H, OverlayHorizon},
                                                 {Qt::Key_V, OverlayVanishingPoints},
                                                 {Qt::Key_W, OverlayLines},
                                                 {Qt::Key_T, OverlayLabels}};
    for (const auto& [key, part] : keys) {
      QTest::keyClick(&form, key, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(form.OverlayParts(), part);
      QTest::keyClick(&form, key, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(form.OverlayParts(), unsigned{OverlayNone});
    }
  }

  // Moving the scroll bar to 30 runs a second pass. The horizon stroke shown afterwards must match
  // one computed directly for elevation 30, so the overlay is rebuilt from the new pass and not
  // kept from the first.
  void theOverlayFollowsTheScrollBarAndEveryPass() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    Trigger(form, "ShowHorizon");
    form.ScrollBar1->setValue(30);
    QCOMPARE(harness.passes, 2);
    TDrawParams at30 = DefaultDrawParams();
    at30.ElevationDeg = 30;
    const TPictureCurve expected = TPlaneGeometry(at30).Horizon();
    QVERIFY(form.Image1->Overlay());
    const TPictureCurve& shown = form.Image1->Overlay()->strokes.front().curve;
    // Instead of every point, the test compares the number of pieces, the first piece's point
    // count and the y of one sample point.
    QCOMPARE(shown.size(), expected.size());
    QCOMPARE(shown.front().size(), expected.front().size());
    QCOMPARE(shown.front()[7].y, expected.front()[7].y);
    // A pass that reads no parameters leaves nothing to draw over.
    harness.Field("Edit2")->setText("abc");
    // With "abc" in Edit2 the pass reads no parameters. The overlay is then cleared, even though
    // the horizon switch was not touched.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(!form.Image1->Overlay());
  }

  // Runs the test once after a normal picture and once after a pass that failed to read its
  // parameters. This checks the late switch from both starting states.
  void aPartSwitchedOnDuringAPassIsDrawnWhenThePassEnds_data() {
    QTest::addColumn<bool>("failBefore");
    QTest::newRow("after a picture") << false;
    QTest::newRow("after a pass that read no parameters") << true;
  }
  void aPartSwitchedOnDuringAPassIsDrawnWhenThePassEnds() {
    QFETCH(bool, failBefore);
    TFormHarness harness;
    // With a zero progress delay, the test expects exactly one progress dialog for the held pass.
    harness.progressDelay = std::chrono::milliseconds(0);
    TForm1& form = harness.Create();
    const QString good = harness.Field("Edit2")->text();
    // The failing pass leaves no readout. The good text is then put back so the following pass can
    // draw.
    if (failBefore) {
      harness.Field("Edit2")->setText("abc");
      QTest::mouseClick(form.Button1, Qt::LeftButton);
      QVERIFY(!form.Readout());
      harness.Field("Edit2")->setText(good);
    }
    // Counts are reset so that the one progress dialog checked below belongs to the held pass
    // alone.
    harness.ResetCounts();
    // The pass draws only once the box is ticked in its progress dialog.
    std::promise<void> ticked;
    // The pass blocks on the shared future, for at most 30 seconds, so it is still running when
    // the dialog hook switches the horizon on. The hook then fulfils the promise, and the real
    // fast pass draws.
    harness.pass = [held = ticked.get_future().share()](TCanvas& canvas, const TReadDrawParams& read,
                                                         TPassControl* control) {
      held.wait_for(std::chrono::seconds(30));
      RunFastDrawingPass(canvas, read, control);
    };
    harness.inProgressDialog = [&](TPassControl&) {
      Trigger(form, "ShowHorizon");
      ticked.set_value();
    };
    // The checks below expect the held pass to have ended, and the overlay to be built for
    // elevation 30, by the time setValue returns.
    form.ScrollBar1->setValue(30);
    QCOMPARE(harness.progressDialogs.size(), size_t{1});
    // The horizon switched on mid-pass is kept, and it is drawn for that pass's own elevation of
    // 30.
    QCOMPARE(form.OverlayParts(), unsigned{OverlayHorizon});
    TDrawParams at30 = DefaultDrawParams();
    at30.ElevationDeg = 30;
    QCOMPARE(StrokesOf(form.Image1->Overlay(), kHorizonColour), size_t{1});
    const TPictureCurve expected = TPlaneGeometry(at30).Horizon();
    const TPictureCurve& shown = form.Image1->Overlay()->strokes.front().curve;
    QCOMPARE(shown.front().size(), expected.front().size());
    QCOMPARE(shown.front()[7].y, expected.front()[7].y);
  }

  // A lesson fills every parameter field in kDrawParamFields order, draws once, switches on the
  // horizon, vanishing points and labels, and shows a caption. Reset to defaults then restores the
  // default texts and a picture identical to a plain default pass.
  void aLessonFillsTheFieldsDrawsShowsItsPointAndSaysWhatToLookAt() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    Trigger(form, "Lesson-tiled-floor");
    // One pass comes from creation and one from the lesson.
    QCOMPARE(harness.passes, 2);
    const TParamTexts texts = *LessonTexts("tiled-floor");
    for (size_t i = 0; i < texts.size(); ++i)
      QCOMPARE(harness.Field(kDrawParamFields[i].control)->text(), QString::fromStdString(texts[i]));
    QCOMPARE(form.OverlayParts(), unsigned{OverlayHorizon | OverlayVanishingPoints | OverlayLabels});
    QVERIFY(form.Image1->Overlay() && form.Image1->Overlay()->marks.size() == 4);
    QVERIFY(form.LessonCaption());
    QVERIFY(form.LessonCaption()->text().startsWith("A tiled floor seen 30 degrees up."));
    // Reset to defaults brings back the 18 default texts and draws them.
    Trigger(form, "ResetToDefaults");
    // Reset draws a third pass.
    QCOMPARE(harness.passes, 3);
    const TParamTexts defaults = DefaultParamTexts();
    for (size_t i = 0; i < defaults.size(); ++i)
      QCOMPARE(harness.Field(kDrawParamFields[i].control)->text(), QString::fromStdString(defaults[i]));
    TCanvas plain;
    RunDrawingPass(plain, [] { return DefaultDrawParams(); });
    // The canvas matches a pass run without the form, so the overlay parts the lesson left on add
    // nothing to the canvas itself.
    QCOMPARE(form.Canvas().Rgb(), plain.Rgb());
  }

  // Keeping a ghost leaves the canvas unchanged but lays the previous picture under later passes
  // in the screen image. Unchecking it drops the ghost, and the screen shows the plain canvas
  // again.
  void aGhostKeepsThePictureLightUnderTheFollowingPassesOnTheScreenOnly() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    // This default picture is the one the form drew on creation, and it becomes the ghost.
    TCanvas before;
    RunDrawingPass(before, [] { return DefaultDrawParams(); });
    Trigger(form, "KeepAsGhost");
    QVERIFY(Checked(form, "KeepAsGhost"));
    form.ScrollBar1->setValue(30);
    TDrawParams at30 = DefaultDrawParams();
    at30.ElevationDeg = 30;
    TCanvas now;
    RunDrawingPass(now, [&] { return at30; });
    QCOMPARE(form.Canvas().Rgb(), now.Rgb());  // the picture itself holds no ghost
    TCanvas expected = now;
    LayGhostUnder(expected, before);
    // This guards the test: if laying the ghost changed nothing, the screen comparison below would
    // prove nothing.
    QVERIFY(!(expected.Rgb() == now.Rgb()));
    // Both images are converted to RGB32 so that the comparison is of pixels, not of image
    // formats.
    QCOMPARE(form.Image1->Picture().convertToFormat(QImage::Format_RGB32),
             CanvasImage(expected).convertToFormat(QImage::Format_RGB32));
    Trigger(form, "KeepAsGhost");
    QVERIFY(!form.HasGhost());
    QCOMPARE(form.Image1->Picture().convertToFormat(QImage::Format_RGB32),
             CanvasImage(now).convertToFormat(QImage::Format_RGB32));
  }

  // With every overlay part on, the saved BMP must be the plain picture byte for byte, and the
  // clipboard image must match it pixel for pixel.
  void savingAndCopyingKeepThePictureWithoutTheOverlay() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    for (const char* name : {"ShowHorizon", "ShowVanishingPoints", "ShowWholeLines", "ShowLabels"}) Trigger(form, name);
    QVERIFY(form.Image1->Overlay());
    TCanvas plain;
    RunDrawingPass(plain, [] { return DefaultDrawParams(); });
    QCOMPARE(form.Canvas().Rgb(), plain.Rgb());
    QTemporaryDir dir;
    const QString name = dir.filePath("with-overlay.bmp");
    // saveAnswers supplies the file name given when Button2 asks where to save.
    harness.saveAnswers = {name};
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expected file is EncodeBmp of a plain pass, so any overlay pixel in the saved file makes
    // the bytes differ.
    const std::vector<uint8_t> expected = EncodeBmp(plain);
    QCOMPARE(file.readAll(), QByteArray(reinterpret_cast<const char*>(expected.data()), static_cast<qsizetype>(expected.size())));
    Trigger(form, "CopyPicture");
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             CanvasImage(plain).convertToFormat(QImage::Format_RGB32));
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(overlay, pexolar::test::OverlayTest);
#include "overlay_test.moc"
