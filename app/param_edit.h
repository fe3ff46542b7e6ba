#pragma once
// A parameter field: a one-line edit that selects its whole text when the
// keyboard brings the focus to it, but not when a mouse click does.

#include <QLineEdit>

namespace pexolar {

class TParamEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

}  // namespace pexolar
