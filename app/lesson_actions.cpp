// The picture menu's lessons and "Reset to defaults": both fill the 18
// fields and draw as "draw lines" does.

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolTip>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "export/params/lessons.h"

namespace pexolar {

void TForm1::SetFieldTexts(const TParamTexts& texts) {
  for (size_t i = 0; i < kDrawParamFields.size(); ++i)
    Field(kDrawParamFields[i].control)->setText(QString::fromStdString(texts[i]));
}

void TForm1::LoadLesson(const std::string& name) {
  const std::optional<TParamTexts> texts = LessonTexts(name);
  if (!texts) return;
  const TLesson* lesson = nullptr;
  for (const TLesson& l : Lessons())
    if (name == l.name) lesson = &l;
  SetFieldTexts(*texts);
  // The lesson's point is where the lines meet: show that, and say what to look at.
  overlayParts_ = OverlayHorizon | OverlayVanishingPoints | OverlayLabels;
  if (!lessonCaption_) {
    lessonCaption_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip);
    lessonCaption_->setObjectName("LessonCaption");
    lessonCaption_->setWordWrap(true);
    lessonCaption_->setMargin(6);
    lessonCaption_->setPalette(QToolTip::palette());
    lessonCaption_->setAutoFillBackground(true);
    lessonCaption_->setFrameStyle(QFrame::Box | QFrame::Plain);
  }
  lessonCaption_->setText(QString::fromUtf8(lesson->caption));
  lessonCaption_->setFixedWidth(Image1->width());
  lessonCaption_->adjustSize();
  lessonCaption_->move(Image1->mapToGlobal(QPoint(0, Image1->height() + 4)));
  if (isVisible()) lessonCaption_->show();
  Button1Click();
}

void TForm1::ResetToDefaults() {
  SetFieldTexts(DefaultParamTexts());
  if (lessonCaption_) lessonCaption_->hide();
  Button1Click();
}

}  // namespace pexolar
