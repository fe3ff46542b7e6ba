#include "app/picture_menu.h"

#include "app/main_window.h"

namespace pexolar {

const std::vector<TPictureMenuItem>& PictureMenuItems() {
  static const std::vector<TPictureMenuItem> items{
      {"PlaneFromAbove", "Plane from above", QKeySequence(Qt::CTRL | Qt::Key_P), &TForm1::ShowPlanView, false},
      {"ViewLarge", "View large", QKeySequence(Qt::Key_F11), &TForm1::ShowLargeView, false},
      {"CopyPicture", "Copy picture", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TForm1::CopyPicture, true},
      {"CopyCommandLine", "Copy command line", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L),
       &TForm1::CopyCommandLine, false},
      {"SaveParameters", "Save parameters…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TForm1::SaveParams,
       true},
      {"LoadParameters", "Load parameters…", QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::LoadParams, false},
      {"ExportSweep", "Export sweep…", QKeySequence(Qt::CTRL | Qt::Key_E), &TForm1::ExportSweep, false},
  };
  return items;
}

std::unique_ptr<QMenu> BuildPictureMenu(TForm1& form) {
  auto menu = std::make_unique<QMenu>();
  menu->setObjectName("PictureMenu");
  for (const TPictureMenuItem& item : PictureMenuItems()) {
    if (item.separatorBefore) menu->addSeparator();
    QAction* action = menu->addAction(QString::fromUtf8(item.text));
    action->setObjectName(item.name);
    // The key is shown here; the form's shortcut is what runs it, so within
    // the open menu it acts only while the menu itself has the focus.
    action->setShortcut(item.key);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    QObject::connect(action, &QAction::triggered, &form, [&form, handler = item.handler] { form.Handle(handler); });
  }
  return menu;
}

void ExecuteMenu(QMenu& menu, QPoint globalPos) { menu.exec(globalPos); }

}  // namespace pexolar
