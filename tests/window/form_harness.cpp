/*
 * Builds the form for tests with every dialog, error box, progress dialog, menu and drawing pass
 * routed through recording lambdas. Create fills a TFormServices with these lambdas: each appends
 * what it was shown to one of the harness's vectors, and takes its answer from the front of the
 * matching deque. Because the lambdas capture `this` and read the harness's fields only when
 * called, a test may set answers and hooks before or after Create. ResetCounts clears the records
 * but keeps the answers. MenuAction searches a menu depth-first, and FormBeingBuilt finds the
 * window by object name so that recorders can inspect it even while its constructor runs.
 */
#include "tests/window/form_harness.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "app/picture_menu.h"
#include "app/picture_view.h"

namespace pexolar::test {

// The search is depth-first in menu order. An action of that name directly in this menu wins over
// one in a later submenu, but a submenu that comes earlier is searched before the actions after
// it.
QAction* MenuAction(const QMenu& menu, const QString& name) {
  for (QAction* action : menu.actions()) {
    if (action->objectName() == name) return action;
    if (const QMenu* sub = action->menu())
      if (QAction* found = MenuAction(*sub, name)) return found;
  }
  return nullptr;
}

// A fresh menu is built on each call and destroyed on return, after the triggered action has
// finished running.
void Trigger(TForm1& form, const QString& name) {
  const std::unique_ptr<QMenu> menu = BuildPictureMenu(form);
  QAction* found = MenuAction(*menu, name);
  QVERIFY2(found, qPrintable(name));
  found->trigger();
}

namespace {

// The next of a dialog's answers; nothing when none is left.
template <typename T>
std::optional<T> NextAnswer(std::deque<std::optional<T>>& answers) {
  // swap moves the front answer out and leaves an empty slot, which pop_front then drops. An empty
  // deque gives nullopt, which every caller treats as Cancel.
  std::optional<T> answer;
  if (!answers.empty()) {
    answer.swap(answers.front());
    answers.pop_front();
  }
  return answer;
}

}  // namespace

TForm1& TFormHarness::Create() {
  // Closing the form ("Close") must not end the test program.
  QApplication::setQuitOnLastWindowClosed(false);
  TFormServices services;
  // FormBeingBuilt is used instead of `form`, because `form` is only set once the constructor
  // returns, and a box may open before that. The snapshot records visibility and the shown picture
  // at the moment the box opens.
  services.errorBox = [this](QWidget* parent, const QString& caption, const QString& text) {
    const TForm1* shown = FormBeingBuilt();
    errorBoxes.push_back({caption, text, shown->isVisible(), shown->Image1->Picture(), parent});
  };
  // This is the same take-the-front-or-nothing step as NextAnswer, written out for the save
  // dialog's deque.
  services.saveDialog = [this](QWidget* /*parent*/, const TSaveDialogRequest& request) {
    saveRequests.push_back(request);
    std::optional<QString> answer;
    if (!saveAnswers.empty()) {
      answer.swap(saveAnswers.front());
      saveAnswers.pop_front();
    }
    return answer;
  };
  // formsOwn keeps the drawing pass that services held before this assignment, so a test that sets
  // no `pass` still draws the form's way. A test pass is never given the layout.
  services.drawingPass = [this, formsOwn = services.drawingPass](TCanvas& canvas, const TReadDrawParams& read,
                                                                   TPassControl* control, const TPictureLayout& layout) {
    // Every pass is counted, whether the test's own pass or the form's pass runs.
    ++passes;
    if (pass) pass(canvas, read, control);
    else formsOwn(canvas, read, control, layout);
  };
  services.progressDelay = progressDelay;
  services.progressDialog = [this](QWidget* parent, const QString& caption, const QString& label,
                                   TPassControl& control, const std::function<bool()>& /*passOver*/) {
    const TForm1* shown = FormBeingBuilt();
    // The busy flag is a negative fractionDone. overForm compares the dialog's parent with the
    // form found by name.
    progressDialogs.push_back(
        {caption, label, control.fractionDone < 0, parent == shown, shown->Image1->Picture(), shown->ScrollBar1->isSliderDown(), parent});
    if (inProgressDialog) inProgressDialog(control);
  };
  services.paramsSaveDialog = [this](QWidget* /*parent*/, const TSaveDialogRequest& request) {
    paramsSaveRequests.push_back(request);
    return NextAnswer(paramsSaveAnswers);
  };
  services.paramsOpenDialog = [this](QWidget* /*parent*/, const QString& folder) {
    paramsOpenFolders.push_back(folder);
    return NextAnswer(paramsOpenAnswers);
  };
  services.sweepDialog = [this](QWidget* /*parent*/, const TSweepChoice& initial) {
    sweepRequests.push_back(initial);
    return NextAnswer(sweepAnswers);
  };
  services.figureDialog = [this](QWidget* /*parent*/, const TFigureChoice& initial, const TParamTexts& /*texts*/) {
    figureRequests.push_back(initial);
    return NextAnswer(figureAnswers);
  };
  services.sweepProgressDialog = [this](QWidget* parent, const QString& caption, const TProgressLabel& label,
                                        TPassControl& control, const std::function<bool()>& /*sweepOver*/) {
    const TForm1* shown = FormBeingBuilt();
    sweepProgressDialogs.push_back({caption, label(), control.fractionDone < 0, parent == shown,
                                    shown->Image1->Picture(), shown->ScrollBar1->isSliderDown(), parent});
    // The label is exposed only while the hook runs, so a test can read it live. It is reset to
    // nullptr afterwards, so a stale label is never called.
    sweepProgressLabel = label;
    if (inSweepProgressDialog) inSweepProgressDialog(control);
    sweepProgressLabel = nullptr;
  };
  services.pictureMenu = [this](QMenu& menu, QPoint at) {
    TShownMenu shown{{}, at};
    for (const QAction* action : menu.actions()) {
      if (!action->isSeparator()) shown.items << action->objectName();
    }
    menus.push_back(shown);
    // Each menu shown consumes one pick. A pick naming no action in that menu is still used up,
    // and the menu closes without triggering anything.
    if (!menuPicks.empty()) {
      const QString pick = menuPicks.front();
      menuPicks.pop_front();
      if (QAction* action = MenuAction(menu, pick)) action->trigger();
    }
  };
  // The services' lambdas hold `this`, so the harness must not move while the form lives. The
  // harness owns the form, so the form goes with it.
  form = std::make_unique<TForm1>(std::move(services));
  return *form;
}

bool TFormHarness::ShowAndActivate() {
  form->ShowCentred();
  QApplication::setActiveWindow(form.get());
  return QTest::qWaitForWindowActive(form.get());
}

// Returns nullptr when no QLineEdit with that object name exists under the form.
QLineEdit* TFormHarness::Field(const char* name) const { return form->findChild<QLineEdit*>(name); }

// Only the records are cleared. Queued answers, menu picks, hooks and the pass are left as they
// are.
void TFormHarness::ResetCounts() {
  passes = 0;
  errorBoxes.clear();
  progressDialogs.clear();
  saveRequests.clear();
  paramsSaveRequests.clear();
  paramsOpenFolders.clear();
  sweepRequests.clear();
  figureRequests.clear();
  sweepProgressDialogs.clear();
  menus.clear();
}

// The static_cast assumes that the only top-level widget named Form1 is a TForm1. With no such
// window, the result is nullptr.
const TForm1* FormBeingBuilt() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == "Form1") return static_cast<const TForm1*>(window);
  }
  return nullptr;
}

TTestPass ElevationRecorder(std::vector<int>& elevations) {
  // elevations is captured by reference, so it must outlive every pass that runs.
  return [&elevations](TCanvas& /*canvas*/, const TReadDrawParams& read, TPassControl* /*control*/) {
    elevations.push_back(read().ElevationDeg);
  };
}

}  // namespace pexolar::test
