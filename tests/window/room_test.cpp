// A room around the eye in the window: files, pictures and lessons bring
// its faces, saving records them, the View panel's Room group chooses them,
// the plan view shows the walls where they stand, and the picture and its
// readout are those pexolar-render gives for the same file.

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/figure_dialog.h"
#include "app/figure_preview.h"
#include "app/gaze_turn_panel.h"
#include "app/plan_view.h"
#include "app/plan_walls.h"
#include "app/room_group.h"
#include "export/figures/figure_file.h"
#include "export/params/command_line_text.h"
#include "export/params/lessons.h"
#include "render/drawing_pass.h"
#include "render/room_geometry.h"
#include "tests/window/form_harness.h"
#include "tests/window/shell_run.h"
#include "tests/window/test_files.h"
#include "tests/window/window_test_registry.h"

Q_DECLARE_METATYPE(pexolar::TFaceLines)

namespace pexolar::test {

namespace {

// A small room: a floor 20 below the eye, a left wall 20 to its left, a
// ceiling 25 above and a front wall 60 ahead, each with lines of its own.
constexpr const char* kRoomFile =
    "elevation-deg = 30\n"
    "plane-distance = 20\n"
    "left-wall-distance = 20\n"
    "left-wall-move-y = 20\n"
    "left-wall-y-number = 2\n"
    "ceiling-distance = 25\n"
    "front-wall-distance = 60\n"
    "front-wall-x-interval = 20\n";

// The faces that file names.
TRoomWalls RoomFileWalls() {
  TRoomWalls walls;
  TFaceLines left;
  left.distance = 20;
  left.moveY = 20;
  left.yNumber = 2;
  walls.Of(TRoomFace::LeftWall) = left;
  TFaceLines ceiling;
  ceiling.distance = 25;
  walls.Of(TRoomFace::Ceiling) = ceiling;
  TFaceLines front;
  front.distance = 60;
  front.xInterval = 20;
  walls.Of(TRoomFace::FrontWall) = front;
  return walls;
}

// The picture the plain pass draws from the form's fields with these faces.
TCanvas PictureWith(const TFormHarness& harness, const TRoomWalls& walls) {
  const TDrawParams params = harness.form->ReadDrawParams();
  TPictureLayout layout;
  layout.walls = walls;
  TCanvas canvas;
  RunDrawingPass(canvas, [&] { return params; }, layout);
  return canvas;
}

std::string Quoted(const QString& name) { return ShellQuote(name.toStdString()); }

// pexolar-render's run of a parameter file or picture, with more options after.
TShellRun Render(const QString& params, const std::string& options) {
  return RunInShell(ShellQuote(PEXOLAR_RENDER_PATH) + " --params " + Quoted(params) + " " + options);
}

QString Accessible(QWidget* widget, QAccessible::Text text) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  return iface ? iface->text(text) : QString();
}

TRoomGroup& OpenRoomGroup(TForm1& form) {
  Trigger(form, "ViewTurn");
  return *form.TurnPanel()->Room();
}

// Every control of the form with its geometry, by name: the window as designed.
QStringList FormLayoutOf(const TForm1& form) {
  QStringList controls;
  for (const QWidget* control : form.findChildren<QWidget*>()) {
    if (control->objectName().isEmpty()) continue;
    const QRect r = control->geometry();
    controls << QString("%1 %2,%3 %4x%5 %6")
                    .arg(control->objectName())
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .arg(control->isVisible());
  }
  controls << QString("window %1x%2").arg(form.width()).arg(form.height());
  return controls;
}

}  // namespace

class RoomTest : public QObject {
  Q_OBJECT

