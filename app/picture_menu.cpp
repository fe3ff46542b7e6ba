#include "app/picture_menu.h"

#include <string_view>

#include "app/main_window.h"
#include "export/lessons.h"
#include "render/picture_overlay.h"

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
      {"SaveFigure", "Save figure…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &TForm1::SaveFigure, false},
  };
  return items;
}

namespace {

// What the picture teaches, drawn over it on the screen only: the "Show"
// submenu's switches with their keys (the form's own shortcuts), and the ghost.
void AddShowItems(QMenu& menu, TForm1& form) {
  QMenu* show = menu.addMenu("Show");
  show->setObjectName("ShowMenu");
  for (const TOverlaySwitch& s : OverlaySwitches()) {
    QAction* action = show->addAction(QString::fromUtf8(s.text));
    action->setObjectName(s.name);
    action->setCheckable(true);
    action->setChecked(form.OverlayParts() & s.part);
    action->setShortcut(s.key);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    const unsigned part = s.part;
    QObject::connect(action, &QAction::triggered, &form, [&form, part] { form.ToggleOverlayPart(part); });
  }
  QAction* ghost = menu.addAction("Keep as ghost");
  ghost->setObjectName("KeepAsGhost");
  ghost->setCheckable(true);
  ghost->setChecked(form.HasGhost());
  QObject::connect(ghost, &QAction::triggered, &form, [&form] { form.ToggleGhost(); });
}

}  // namespace

const std::vector<TOverlaySwitch>& OverlaySwitches() {
  static const std::vector<TOverlaySwitch> switches{
      {"ShowHorizon", "Horizon", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), OverlayHorizon},
      {"ShowVanishingPoints", "Vanishing points", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), OverlayVanishingPoints},
      {"ShowWholeLines", "Whole lines", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), OverlayLines},
      {"ShowLabels", "Labels", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), OverlayLabels},
  };
  return switches;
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
    if (std::string_view(item.name) == "ViewLarge") AddShowItems(*menu, form);
  }
  menu->addSeparator();
  QMenu* lessons = menu->addMenu("Lessons");
  lessons->setObjectName("LessonsMenu");
  for (const TLesson& lesson : Lessons()) {
    QAction* action = lessons->addAction(QString::fromUtf8(lesson.name));
    action->setObjectName(QString("Lesson-") + lesson.name);
    action->setToolTip(QString::fromUtf8(lesson.caption));
    const std::string name = lesson.name;
    QObject::connect(action, &QAction::triggered, &form, [&form, name] { form.Handle([&form, name] { form.LoadLesson(name); }); });
  }
  QAction* reset = menu->addAction("Reset to defaults");
  reset->setObjectName("ResetToDefaults");
  QObject::connect(reset, &QAction::triggered, &form, [&form] { form.Handle(&TForm1::ResetToDefaults); });
  return menu;
}

void ExecuteMenu(QMenu& menu, QPoint globalPos) { menu.exec(globalPos); }

}  // namespace pexolar
