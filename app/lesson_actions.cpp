// The lessons in the window: choosing one from the picture menu's
// "Lessons", stepping through them, their strip under the picture, and
// "Reset to defaults"; with them "Reach the vanishing points". Each fills
// the 18 fields (a lesson also the turn and the room) and draws as "draw
// lines" does.

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>

#include "app/elevation_scroll_bar.h"
#include "app/form_layout.h"
#include "app/gaze_turn_panel.h"
#include "app/lesson_panel.h"
#include "app/main_window.h"
#include "core/errors.h"
#include "export/params/lessons.h"

namespace pexolar {

void TForm1::ConnectLessons() {
  // Keys no field and no other command uses.
  AddCommand("PreviousLesson", "Previous lesson", QKeySequence(Qt::CTRL | Qt::Key_PageUp),
             [this] { Handle(&TForm1::PreviousLesson); });
  AddCommand("NextLesson", "Next lesson", QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { Handle(&TForm1::NextLesson); });
  QAction* answer = AddCommand("ShowAnswer", "Show the answer", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
                               [this] { Handle(&TForm1::ShowLessonAnswer); });
  answer->setEnabled(false);
  QAction* end = AddCommand("EndLesson", "End lesson", QKeySequence(), [this] { Handle(&TForm1::EndLesson); });
  end->setEnabled(false);
  QAction* reach = AddCommand("ReachVanishingPoints", "Reach the vanishing points",
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), [this] { Handle(&TForm1::ToggleLongLines); });
  reach->setCheckable(true);
  reach->setToolTip("Makes the lines of every family that draws lines long enough to run into their vanishing points; "
                    "chosen again, puts their lengths back");
}

void TForm1::CreateLessonPanel() {
  QList<QAction*> commands;
  for (const char* name : kLessonCommands) commands.push_back(Action(name));
  lessonPanel_ = new TLessonPanel(commands, FormContent());
  lessonPanel_->setGeometry(0, kClientHeight, kClientWidth, 0);
  ApplyLessonTabChain();
}

void TForm1::ApplyLessonTabChain() {
  // After "save image", before "Close".
  QWidget* before = Button2;
  for (const char* name : kLessonCommands) {
    QWidget* button = lessonPanel_->findChild<QWidget*>(QString(name) + "Button");
    QWidget::setTabOrder(before, button);
    before = button;
  }
}

QLabel* TForm1::LessonCaption() const { return lessonPanel_ ? lessonPanel_->Caption() : nullptr; }

void TForm1::SetFieldTexts(const TParamTexts& texts) {
  for (size_t i = 0; i < kDrawParamFields.size(); ++i)
    Field(kDrawParamFields[i].control)->setText(QString::fromStdString(texts[i]));
}

void TForm1::MoveThumbTo(const std::string& elevationText) {
  int32_t elevation = 0;
  try {
    elevation = TextToInteger(elevationText);
  } catch (const EConvertError&) {
    return;
  }
  if (elevation < ScrollBar1->minimum() || elevation > ScrollBar1->maximum()) return;
  // The field already says it and the pass follows: the bar's change
  // handler would write the field and draw once more.
  const QSignalBlocker quiet(ScrollBar1);
  ScrollBar1->setValue(elevation);
}

void TForm1::LoadLesson(const std::string& name) {
  for (size_t place = 0; place < Lessons().size(); ++place)
    if (Lessons()[place].name == name) ShowLesson(place);
}

void TForm1::ShowLesson(size_t place) {
  const TLesson& lesson = Lessons().at(place);
  const TParamFile file = *LessonFile(lesson.name);
  SetFieldTexts(file.texts);
  MoveThumbTo(file.texts[0]);
  shortLines_ = {};
  // Its point shown: the overlays it speaks of on, the others as they were,
  // in the lesson's own turn of the gaze and room (straight and the floor
  // alone for most).
  overlayParts_ |= lesson.overlay;
  layout_.turn = file.turn;
  if (turnPanel_) turnPanel_->SetTurn(file.turn);
  KeepRoom(RoomOfWalls(file.walls));
  lessonShown_ = place;
  if (!lessonPanel_) CreateLessonPanel();
  lessonPanel_->ShowLesson(lesson, place, Lessons().size());
  Action("ShowAnswer")->setEnabled(true);
  Action("EndLesson")->setEnabled(true);
  FitLessonPanel();
  Button1Click();
}

