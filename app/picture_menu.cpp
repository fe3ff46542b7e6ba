#include "app/picture_menu.h"

#include "app/main_window.h"

namespace pexolar {

std::unique_ptr<QMenu> BuildPictureMenu(TForm1& form) {
  auto menu = std::make_unique<QMenu>();
  menu->setObjectName("PictureMenu");
  // Ctrl+P, shown beside the text, is the form's own shortcut.
  QAction* plan = menu->addAction("Plane from above\tCtrl+P");
  plan->setObjectName("PlaneFromAbove");
  QObject::connect(plan, &QAction::triggered, &form, [&form] { form.ShowPlanView(); });
  return menu;
}

}  // namespace pexolar