 private slots:
  // Load parameters takes the faces of a file, or of a picture that
  // pexolar-render wrote from it, and draws them in one pass; saving the
  // picture then writes the bytes pexolar-render writes for the file, the
  // faces recorded in a PNG.
  void aLoadedRoomIsDrawnAndSavedAsPexolarRenderDoes_data() {
    QTest::addColumn<QString>("loaded");
    QTest::newRow("parameter file") << "room.txt";
    QTest::newRow("PNG picture") << "room.png";
    QTest::newRow("SVG picture") << "room.svg";
  }
  void aLoadedRoomIsDrawnAndSavedAsPexolarRenderDoes() {
    QFETCH(QString, loaded);
    QTemporaryDir dir;
    const QString params = dir.filePath("room.txt");
    QVERIFY(WriteText(params, kRoomFile));
    for (const char* written : {"room.png", "room.svg", "cli.bmp", "cli.png"})
      QCOMPARE(Render(params, "-o " + Quoted(dir.filePath(written))).exitCode, 0);

    TFormHarness harness;
    harness.paramsOpenAnswers = {dir.filePath(loaded)};
    harness.saveAnswers = {dir.filePath("window.bmp"), dir.filePath("window.png")};
    TForm1& form = harness.Create();
    harness.ResetCounts();
    Trigger(form, "LoadParameters");
    QVERIFY(harness.errorBoxes.empty());
    QCOMPARE(harness.passes, 1);
    QCOMPARE(harness.Field("Edit2")->text(), QString("20"));
    QVERIFY(form.Session().Layout().walls == RoomFileWalls());
    QCOMPARE(form.Room().scene, std::string(kOtherRoomScene));
    QVERIFY(form.Canvas().Rgb() == PictureWith(harness, RoomFileWalls()).Rgb());
    QVERIFY(form.Canvas().Rgb() != PictureWith(harness, {}).Rgb());
    QCOMPARE(form.Image1->Picture(), CanvasImage(form.Canvas()));

    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(harness.errorBoxes.empty());
    const QByteArray bmp = ReadBytes(dir.filePath("window.bmp"));
    QVERIFY(!bmp.isEmpty());
    QVERIFY(bmp == ReadBytes(dir.filePath("cli.bmp")));
    const QByteArray png = ReadBytes(dir.filePath("window.png"));
    QVERIFY(png.contains("left-wall-distance"));
    QVERIFY(png == ReadBytes(dir.filePath("cli.png")));
  }

  // Save parameters writes every number of each face that shows after the
  // fields; a file without faces, loaded after a room, clears it.
  void parameterFilesCarryTheRoomBothWays() {
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.txt"), plain = dir.filePath("plain.txt");
    QVERIFY(WriteText(plain, "elevation-deg = 20\n"));
    TFormHarness harness;
    harness.paramsSaveAnswers = {saved};
    TForm1& form = harness.Create();
    form.SetRoom(RoomOfWalls(RoomFileWalls()));
    Trigger(form, "SaveParameters");
    QVERIFY(harness.errorBoxes.empty());
    const QByteArray text = ReadBytes(saved);
    QVERIFY2(text.contains("slant2-move-x = 1000\nceiling-distance = 25\n"), text.constData());
    QVERIFY(text.contains("\nleft-wall-y-number = 2\n"));
    QVERIFY(text.contains("\nfront-wall-x-interval = 20\n"));
    QVERIFY(!text.contains("right-wall") && !text.contains("back-wall"));
    QCOMPARE(text.toStdString(), WriteParamFile(DefaultParamTexts(), {}, RoomFileWalls()));

    Trigger(form, "ViewTurn");
    for (const auto& [file, walls] : {std::pair{plain, TRoomWalls{}}, std::pair{saved, RoomFileWalls()}}) {
      harness.paramsOpenAnswers = {file};
      harness.ResetCounts();
      Trigger(form, "LoadParameters");
      QVERIFY(harness.errorBoxes.empty());
      QCOMPARE(harness.passes, 1);
      QVERIFY(form.Session().Layout().walls == walls);
      QVERIFY(form.TurnPanel()->Room()->Room() == form.Room());
      QVERIFY(form.Canvas().Rgb() == PictureWith(harness, walls).Rgb());
    }
  }

