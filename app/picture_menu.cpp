#include "app/picture_menu.h"

#include "app/main_window.h"
#include "export/lessons.h"

namespace pexolar {

namespace {

// Adds an action that runs one of the form's handlers.
void AddFormAction(QMenu& menu, TForm1& form, const char* name, const QString& text, void (TForm1::*handler)()) {
  QAction* action = menu.addAction(text);
  action->setObjectName(name);
  QObject::connect(action, &QAction::triggered, &form, [&form, handler] { form.Handle(handler); });
}

}  // namespace

std::unique_ptr<QMenu> BuildPictureMenu(TForm1& form) {
  auto menu = std::make_unique<QMenu>();
  menu->setObjectName("PictureMenu");
  // Ctrl+P, shown beside the text, is the form's own shortcut.
  QAction* plan = menu->addAction("Plane from above\tCtrl+P");
  plan->setObjectName("PlaneFromAbove");
  QObject::connect(plan, &QAction::triggered, &form, [&form] { form.ShowPlanView(); });
  // What the picture teaches, drawn over it on the screen only.
  QMenu* show = menu->addMenu("Show");
  show->setObjectName("ShowMenu");
  struct TSwitch {
    const char* name;
    const char* text;
    unsigned part;
  };
  for (const TSwitch& s : {TSwitch{"ShowHorizon", "Horizon\tCtrl+Shift+H", OverlayHorizon},
                           TSwitch{"ShowVanishingPoints", "Vanishing points\tCtrl+Shift+V", OverlayVanishingPoints},
                           TSwitch{"ShowWholeLines", "Whole lines\tCtrl+Shift+L", OverlayLines},
                           TSwitch{"ShowLabels", "Labels\tCtrl+Shift+T", OverlayLabels}}) {
    QAction* action = show->addAction(s.text);
    action->setObjectName(s.name);
    action->setCheckable(true);
    action->setChecked(form.OverlayParts() & s.part);
    const unsigned part = s.part;
    QObject::connect(action, &QAction::triggered, &form, [&form, part] { form.ToggleOverlayPart(part); });
  }
  QAction* ghost = menu->addAction("Keep as ghost");
  ghost->setObjectName("KeepAsGhost");
  ghost->setCheckable(true);
  ghost->setChecked(form.HasGhost());
  QObject::connect(ghost, &QAction::triggered, &form, [&form] { form.ToggleGhost(); });
  menu->addSeparator();
  AddFormAction(*menu, form, "CopyPicture", "Copy picture", &TForm1::CopyPicture);
  AddFormAction(*menu, form, "CopyCommandLine", "Copy command line", &TForm1::CopyCommandLine);
  menu->addSeparator();
  AddFormAction(*menu, form, "SaveParameters", "Save parameters…", &TForm1::SaveParams);
  AddFormAction(*menu, form, "LoadParameters", "Load parameters…", &TForm1::LoadParams);
  AddFormAction(*menu, form, "ExportSweep", "Export sweep…", &TForm1::ExportSweep);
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
  AddFormAction(*menu, form, "ResetToDefaults", "Reset to defaults", &TForm1::ResetToDefaults);
  return menu;
}

}  // namespace pexolar
