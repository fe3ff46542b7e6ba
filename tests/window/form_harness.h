#pragma once
// Builds Form1 with its error box, save dialog and progress dialog replaced
// by recorders, so that no test waits in a modal loop, and with every drawing
// pass counted.

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTest>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/elevation_scroll_bar.h"
#include "app/main_window.h"
#include "app/picture_view.h"

namespace pexolar::test {

// A pass a test puts in place of the form's own: it draws in the default
// layout, whatever projection the form asks for.
using TTestPass = std::function<void(TCanvas&, const TReadDrawParams&, TPassControl*)>;

struct TShownErrorBox {
  QString caption;
  QString text;
  bool windowVisible;  // whether Form1 was already on screen
  QImage pictureOnScreen;  // what Image1 showed while the box was open
  const QWidget* parent;   // the window it opened over
};

struct TShownProgressDialog {
  QString caption;
  QString label;           // what it said the window waits for
  bool busy;               // its bar showed no fraction: the job could not tell how far it was
  bool overForm;           // Form1 was its parent
  QImage pictureOnScreen;  // what Image1 showed while the dialog was open
  bool thumbDown;          // whether the scroll bar's thumb was still held
  const QWidget* parent;   // the window it opened over
};

struct TShownMenu {
  QStringList items;  // the actions' object names, in order
  QPoint at;          // where it opened, globally
};

// The action of that name a menu shows, in it or in one of its submenus;
// nothing when it shows none.
QAction* MenuAction(const QMenu& menu, const QString& name);

// Triggers the picture menu's action of that name, as a click on it would;
// fails the test when the menu shows none.
void Trigger(TForm1& form, const QString& name);

class TFormHarness {
 public:
  // The pass the form runs; the form's own unless a test sets one. Passes
  // run on their own thread: what they record is read once they are over.
  TTestPass pass;
  // How long a pass runs before its progress dialog shows, set before
  // Create(). Here long enough that a test's pass never outlasts it by chance.
  std::chrono::milliseconds progressDelay = std::chrono::minutes(10);
  // What the user does while the progress dialog is open, with the pass
  // still running; the dialog then closes (and the window waits for the pass).
  std::function<void(TPassControl&)> inProgressDialog;
  // Answers of the save dialog in turn; nothing left means Cancel.
  std::deque<std::optional<QString>> saveAnswers;
  // Answers of the picture menu's dialogs in turn, likewise.
  std::deque<std::optional<QString>> paramsSaveAnswers;
  std::deque<std::optional<QString>> paramsOpenAnswers;
  std::deque<std::optional<TSweepChoice>> sweepAnswers;
  // What the user does while a sweep's progress dialog is open.
  std::function<void(TPassControl&)> inSweepProgressDialog;
  // The label of the sweep's progress dialog as it reads now, while it is open.
  TProgressLabel sweepProgressLabel;

  // The picture menu's action to pick in each menu shown, by object name, in
  // turn; nothing left closes the menu without a pick.
  std::deque<QString> menuPicks;

  int passes = 0;
  std::vector<TShownMenu> menus;
  std::vector<TShownErrorBox> errorBoxes;
  std::vector<TShownProgressDialog> progressDialogs;
  std::vector<TSaveDialogRequest> saveRequests;
  std::vector<TSaveDialogRequest> paramsSaveRequests;
  std::vector<QString> paramsOpenFolders;
  std::vector<TSweepChoice> sweepRequests;
  std::vector<TFigureChoice> figureRequests;   // the choice each figure dialog was opened with
  std::deque<std::optional<TFigureChoice>> figureAnswers;  // what each figure dialog gives back (nothing: cancelled)
  std::vector<TShownProgressDialog> sweepProgressDialogs;
  std::unique_ptr<TForm1> form;

  TForm1& Create();
  // Shows the window as the program does and waits until it is active.
  bool ShowAndActivate();

  QLineEdit* Field(const char* name) const;
  void ResetCounts();
};

// The one Form1 that exists, also while it is being built.
const TForm1* FormBeingBuilt();

// A pass that only reads the parameters, for tests that watch what a pass
// was asked to draw rather than the drawing itself.
TTestPass ElevationRecorder(std::vector<int>& elevations);

}  // namespace pexolar::test
