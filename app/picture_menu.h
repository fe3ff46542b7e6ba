#pragma once
// The picture's right-click menu. Every action it offers is added here.

#include <QKeySequence>
#include <QMenu>
#include <memory>

namespace pexolar {

class TForm1;

// Opens the plan view: the form's own shortcut, shown beside the menu's item.
inline constexpr QKeyCombination kPlanViewKey = Qt::CTRL | Qt::Key_P;

// The menu for Form1's picture; its actions act on the form.
std::unique_ptr<QMenu> BuildPictureMenu(TForm1& form);

}  // namespace pexolar