void TForm1::NextLesson() { ShowLesson(lessonShown_ ? (*lessonShown_ + 1) % Lessons().size() : 0); }

void TForm1::PreviousLesson() {
  const size_t count = Lessons().size();
  ShowLesson(lessonShown_ ? (*lessonShown_ + count - 1) % count : count - 1);
}

void TForm1::ShowLessonAnswer() {
  if (!lessonShown_) return;
  lessonPanel_->RevealAnswer();
  Action("ShowAnswer")->setEnabled(false);
  FitLessonPanel();
}

void TForm1::EndLesson() {
  const bool inRoom = !layout_.walls.IsEmpty();
  CloseLessonStrip();
  // The fields keep the lesson's floor; its room goes, drawn without it.
  KeepRoom({});
  if (inRoom) Button1Click();
}

void TForm1::CloseLessonStrip() {
  // A button of the strip gives the focus back to "save image", before
  // which it stands in the tab chain (before it is disabled, which would
  // send the focus on to "Close").
  if (lessonPanel_ && lessonPanel_->isAncestorOf(focusWidget())) Button2->setFocus(Qt::OtherFocusReason);
  lessonShown_.reset();
  Action("ShowAnswer")->setEnabled(false);
  Action("EndLesson")->setEnabled(false);
  FitLessonPanel();
}

void TForm1::FitLessonPanel() {
  if (!lessonShown_) {
    // Without a lesson the window is the design's alone. The strip may be
    // ending from its own button: it goes once that is over.
    if (lessonPanel_) {
      lessonPanel_->hide();
      lessonPanel_->setParent(nullptr);
      lessonPanel_->deleteLater();
      lessonPanel_ = nullptr;
    }
    SetDesignedSize({kClientWidth, kClientHeight});
    return;
  }
  lessonPanel_->show();
  const int height = lessonPanel_->NeededHeight();
  lessonPanel_->setGeometry(0, kClientHeight, kClientWidth, height);
  SetDesignedSize({kClientWidth, kClientHeight + height});
  // Grown downwards; lifted where its foot would leave the screen.
  if (const QScreen* screen = this->screen(); screen && isVisible()) {
    const QRect available = screen->availableGeometry();
    const QRect frame = frameGeometry().adjusted(0, 0, 0, kClientHeight + height - geometry().height());
    if (frame.bottom() > available.bottom())
      move(pos().x(), std::max(available.top(), pos().y() - (frame.bottom() - available.bottom())));
  }
}

void TForm1::FollowPass() {
  Action("ReachVanishingPoints")->setChecked(LinesReachVanishingPoints(session_.Texts()));
  if (lessonShown_) {
    const TParamFile shown{session_.Texts(), session_.Layout().turn, session_.Layout().walls};
    lessonPanel_->SetChanged(QString::fromStdString(ChangedSinceLesson(Lessons()[*lessonShown_], shown)));
  }
  // The note may take a line more or one less.
  if (lessonShown_ && lessonPanel_->height() != lessonPanel_->NeededHeight()) FitLessonPanel();
}

void TForm1::ToggleLongLines() {
  SetFieldTexts(SwitchLongLines(FieldTexts(), shortLines_));
  Button1Click();
}

void TForm1::ResetToDefaults() {
  SetFieldTexts(DefaultParamTexts());
  MoveThumbTo(DefaultParamTexts()[0]);
  layout_.turn = {};
  if (turnPanel_) turnPanel_->SetTurn({});
  KeepRoom({});
  shortLines_ = {};
  CloseLessonStrip();
  Button1Click();
}

}  // namespace pexolar