  // A lesson brings its whole file: texts, turn and room; what follows it
  // without a room takes the room away and draws the floor alone.
  void aLessonsRoomLastsUntilSomethingWithoutOneFollows_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("a lesson without a room") << "railway";
    QTest::newRow("End lesson") << "EndLesson";
    QTest::newRow("Reset to defaults") << "ResetToDefaults";
  }
  void aLessonsRoomLastsUntilSomethingWithoutOneFollows() {
    QFETCH(QString, then);
    TFormHarness harness;
    TForm1& form = harness.Create();
    TRoomGroup& group = OpenRoomGroup(form);
    harness.ResetCounts();
    form.LoadLesson("corridor");
    QCOMPARE(harness.passes, 1);
    const TRoomWalls corridor = LessonFile("corridor")->walls;
    QVERIFY(!corridor.IsEmpty());
    QVERIFY(form.Session().Layout().walls == corridor);
    QCOMPARE(group.Scene()->currentData().toString(), QString("corridor"));
    QVERIFY(group.Shows(TRoomFace::LeftWall)->isChecked());
    QVERIFY(!group.Shows(TRoomFace::FrontWall)->isChecked());
    QVERIFY(form.Canvas().Rgb() == PictureWith(harness, corridor).Rgb());

    harness.ResetCounts();
    if (then == "railway") form.LoadLesson("railway");
    else if (then == "EndLesson") form.Action("EndLesson")->trigger();
    else Trigger(form, then);
    QCOMPARE(harness.passes, 1);
    QVERIFY(form.Session().Layout().walls.IsEmpty());
    QVERIFY(form.Room() == TRoomChoice{});
    QCOMPARE(group.Scene()->currentIndex(), 0);
    QVERIFY(!group.Shows(TRoomFace::LeftWall)->isChecked());
    QVERIFY(form.Canvas().Rgb() == PictureWith(harness, {}).Rgb());
  }

  void aLessonsTurnComesWithIt() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.LoadLesson("turning-your-head");
    QCOMPARE(form.GazeTurn(), LessonFile("turning-your-head")->turn);
    QVERIFY(!form.GazeTurn().IsStraight());
    form.LoadLesson("corridor");
    QCOMPARE(form.GazeTurn(), TGazeTurn{});
  }

  // The Room group: a scene gives the faces a preset has, each face's box
  // shows or hides it, its distance moves it, and each change draws once.
  void theRoomGroupChangesTheFacesAndDrawsThem() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    TRoomGroup& group = OpenRoomGroup(form);
    QCOMPARE(group.Scene()->currentText(), QString("Floor alone"));
    QStringList scenes;
    for (int i = 1; i < group.Scene()->count(); ++i) scenes << group.Scene()->itemData(i).toString();
    QCOMPARE(scenes, (QStringList{"corridor", "street", "room", "five-point-grid", "six-point-grid"}));

    const auto changes = [&](const std::function<void()>& change, const TRoomWalls& expected) {
      harness.ResetCounts();
      change();
      QCOMPARE(harness.passes, 1);
      QVERIFY(form.Session().Layout().walls == expected);
      QVERIFY(form.Canvas().Rgb() == PictureWith(harness, expected).Rgb());
    };
    TRoomWalls walls = LessonFile("street")->walls;
    changes([&] { group.Scene()->setCurrentIndex(group.Scene()->findData("street")); }, walls);
    QVERIFY(walls.Of(TRoomFace::LeftWall) && walls.Of(TRoomFace::RightWall));
    walls.Of(TRoomFace::LeftWall).reset();
    changes([&] { group.Shows(TRoomFace::LeftWall)->click(); }, walls);
    QVERIFY(!group.Distance(TRoomFace::LeftWall)->isEnabled());
    walls.Of(TRoomFace::RightWall)->distance = 35;
    changes([&] { group.Distance(TRoomFace::RightWall)->setValue(35); }, walls);
    // A face the scene has not takes the faces' own numbers, at the distance shown.
    QVERIFY(!walls.Of(TRoomFace::BackWall));
    walls.Of(TRoomFace::BackWall) = TFaceLines{};
    changes([&] { group.Shows(TRoomFace::BackWall)->click(); }, walls);
    QCOMPARE(group.Distance(TRoomFace::BackWall)->value(), TFaceLines{}.distance);
    changes([&] { group.Scene()->setCurrentIndex(0); }, {});
    QVERIFY(harness.errorBoxes.empty());
  }

  // A loaded room, or faces shown over the floor alone, are offered as a
  // scene of their own until another is chosen.
  void aRoomOfNoPresetIsASceneOfItsOwnUntilAnotherIsChosen() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    TRoomGroup& group = OpenRoomGroup(form);
    form.SetRoom(RoomOfWalls(RoomFileWalls()));
    QCOMPARE(group.Scene()->currentText(), QString("Other room"));
    QCOMPARE(group.Distance(TRoomFace::FrontWall)->value(), 60);
    QVERIFY(group.Shows(TRoomFace::Ceiling)->isChecked());
    group.Scene()->setCurrentIndex(group.Scene()->findData("room"));
    QVERIFY(form.Session().Layout().walls == LessonFile("room")->walls);
    QCOMPARE(group.Scene()->findText("Other room"), -1);
    // A preset's own faces, from a file, are that preset.
    form.SetRoom(RoomOfWalls(LessonFile("corridor")->walls));
    QCOMPARE(group.Scene()->currentData().toString(), QString("corridor"));
    // A face shown over the floor alone is no longer the floor alone.
    group.Scene()->setCurrentIndex(0);
    group.Shows(TRoomFace::LeftWall)->click();
    QCOMPARE(group.Scene()->currentText(), QString("Other room"));
    QCOMPARE(form.Room().scene, std::string(kOtherRoomScene));
    TRoomWalls leftWall;
    leftWall.Of(TRoomFace::LeftWall) = TFaceLines{};
    QVERIFY(form.Session().Layout().walls == leftWall);
  }

  // Tab reaches every control of the group in order, each with a name a
  // screen reader says, and Space on a face's box shows the face.
  void theRoomGroupIsReachedByKeysAndNamed() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    TRoomGroup& group = OpenRoomGroup(form);
    QTRY_VERIFY_WITH_TIMEOUT(form.TurnPanel()->isActiveWindow(), 10000);
    QWidget* expected[] = {group.Scene(),
                           group.Shows(TRoomFace::Ceiling),
                           group.Distance(TRoomFace::Ceiling),
                           group.Shows(TRoomFace::LeftWall),
                           group.Distance(TRoomFace::LeftWall),
                           group.Shows(TRoomFace::RightWall),
                           group.Distance(TRoomFace::RightWall),
                           group.Shows(TRoomFace::FrontWall),
                           group.Distance(TRoomFace::FrontWall),
                           group.Shows(TRoomFace::BackWall),
                           group.Distance(TRoomFace::BackWall)};
    // The distances of faces that do not show take no focus: show them all first.
    for (TRoomFace face : kWallFaces) group.Shows(face)->setChecked(true);
    form.TurnPanel()->Roll()->setFocus(Qt::TabFocusReason);
    QSet<QString> names;
    for (QWidget* control : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), control);
      const QString name = Accessible(control, QAccessible::Name);
      QVERIFY2(!name.isEmpty() && !names.contains(name), qPrintable(control->objectName()));
      QVERIFY2(!Accessible(control, QAccessible::Description).isEmpty(), qPrintable(control->objectName()));
      names.insert(name);
    }
    QCOMPARE(Accessible(group.Distance(TRoomFace::LeftWall), QAccessible::Name), QString("Left wall distance"));

    group.Shows(TRoomFace::FrontWall)->setChecked(false);
    group.Shows(TRoomFace::FrontWall)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(group.Shows(TRoomFace::FrontWall), Qt::Key_Space);
    QVERIFY(form.Session().Layout().walls.Of(TRoomFace::FrontWall).has_value());

    // Every key of the panel, the turn's and the room's, is a key of one control.
    QSet<QChar> keys;
    QStringList texts;
    for (const QAbstractButton* button : form.TurnPanel()->findChildren<QAbstractButton*>()) texts << button->text();
    for (const QLabel* label : form.TurnPanel()->findChildren<QLabel*>())
      if (label->buddy()) texts << label->text();
    for (const QString& text : texts) {
      const qsizetype amp = text.indexOf('&');
      if (amp < 0 || amp + 1 >= text.size()) continue;
      const QChar key = text[amp + 1].toLower();
      QVERIFY2(!keys.contains(key), qPrintable(text));
      keys.insert(key);
    }
    QVERIFY(keys.size() >= 9);
  }

  // The plan view draws each wall's footprint in its face's colour at its
  // distance, names it, and turns the gaze by the yaw.
  void thePlanViewShowsTheWallsAndTheTurnedGaze() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    harness.Field("Edit1")->setText("30");
    TRoomWalls walls = RoomFileWalls();
    walls.Of(TRoomFace::BackWall) = TFaceLines{};
    walls.Of(TRoomFace::BackWall)->distance = 45;
    form.SetRoom(RoomOfWalls(walls));
    form.ShowPlanView();
    TPlanView& plan = *form.PlanView();
    const QImage image = plan.grab().toImage();
    const TPlanMapping& m = plan.Mapping();
    const std::vector<TWallFootprint> footprints = WallFootprints(walls);
    QCOMPARE(footprints.size(), size_t{3});  // the ceiling stands on no line of the floor
    struct TExpected {
      TRoomFace face;
      double x0, y0, x1, y1;  // the footprint's ends
      double x, y;            // a point on it off the labels, where no line of the floor's is the face's colour
      const char* label;
    };
    // The left wall's lines cover a = -100..100 (its second family's
    // half-length), the front wall's -200..200 (ten lines 20 apart). The
    // floor's lines, 10 apart within 100 of the foot, take the faces'
    // colours too (the x axis's the left wall's): the points keep off them.
    const TExpected expected[] = {
        {TRoomFace::LeftWall, -20, -100, -20, 100, -20, 35, "left wall (distance 20)"},
        {TRoomFace::FrontWall, -200, 60, 200, 60, -155, 60, "front wall (distance 60)"},
        {TRoomFace::BackWall, -100, -45, 100, -45, -55, -45, "back wall (distance 45)"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
      const TExpected& e = expected[i];
      const TWallFootprint& f = footprints[i];
      QCOMPARE(f.face, e.face);
      QCOMPARE(f.from.x, e.x0);
      QCOMPARE(f.from.y, e.y0);
      QCOMPARE(f.to.x, e.x1);
      QCOMPARE(f.to.y, e.y1);
      const QPoint at(static_cast<int>(std::floor(m.ViewX(e.x))), static_cast<int>(std::floor(m.ViewY(e.y))));
      const TColor c = NamesOf(e.face).colour;
      QVERIFY2(image.rect().contains(at), NamesOf(e.face).words);
      QVERIFY2(image.pixelColor(at) == QColor(c.r, c.g, c.b),
               qPrintable(QString("%1 at %2,%3: %4").arg(NamesOf(e.face).words).arg(at.x()).arg(at.y()).arg(image.pixelColor(at).name())));
      bool named = false;
      for (const TPlanLabel& label : plan.ShownLabels()) named |= label.text == e.label;
      QVERIFY2(named, e.label);
    }

    // Closer in around the eye, arrows at the edge point to the walls
    // beyond it, the left one to the left.
    for (int i = 0; i < 20; ++i) QTest::keyClick(&plan, Qt::Key_Plus);
    const std::vector<TEdgeArrow> arrows = EdgeArrows(plan.Mapping(), plan.Sights());
    const auto arrowTo = [&arrows](const QString& text) -> const TEdgeArrow* {
      for (const TEdgeArrow& arrow : arrows)
        if (arrow.text == text) return &arrow;
      return nullptr;
    };
    for (const char* wall : {"left wall", "front wall", "back wall"}) QVERIFY2(arrowTo(wall), wall);
    QVERIFY(arrowTo("left wall")->direction.x() < -0.9);
    QVERIFY(arrowTo("front wall")->direction.y() < -0.9);

    // Turned right by 90 degrees, the gaze meets the plane (50 below the
    // eye, at elevation 30) on the +x side.
    form.SetGazeTurn({90, 0});
    const std::vector<TPlanSight> sights = plan.Sights();
    QVERIFY(!sights.empty());
    QCOMPARE(sights[0].text, QString("gaze meets the plane"));
    QVERIFY2(std::fabs(sights[0].x - 50 / std::sqrt(3.0)) < 1e-9, qPrintable(QString::number(sights[0].x)));
    QVERIFY(std::fabs(sights[0].y) < 1e-9);
  }

  // Where a wall stands: on its side of the eye for a positive distance and
  // on the other for a negative one, over the stretch its lines cover;
  // nowhere when it draws no line.
  void aWallsFootprintIsWhereItsLinesStand_data() {
    QTest::addColumn<int>("face");
    QTest::addColumn<TFaceLines>("lines");
    QTest::addColumn<bool>("stands");
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    const TFaceLines defaults;
    TFaceLines behindTheEye = defaults;
    behindTheEye.distance = -30;
    TFaceLines onlyLevel = defaults;  // the second family alone: its lines' half-length
    onlyLevel.xNumber = 0;
    onlyLevel.moveX = 70;
    TFaceLines onlyUpright = defaults;  // the first alone: its outermost lines
    onlyUpright.yNumber = -1;
    onlyUpright.xInterval = -15;
    onlyUpright.xNumber = 3;
    TFaceLines none = defaults;
    none.xNumber = 0;
    none.yNumber = 0;
    TFaceLines noSamples = defaults;  // lines of no length
    noSamples.moveY = -1;
    noSamples.moveX = -1;
    QTest::newRow("left wall") << int(TRoomFace::LeftWall) << defaults << true << -50.0 << -100.0 << -50.0 << 100.0;
    QTest::newRow("right wall behind the eye") << int(TRoomFace::RightWall) << behindTheEye << true << -30.0 << -100.0
                                               << -30.0 << 100.0;
    QTest::newRow("front wall, level lines") << int(TRoomFace::FrontWall) << onlyLevel << true << -70.0 << 50.0 << 70.0
                                             << 50.0;
    QTest::newRow("back wall, upright lines") << int(TRoomFace::BackWall) << onlyUpright << true << -45.0 << -50.0
                                              << 45.0 << -50.0;
    QTest::newRow("a wall of no lines") << int(TRoomFace::LeftWall) << none << false << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("a wall of lines of no length") << int(TRoomFace::RightWall) << noSamples << false << 0.0 << 0.0
                                                  << 0.0 << 0.0;
    QTest::newRow("the ceiling") << int(TRoomFace::Ceiling) << defaults << false << 0.0 << 0.0 << 0.0 << 0.0;
  }
  void aWallsFootprintIsWhereItsLinesStand() {
    QFETCH(int, face);
    QFETCH(TFaceLines, lines);
    QFETCH(bool, stands);
    TRoomWalls walls;
    walls.Of(static_cast<TRoomFace>(face)) = lines;
    const std::vector<TWallFootprint> footprints = WallFootprints(walls);
    QCOMPARE(footprints.size(), size_t{stands});
    if (!stands) return;
    const TWallFootprint& f = footprints[0];
    QCOMPARE(int(f.face), face);
    QCOMPARE(f.distance, lines.distance);
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(double, x1);
    QFETCH(double, y1);
    QCOMPARE(f.from.x, x0);
    QCOMPARE(f.from.y, y0);
    QCOMPARE(f.to.x, x1);
    QCOMPARE(f.to.y, y1);
  }

  // The readout over a wall's dot says what pexolar-render --at says.
  void theReadoutOverAWallsDotIsTheCommandLines() {
    QTemporaryDir dir;
    const QString params = dir.filePath("room.txt");
    QVERIFY(WriteText(params, kRoomFile));
    TFormHarness harness;
    harness.paramsOpenAnswers = {params};
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    Trigger(form, "LoadParameters");
    // A pixel that only the room's faces draw.
    const TCanvas floor = PictureWith(harness, {});
    std::optional<QPoint> wallDot;
    for (int y = 0; y < PictureSize && !wallDot; ++y)
      for (int x = 0; x < PictureSize && !wallDot; ++x)
        if (form.Canvas().Pixel(x, y) == clBlack && floor.Pixel(x, y) == clWhite) wallDot = QPoint(x, y);
    QVERIFY(wallDot);
    form.ShowPlanView();
    QTest::mouseMove(form.Image1, *wallDot);
    QLabel* label = form.ReadoutLabel();
    QTRY_VERIFY_WITH_TIMEOUT(label->isVisible(), 10000);
    const TShellRun render = Render(params, QString("-o %1 --at %2,%3")
                                                .arg(QString::fromStdString(Quoted(dir.filePath("at.bmp"))))
                                                .arg(wallDot->x())
                                                .arg(wallDot->y())
                                                .toStdString());
    QCOMPARE(render.exitCode, 0);
    QCOMPARE(label->text(), QString::fromUtf8(render.out).trimmed());
    QVERIFY2(label->text().contains("wall") || label->text().contains("ceiling"), qPrintable(label->text()));
    // The plan view marks the face's point the readout names, seen from above.
    const std::optional<TWallSample> wall = form.Session().Geometry()->Room()->FirstWallDotAt(wallDot->x(), wallDot->y());
    QVERIFY(wall);
    const TFrameVector point = FacePoint(wall->face, RoomFileWalls().Of(wall->face)->distance, wall->a, wall->b);
    QVERIFY(form.PlanView()->Marker());
    QCOMPARE(form.PlanView()->Marker()->x, static_cast<double>(point.x));
    QCOMPARE(form.PlanView()->Marker()->y, static_cast<double>(point.y));
    // The picture's description, the session's, names the faces.
    QVERIFY(form.Image1->accessibleDescription().startsWith(QString::fromStdString(form.Session().Description())));
    QVERIFY(form.Image1->accessibleDescription().contains(
        "Beside the floor: the ceiling at 25, 21 and 21 lines; the left wall at 20, 21 and 5 lines; the front wall at 60"));
  }

  // A figure and a sweep of a room are pexolar-render's of the same file,
  // faces and all, as dots and as lines.
  void aRoomsFigureAndSweepAreDrawnAsPexolarRenderDrawsThem_data() {
    QTest::addColumn<bool>("figure");
    QTest::addColumn<bool>("lines");
    QTest::newRow("figure of dots") << true << false;
    QTest::newRow("figure of lines") << true << true;
    QTest::newRow("sweep of dots") << false << false;
    QTest::newRow("sweep of lines") << false << true;
  }
  void aRoomsFigureAndSweepAreDrawnAsPexolarRenderDrawsThem() {
    QFETCH(bool, figure);
    QFETCH(bool, lines);
    QTemporaryDir dir;
    const QString params = dir.filePath("room.txt");
    QVERIFY(WriteText(params, kRoomFile));
    TFormHarness harness;
    harness.paramsOpenAnswers = {params};
    TForm1& form = harness.Create();
    Trigger(form, "LoadParameters");
    std::string options = lines ? "--style lines" : "";
    if (figure) {
      TFigureChoice choice{TImageFormat::Png, {}, dir.filePath("window.png")};
      std::string why;
      QVERIFY(ApplyFigureArg(choice.options, {"--size", "300"}, why));
      if (lines) QVERIFY(ApplyFigureArg(choice.options, {"--style", "lines"}, why));
      harness.figureAnswers = {choice};
      Trigger(form, "SaveFigure");
      QVERIFY(harness.figureRequests.at(0).options.walls == RoomFileWalls());
      options += " --size 300";
    } else {
      TSweepChoice sweep;
      sweep.param = "elevation-deg";
      sweep.from = "0";
      sweep.to = "60";
      sweep.step = "30";
      sweep.fileName = dir.filePath("window.gif");
      sweep.lines = lines;
      harness.sweepAnswers = {sweep};
      Trigger(form, "ExportSweep");
      options += " --sweep elevation-deg=0:60:30";
    }
    QVERIFY2(harness.errorBoxes.empty(), harness.errorBoxes.empty() ? "" : qPrintable(harness.errorBoxes[0].text));
    const QString written = dir.filePath(figure ? "window.png" : "window.gif");
    const QString expected = dir.filePath(figure ? "cli.png" : "cli.gif");
    QCOMPARE(Render(params, options + " -o " + Quoted(expected)).exitCode, 0);
    QVERIFY(!ReadBytes(written).isEmpty());
    QVERIFY(ReadBytes(written) == ReadBytes(expected));
  }

  // The figure dialog carries the window's room through to its choice and
  // draws it in its preview.
  void theFigureDialogsPreviewShowsTheRoom() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    TFigureChoice initial;
    std::string why;
    QVERIFY(ApplyFigureArg(initial.options, {"--style", "lines"}, why));
    initial.options.walls = RoomFileWalls();
    const std::unique_ptr<QDialog> dialog = MakeFigureDialog(&form, initial, DefaultParamTexts());
    QVERIFY(FigureDialogChoice(*dialog).options.walls == RoomFileWalls());
    auto* preview = dialog->findChild<QLabel*>("FigurePreview");
    QVERIFY(preview);
    QTRY_VERIFY_WITH_TIMEOUT(!preview->property("drawing").toBool() && !preview->pixmap().isNull(), 120000);
    const auto drawn = [](const TFigureOptions& options) {
      const TCanvas canvas = FigureCanvas(ConvertParamTexts(DefaultParamTexts()), PreviewOptions(options),
                                          TPictureInfo{DefaultParamTexts()}, true);
      return QImage(canvas.Rgb().data(), canvas.Width(), canvas.Height(), canvas.Width() * 3, QImage::Format_RGB888).copy();
    };
    const QImage shown = preview->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
    QCOMPARE(shown, drawn(initial.options));
    TFigureOptions floorAlone = initial.options;
    floorAlone.walls = {};
    QVERIFY(shown != drawn(floorAlone));
  }

  // A conditions table beside a room is refused before anything is
  // written, as pexolar-render --conditions beside a face's option is.
  void aConditionsTableIsRefusedBesideARoom() {
    QTemporaryDir dir;
    QVERIFY(WriteText(dir.filePath("t.csv"), "elevation-deg\n30\n45\n"));
    TFormHarness harness;
    TSweepChoice table;
    table.param = "elevation-deg";
    table.byTable = true;
    table.table = dir.filePath("t.csv");
    table.frameNames = dir.filePath("s-{row}.png");
    table.manifest = dir.filePath("m.csv");
    harness.sweepAnswers = {table};
    TForm1& form = harness.Create();
    form.SetRoom(RoomOfWalls(RoomFileWalls()));
    harness.ResetCounts();
    form.Action("ExportSweep")->trigger();
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QCOMPARE(harness.errorBoxes[0].text,
             QString("A table's manifest holds the floor's geometry only; choose the floor alone (View…, Room) to draw it."));
    QCOMPARE(harness.passes, 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.csv"});
    QVERIFY(form.Session().Layout().walls == RoomFileWalls());
  }

  // The copied command line names the faces, and draws what the window shows.
  void theCopiedCommandLineDrawsTheRoom() {
    QTemporaryDir dir;
    TFormHarness harness;
    harness.saveAnswers = {dir.filePath("window.bmp")};
    TForm1& form = harness.Create();
    form.SetRoom(RoomOfWalls(RoomFileWalls()));
    Trigger(form, "CopyCommandLine");
    const QString line = QGuiApplication::clipboard()->text();
    QVERIFY2(line.contains("--left-wall-distance=20") && line.contains("--front-wall-x-interval=20"), qPrintable(line));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QString command = line;
    command.replace("-o pexolar.png", "-o " + QString::fromStdString(Quoted(dir.filePath("cli.bmp"))));
    QCOMPARE(RunInShell(command.toStdString()).exitCode, 0);
    QVERIFY(!ReadBytes(dir.filePath("window.bmp")).isEmpty());
    QVERIFY(ReadBytes(dir.filePath("window.bmp")) == ReadBytes(dir.filePath("cli.bmp")));
  }

  // Without a room the window is as designed; with one it still is: the
  // Room group is the View panel's, a window of its own.
  void theSpecifiedLayoutStaysAsItIs() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const QStringList before = FormLayoutOf(form);
    const QString description = form.Image1->accessibleDescription();
    TRoomGroup& group = OpenRoomGroup(form);
    group.Scene()->setCurrentIndex(group.Scene()->findData("corridor"));
    QCOMPARE(FormLayoutOf(form), before);
    QVERIFY(!form.isAncestorOf(&group));
    group.Scene()->setCurrentIndex(0);
    QCOMPARE(form.Image1->accessibleDescription(), description);
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(room, pexolar::test::RoomTest);
#include "room_test.moc"
