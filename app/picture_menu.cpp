/*
 * Builds the picture's right-click menu from actions the form already holds. The fixed command
 * table comes first, in order. The Show submenu, the projection choices and the turn action are
 * inserted right after the View large item, followed by a Lessons submenu and a reset item.
 * Projection and lesson items are created here as checkable actions in exclusive groups, and their
 * triggers run through the form's Handle. The command and switch tables are function-local
 * statics, built on first call and returned by reference.
 */
#include "app/picture_menu.h"

#include <QActionGroup>
#include <string_view>

#include "app/lesson_panel.h"
#include "app/main_window.h"
#include "export/params/lessons.h"
#include "render/picture_overlay.h"

namespace pexolar {

const std::vector<TPictureMenuItem>& PictureMenuItems() {
  // Order here is menu order; a true last field puts a separator above that item, so Copy picture
  // and Save parameters each start a group.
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

// What each projection shows, for its item's tooltip.
const char* ProjectionHint(TProjection projection) {
  switch (projection) {
    case TProjection::Equidistant: return "The retina's own picture: angles from the gaze kept as distances";
    case TProjection::Gnomonic: return "A pinhole camera's flat picture: straight lines stay straight, only the front is seen";
    case TProjection::Stereographic: return "Angles kept: circles stay circles; everything but straight behind";
    case TProjection::EqualArea: return "Areas kept: the whole sphere of directions in a disc";
    case TProjection::Orthographic: return "The front half as a globe seen from afar";
  }
  // Reached only for a value outside the listed cases, which gives an empty tooltip.
  return "";
}

// What the picture teaches, drawn over it on the screen only: the "Show"
// submenu's switches with their keys (the form's own shortcuts), and the ghost.
void AddShowItems(QMenu& menu, TForm1& form) {
  QMenu* show = menu.addMenu("Show");
  show->setObjectName("ShowMenu");
  // Each switch is the form's action of that name, the same one the window's shortcut triggers, so
  // the menu shows its key and check state.
  for (const TOverlaySwitch& s : OverlaySwitches()) show->addAction(form.Action(s.name));
  show->addSeparator();
  show->addAction(form.Action("ReachVanishingPoints"));
  menu.addAction(form.Action("KeepAsGhost"));
}

// How the picture lays out the directions, one of the projections; the
// picture is drawn again in the one chosen.
void AddProjectionItems(QMenu& menu, TForm1& form) {
  QMenu* projections = menu.addMenu("Projection");
  projections->setObjectName("ProjectionMenu");
  // The group is parented to the submenu and is freed with it; being exclusive, it keeps at most
  // one projection checked, starting with the form's current one.
  auto* group = new QActionGroup(projections);
  group->setExclusive(true);
  for (const TProjection p : kProjections) {
    QString text = ProjectionText(p);
    // Only the first letter is raised for the label, so gnomonic shows as Gnomonic, while the
    // object name is lowered again: Projection-gnomonic.
    text[0] = text[0].toUpper();
    QAction* action = projections->addAction(text);
    action->setObjectName("Projection-" + text.toLower());
    action->setCheckable(true);
    action->setChecked(form.Projection() == p);
    action->setToolTip(QString::fromUtf8(ProjectionHint(p)));
    group->addAction(action);
    // The projection is captured by value, so each item sets its own; the change runs through the
    // form's Handle, as the lesson and reset items do.
    QObject::connect(action, &QAction::triggered, &form, [&form, p] { form.Handle([&form, p] { form.SetProjection(p); }); });
  }
}

}  // namespace

QString ProjectionText(TProjection projection) {
  const std::string_view name = ProjectionName(projection);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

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
    // The window's own action: the menu shows it with its key.
    menu->addAction(form.Action(item.name));
    // Compared by content through string_view, not by pointer; the inserted items follow View
    // large and come before the next table item.
    if (std::string_view(item.name) == "ViewLarge") {
      AddShowItems(*menu, form);
      AddProjectionItems(*menu, form);
      menu->addAction(form.Action("ViewTurn"));
    }
  }
  menu->addSeparator();
  QMenu* lessons = menu->addMenu("Lessons");
  lessons->setObjectName("LessonsMenu");
  for (const char* command : kLessonCommands) lessons->addAction(form.Action(command));
  lessons->addSeparator();
  // A QActionGroup is exclusive by default, so checking one lesson unchecks the one before.
  auto* chosen = new QActionGroup(lessons);
  // Loops by index so the checked item matches LessonShown, which is compared against a position
  // in Lessons().
  for (size_t place = 0; place < Lessons().size(); ++place) {
    const TLesson& lesson = Lessons()[place];
    QAction* action = lessons->addAction(QString::fromStdString(lesson.name));
    action->setObjectName(QString::fromStdString("Lesson-" + lesson.name));
    action->setToolTip(QString::fromStdString(lesson.caption));
    action->setCheckable(true);
    action->setChecked(form.LessonShown() == place);
    chosen->addAction(action);
    // The name is copied into the connection so it survives after the loop's reference to the
    // lesson is gone.
    const std::string name = lesson.name;
    QObject::connect(action, &QAction::triggered, &form, [&form, name] { form.Handle([&form, name] { form.LoadLesson(name); }); });
  }
  QAction* reset = menu->addAction("Reset to defaults");
  reset->setObjectName("ResetToDefaults");
  // The member pointer is passed to Handle directly, since reset needs no captured value.
  QObject::connect(reset, &QAction::triggered, &form, [&form] { form.Handle(&TForm1::ResetToDefaults); });
  return menu;
}

// exec runs its own event loop and returns only once the menu closes.
void ExecuteMenu(QMenu& menu, QPoint globalPos) { menu.exec(globalPos); }

}  // namespace pexolar
