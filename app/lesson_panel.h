#pragma once
// The lesson under the picture: its caption, whether the parameters still
// are the lesson's, something to look for and, on request, its answer, with
// buttons for the window's lesson commands. A strip of the window below the
// panel of controls, shown only while a lesson is on.

#include <QFrame>
#include <array>

class QAction;
class QLabel;

namespace pexolar {

struct TLesson;

// The window's lesson commands by name, in the order the strip's buttons,
// the Lessons menu and the large view's right-click menu list them.
inline constexpr std::array<const char*, 4> kLessonCommands = {"PreviousLesson", "NextLesson", "ShowAnswer",
                                                               "EndLesson"};

class TLessonPanel : public QFrame {
  Q_OBJECT

 public:
  // The buttons show these actions (the window's own commands), in order.
  TLessonPanel(const QList<QAction*>& commands, QWidget* parent);

  // Shows the lesson with this place in the list; the answer hidden.
  void ShowLesson(const TLesson& lesson, size_t place, size_t count);
  // What the last pass's texts say against the lesson's ("" while the same).
  void SetChanged(const QString& note);
  void RevealAnswer();
  bool AnswerShown() const;

  // The height the strip needs at its width.
  int NeededHeight() const;

  QLabel* Caption() const { return caption_; }

 private:
  QLabel* title_;
  QLabel* caption_;
  QLabel* changed_;
  QLabel* question_;
  QLabel* answer_;
};

}  // namespace pexolar
