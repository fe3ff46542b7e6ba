// The lessons as the window's state: a lesson sets every field, the scroll
// bar's thumb and its overlays, shows its caption, question and answer in a
// strip of the window under the picture, says when the parameters have
// changed since, and steps to the next and previous one; "Reach the
// vanishing points" lengthens the lines and puts them back.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/form_layout.h"
#include "app/lesson_panel.h"
#include "app/picture_menu.h"
#include "export/params/lessons.h"
#include "render/picture_overlay.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {


void ExpectFields(const TFormHarness& harness, const TParamTexts& texts) {
  for (size_t i = 0; i < texts.size(); ++i)
    QCOMPARE(harness.Field(kDrawParamFields[i].control)->text(), QString::fromStdString(texts[i]));
}

QLabel* PanelLine(const TForm1& form, const char* name) {
  return form.LessonPanel() ? form.LessonPanel()->findChild<QLabel*>(name) : nullptr;
}

}  // namespace

class LessonsTest : public QObject {
  Q_OBJECT

 private slots:
  void aLessonSetsEveryFieldTheThumbAndItsOverlaysAndDrawsOnce_data() {
    QTest::addColumn<QString>("lesson");
    for (const TLesson& lesson : Lessons()) QTest::newRow(lesson.name.c_str()) << QString::fromStdString(lesson.name);
  }
  void aLessonSetsEveryFieldTheThumbAndItsOverlaysAndDrawsOnce() {
    QFETCH(QString, lesson);
    TFormHarness harness;
    TForm1& form = harness.Create();
    Trigger(form, "ShowWholeLines");  // on before: stays on
    const int passesBefore = harness.passes;
    Trigger(form, ("Lesson-" + lesson.toStdString()).c_str());
    QCOMPARE(harness.passes, passesBefore + 1);  // the thumb's move draws nothing of its own
    const TParamTexts texts = *LessonTexts(lesson.toStdString());
    ExpectFields(harness, texts);
    QCOMPARE(form.ScrollBar1->value(), std::stoi(texts[0]));
    QCOMPARE(form.OverlayParts(), LessonNamed(lesson.toStdString())->overlay | OverlayLines);
    QCOMPARE(form.Session().Texts(), texts);
  }

