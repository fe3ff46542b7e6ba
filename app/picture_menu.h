#pragma once
// The picture's right-click menu, and the table of the window's commands
// with the key that runs each from anywhere in the window. The window holds
// one action per command (TForm1::Action); the menu shows those actions.

#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "render/picture_layout.h"

namespace pexolar {

class TForm1;

// One item of the picture menu.
struct TPictureMenuItem {
  const char* name;  // the action's object name
  const char* text;
  QKeySequence key;  // shown in the menu; the window's own shortcut runs it
  void (TForm1::*handler)();
  bool separatorBefore;
};

// The menu's items in order. Their keys leave alone every key a text field
// uses (Ctrl+C, Ctrl+V, Ctrl+A, Ctrl+Z, ...).
const std::vector<TPictureMenuItem>& PictureMenuItems();

// One switch of the picture menu's "Show" submenu: a part of the overlay.
struct TOverlaySwitch {
  const char* name;  // the action's object name
  const char* text;
  QKeySequence key;  // shown in the menu; the window's own shortcut runs it
  unsigned part;     // a TOverlayPart
};

// The switches in order. Their keys leave alone every key a text field uses
// and every key of the menu's items.
const std::vector<TOverlaySwitch>& OverlaySwitches();

// A projection's name as pexolar-render --projection takes it ("gnomonic"):
// the dialogs list these, the menu the same capitalised.
QString ProjectionText(TProjection projection);

// The menu for Form1's picture; its actions act on the form.
std::unique_ptr<QMenu> BuildPictureMenu(TForm1& form);

// Shows a menu at a global position and returns once it is closed.
using TMenuExecutor = std::function<void(QMenu& menu, QPoint globalPos)>;
void ExecuteMenu(QMenu& menu, QPoint globalPos);

}  // namespace pexolar
