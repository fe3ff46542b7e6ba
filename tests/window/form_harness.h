#pragma once
// Builds Form1 with its error box and save dialog replaced by recorders, so
// that no test waits in a modal loop, and with every drawing pass counted.

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/elevation_scroll_bar.h"
#include "app/main_window.h"
#include "app/picture_view.h"

namespace pexolar::test {

struct TShownErrorBox {
  QString caption;
  QString text;
  bool windowVisible;  // whether Form1 was already on screen
  QImage pictureOnScreen;  // what Image1 showed while the box was open
};

class TFormHarness {
 public:
  // The pass the form runs; the real one unless a test replaces it before
  // Create().
  TDrawingPass pass = RunDrawingPass;
  // Answers of the save dialog in turn; nothing left means Cancel.
  std::deque<std::optional<QString>> saveAnswers;

  int passes = 0;
  std::vector<TShownErrorBox> errorBoxes;
  std::vector<TSaveDialogRequest> saveRequests;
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
TDrawingPass ElevationRecorder(std::vector<int>& elevations);

}  // namespace pexolar::test
