#pragma once
// The picture's right-click menu. Every action it offers is added here.

#include <QMenu>
#include <memory>

namespace pexolar {

class TForm1;

// The menu for Form1's picture; its actions act on the form.
std::unique_ptr<QMenu> BuildPictureMenu(TForm1& form);

}  // namespace pexolar
