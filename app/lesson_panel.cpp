/*
 * A framed strip of five wrapped plain-text lines (title, caption, change note, question, answer)
 * above a row of buttons that mirror the actions it is given. ShowLesson fills the lines, hides
 * the answer and clears the note. SetChanged shows the note only while it has text, and
 * RevealAnswer shows the answer. NeededHeight measures the column at the strip's width, so the
 * caller must set the strip's height again after any of these calls.
 */
#include "app/lesson_panel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "export/params/lessons.h"

namespace pexolar {

namespace {

QLabel* TextLine(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Plain text, so a lesson's characters are never read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TLessonPanel::TLessonPanel(const QList<QAction*>& commands, QWidget* parent) : QFrame(parent) {
  setObjectName("LessonPanel");
  setAccessibleName("Lesson");
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setAutoFillBackground(true);
  // The controls' own fonts are the design's; the lesson is read, in the
  // desktop's font.
  setFont(QApplication::font());
  title_ = TextLine("LessonTitle", this);
  QFont bold = font();
  bold.setBold(true);
  title_->setFont(bold);
  caption_ = TextLine("LessonCaption", this);
  changed_ = TextLine("LessonChanged", this);
  QPalette warning = changed_->palette();
  warning.setColor(QPalette::WindowText, QColor(160, 0, 0));
  changed_->setPalette(warning);
  question_ = TextLine("LessonQuestion", this);
  answer_ = TextLine("LessonAnswer", this);

  auto* buttons = new QHBoxLayout;
  for (QAction* command : commands) {
    // A push button like the window's own: Enter presses it when it has the
    // focus. It runs its command and is on while the command is.
    auto* button = new QPushButton(command->text(), this);
    button->setObjectName(command->objectName() + "Button");
    button->setAutoDefault(true);
    button->setEnabled(command->isEnabled());
    // The key, where an action has one, is appended in parentheses in the platform's own notation;
    // a command without a key shows its text alone.
    button->setToolTip(command->shortcut().isEmpty() ? command->text()
                                                     : command->text() + " (" + command->shortcut().toString(QKeySequence::NativeText) + ")");
    // Triggering the action runs the window's own handler for it, so the button and the key do the
    // same thing.
    connect(button, &QPushButton::clicked, command, &QAction::trigger);
    // Any change to the action is a cue to copy its enabled state again; only that state is
    // copied.
    connect(command, &QAction::changed, button, [button, command] { button->setEnabled(command->isEnabled()); });
    buttons->addWidget(button);
  }
  buttons->addStretch();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 6, 8, 6);
  column->setSpacing(3);
  for (QLabel* line : {title_, caption_, changed_, question_, answer_}) column->addWidget(line);
  column->addLayout(buttons);
}

void TLessonPanel::ShowLesson(const TLesson& lesson, size_t place, size_t count) {
  // place counts from zero and is shown from one: place 0 of 4 reads "Lesson 1 of 4".
  title_->setText(QString("Lesson %1 of %2: %3").arg(place + 1).arg(count).arg(QString::fromStdString(lesson.name)));
  caption_->setText(QString::fromStdString(lesson.caption));
  question_->setText("Look for: " + QString::fromStdString(lesson.question));
  answer_->setText("Answer: " + QString::fromStdString(lesson.answer));
  answer_->hide();
  SetChanged("");
}

void TLessonPanel::SetChanged(const QString& note) {
  changed_->setText(note);
  changed_->setVisible(!note.isEmpty());
}

void TLessonPanel::RevealAnswer() { answer_->show(); }

// isHidden, unlike isVisible, stays false while the strip itself is hidden, so this reports the
// answer's own state.
bool TLessonPanel::AnswerShown() const { return !answer_->isHidden(); }

// Hidden lines take no room in the layout, so an empty note or a hidden answer lowers the height.
int TLessonPanel::NeededHeight() const { return layout()->totalHeightForWidth(width()); }

}  // namespace pexolar
