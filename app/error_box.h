#pragma once
// The application's error box: how an error that ends an event reaches the
// user.

#include <QString>
#include <functional>

class QWidget;

namespace pexolar {

// Shows an error's text under a caption; returns once the box is closed.
using TErrorBox = std::function<void(QWidget* parent, const QString& caption, const QString& text)>;

// A message box that is modal for the whole application, with the stop
// icon and a single OK button.
void ShowErrorBox(QWidget* parent, const QString& caption, const QString& text);

}  // namespace pexolar