  void theScrollBarStepsFromTheLessonsElevation() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    Trigger(form, "Lesson-tiled-floor");
    form.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the right arrow
    QCOMPARE(form.Edit1->text(), QString("45"));
    Trigger(form, "Lesson-railway");
    QCOMPARE(form.ScrollBar1->value(), 80);
    form.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(form.Edit1->text(), QString("65"));
    // Reset to defaults puts it back at the start with the field's "0".
    Trigger(form, "ResetToDefaults");
    QCOMPARE(form.ScrollBar1->value(), 0);
    ExpectFields(harness, DefaultParamTexts());
  }

  void theCaptionIsAStripOfTheWindowUnderThePictureAndMovesWithIt() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QCOMPARE(form.size(), QSize(kClientWidth, kClientHeight));
    Trigger(form, "Lesson-tiled-floor");
    QLabel* caption = form.LessonCaption();
    QVERIFY(caption && caption->isVisible());
    QCOMPARE(caption->window(), &form);
    QVERIFY(caption->text().startsWith("A tiled floor seen 30 degrees up."));
    // The design's controls stay where they were; the window grows by the strip.
    const QRect strip = form.LessonPanel()->geometry();
    QCOMPARE(form.Panel1->geometry(), QRect(0, 0, kClientWidth, kClientHeight));
    QCOMPARE(form.Image1->geometry(), QRect(4, 12, 500, 500));
    QCOMPARE(strip.top(), kClientHeight);
    QCOMPARE(strip.width(), kClientWidth);
    QVERIFY(strip.height() >= caption->sizeHint().height());
    QCOMPARE(form.size(), QSize(kClientWidth, kClientHeight + strip.height()));
    QCOMPARE(form.minimumSize(), form.maximumSize());  // still of a fixed size
    QVERIFY(form.rect().contains(caption->geometry().translated(strip.topLeft())));
    const QPoint offset = caption->mapToGlobal(QPoint(0, 0)) - form.mapToGlobal(QPoint(0, 0));
    form.move(form.pos() + QPoint(40, -30));
    QTRY_COMPARE_WITH_TIMEOUT(caption->mapToGlobal(QPoint(0, 0)) - form.mapToGlobal(QPoint(0, 0)), offset, 5000);
    // Without a lesson the window is the design's alone again.
    Trigger(form, "EndLesson");
    QCOMPARE(form.size(), QSize(kClientWidth, kClientHeight));
    QCOMPARE(form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{form.Panel1});
    QVERIFY(!form.LessonCaption());
    QCOMPARE(form.Edit1->text(), QString("30"));  // the fields keep the lesson's texts
  }

  void theWindowGrowsUpwardsWhereItsFootWouldLeaveTheScreen() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const QRect available = form.screen()->availableGeometry();
    form.move(60, available.bottom() - form.frameGeometry().height() - 10);
    QTRY_COMPARE_WITH_TIMEOUT(form.pos().x(), 60, 5000);
    Trigger(form, "Lesson-railway");
    QTRY_VERIFY_WITH_TIMEOUT(available.contains(form.frameGeometry()), 5000);
    QCOMPARE(form.pos().x(), 60);
  }

  void theCaptionSaysWhenTheDrawnParametersNoLongerMatch() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    Trigger(form, "Lesson-tiled-floor");
    QLabel* changed = PanelLine(form, "LessonChanged");
    QVERIFY(changed && changed->isHidden());
    harness.Field("Edit8")->setText("7");
    QVERIFY(changed->isHidden());  // typing draws nothing, and the picture is still the lesson's
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(!changed->isHidden());
    QCOMPARE(changed->text(), QString("Changed since the lesson: move-x."));
    form.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(changed->text(), QString("Changed since the lesson: elevation-deg, move-x."));
    // Back to the lesson's texts: the note goes.
    harness.Field("Edit8")->setText("100000");
    form.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QVERIFY(changed->isHidden());
    // A turn of the gaze is a change too, and turning back takes it away.
    form.SetGazeTurn({15, 0});
    QTRY_COMPARE_WITH_TIMEOUT(changed->text(), QString("Changed since the lesson: yaw-deg."), 10000);
    QVERIFY(!changed->isHidden());
    form.SetGazeTurn({});
    QTRY_VERIFY_WITH_TIMEOUT(changed->isHidden(), 10000);
  }

  void nextAndPreviousStepRoundTheLessonsWithTheirKeys() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    const size_t count = Lessons().size();
    QCOMPARE(form.Action("NextLesson")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    struct TStep {
      Qt::Key key;
      QWidget* from;
      size_t expected;
    };
    // From a field, which keeps its own keys but not these, and from the
    // scroll bar, whose Page keys without Ctrl step it.
    QWidget* field = harness.Field("Edit3");
    for (const TStep step : {TStep{Qt::Key_PageDown, field, 0}, TStep{Qt::Key_PageDown, form.ScrollBar1, 1},
                             TStep{Qt::Key_PageUp, field, 0}, TStep{Qt::Key_PageUp, form.ScrollBar1, count - 1},
                             TStep{Qt::Key_PageDown, field, 0}}) {
      step.from->setFocus();
      QTest::keyClick(step.from, step.key, Qt::ControlModifier);
      // The thumb is the lesson's, not a page further.
      QCOMPARE(form.ScrollBar1->value(), std::stoi(LessonTexts(Lessons()[step.expected].name)->at(0)));
      QCOMPARE(form.LessonShown(), std::optional<size_t>(step.expected));
      const TLesson& lesson = Lessons()[step.expected];
      ExpectFields(harness, *LessonTexts(lesson.name));
      QCOMPARE(PanelLine(form, "LessonTitle")->text(),
               QString("Lesson %1 of %2: %3").arg(step.expected + 1).arg(count).arg(QString::fromStdString(lesson.name)));
    }
    // The menu marks the lesson shown.
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    QVERIFY(MenuAction(*menu, "Lesson-railway")->isChecked());
    QVERIFY(!MenuAction(*menu, "Lesson-ceiling")->isChecked());
  }

  void theAnswerIsShownOnlyOnRequest() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QVERIFY(!form.Action("ShowAnswer")->isEnabled());  // no lesson, no question
    Trigger(form, "Lesson-from-above");
    const TLesson& lesson = *LessonNamed("from-above");
    QCOMPARE(PanelLine(form, "LessonQuestion")->text(), "Look for: " + QString::fromStdString(lesson.question));
    QLabel* answer = PanelLine(form, "LessonAnswer");
    QVERIFY(answer->isHidden());
    const int heightBefore = form.height();
    auto* button = form.LessonPanel()->findChild<QPushButton*>("ShowAnswerButton");
    QVERIFY(button && button->isVisible() && button->isEnabled());
    QCOMPARE(button->text(), QString("Show the answer"));
    // Enter presses the button that has the focus, as the window's own do.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QVERIFY(answer->isVisible());
    QCOMPARE(answer->text(), "Answer: " + QString::fromStdString(lesson.answer));
    QVERIFY(form.height() > heightBefore);  // the strip grew to hold it
    QCOMPARE(form.LessonPanel()->height(), form.height() - kClientHeight);
    QVERIFY(!form.Action("ShowAnswer")->isEnabled());
    QVERIFY(!button->isEnabled());
    // The next lesson asks its own question, its answer hidden again.
    Trigger(form, "NextLesson");
    QVERIFY(PanelLine(form, "LessonAnswer")->isHidden());
    QVERIFY(form.Action("ShowAnswer")->isEnabled());
  }

  void theStripsButtonsComeAfterSaveImageInTheTabChain() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    Trigger(form, "Lesson-ceiling");
    form.Button2->setFocus();
    QStringList chain;
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      chain << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(chain, (QStringList{"PreviousLessonButton", "NextLessonButton", "ShowAnswerButton", "EndLessonButton", "Button4"}));
    // Ended from its own button: the focus goes back to "save image", and
    // the chain is the design's again.
    form.LessonPanel()->findChild<QWidget*>("EndLessonButton")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!form.LessonPanel());
    QCOMPARE(QApplication::focusWidget(), form.Button2);
    QTest::keyClick(form.Button2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Button4);
  }

  void reachTheVanishingPointsLengthensTheLinesAndPutsThemBack() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QAction* reach = form.Action("ReachVanishingPoints");
    QVERIFY(reach->isCheckable() && !reach->isChecked());
    harness.Field("Edit5")->setText("250");
    const int passesBefore = harness.passes;
    Trigger(form, "ReachVanishingPoints");
    QCOMPARE(harness.passes, passesBefore + 1);
    QVERIFY(reach->isChecked());
    QCOMPARE(harness.Field("Edit5")->text(), QString("100000"));
    QCOMPARE(harness.Field("Edit8")->text(), QString("100000"));
    QCOMPARE(harness.Field("Edit12")->text(), QString("1000"));  // a family with no line
    QCOMPARE(form.Session().Texts()[4], std::string("100000"));
    Trigger(form, "ReachVanishingPoints");
    QVERIFY(!reach->isChecked());
    QCOMPARE(harness.Field("Edit5")->text(), QString("250"));
    QCOMPARE(harness.Field("Edit8")->text(), QString("100"));
    // The lessons whose lines reach their points show it checked; the
    // railway's sleepers are short.
    Trigger(form, "Lesson-tiled-floor");
    QVERIFY(reach->isChecked());
    Trigger(form, "Lesson-railway");
    QVERIFY(!reach->isChecked());
    // From the Show submenu, and with its key from a field.
    const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
    QCOMPARE(menu->findChild<QMenu*>("ShowMenu")->actions().last(), reach);
    QVERIFY(harness.ShowAndActivate());
    harness.Field("Edit3")->setFocus();
    QTest::keyClick(harness.Field("Edit3"), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(harness.Field("Edit8")->text(), QString("100000"));
    QVERIFY(reach->isChecked());
    QCOMPARE(harness.Field("Edit3")->text(), QString("2"));  // the field took no key
  }
};

}  // namespace pexolar::test

// A laptop's screen, where the grown window still fits.
PEXOLAR_WINDOW_TEST_ON_SCREENS(lessons, pexolar::test::LessonsTest,
                               R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
#include "lessons_test.moc"
