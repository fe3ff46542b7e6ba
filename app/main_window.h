#pragma once
// Form1: the program's one window. The picture on the left, the 18 parameter
// fields with their captions, the elevation scroll bar and three buttons on
// the right. Its handlers are the program's only reactions to the user.

#include <QWidget>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/error_box.h"
#include "app/figure_dialog.h"
#include "app/open_dialog.h"
#include "app/picture_menu.h"
#include "app/progress_dialog.h"
#include "app/room_choice.h"
#include "app/save_dialog.h"
#include "app/sweep_dialog.h"
#include "core/draw_params.h"
#include "export/params/long_lines.h"
#include "export/params/param_file.h"
#include "render/canvas.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"
#include "render/pass_control.h"
#include "render/picture_layout.h"

#include "render/picture_overlay.h"
#include "render/picture_session.h"
#include "render/plane_geometry.h"
#include "render/retina_readout.h"

class QAction;
class QFrame;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMoveEvent;
class QScrollArea;
class QMimeData;
class QPushButton;

namespace pexolar {

class TElevationScrollBar;
class TGazeTurnPanel;
class TLargeView;
class TLessonPanel;
class TPictureView;
class TPlanView;

// Runs one drawing pass on the canvas with the given parameter reader,
// reporting to the control and stopping when it asks to. Runs on a thread of
// its own, so it must not touch any widget.
using TDrawingPass = std::function<void(TCanvas&, const TReadDrawParams&, TPassControl*, const TPictureLayout&)>;

// What the window leaves to the outside: the error box, the save dialog, the
// drawing pass itself, and how long a pass runs before its progress dialog
// shows, each replaceable (tests do so to avoid modal loops and real waits,
// and to watch the passes).
struct TFormServices {
  TErrorBox errorBox = ShowErrorBox;
  TSaveDialogExecutor saveDialog = ExecuteFileDialog;
  TDrawingPass drawingPass = RunFastDrawingPass;
  std::chrono::milliseconds progressDelay{300};
  TProgressDialog progressDialog = ExecuteProgressDialog;
  // The picture menu's dialogs: where to save and load parameters, what to
  // sweep, and the sweep's progress.
  TSaveDialogExecutor paramsSaveDialog = ExecuteFileDialog;
  TOpenDialogExecutor paramsOpenDialog = ExecuteOpenFileDialog;
  TSweepDialogExecutor sweepDialog = ExecuteSweepDialog;
  TCountingProgressDialog sweepProgressDialog = ExecuteCountingProgressDialog;
  // "Save figure…": how the figure looks and where it goes.
  TFigureDialogExecutor figureDialog = ExecuteFigureDialog;
  // How the picture's menu is shown.
  TMenuExecutor pictureMenu = ExecuteMenu;
};

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Builds every control, then runs FormCreate; an error there is shown in
  // the error box before the window is ever shown.
  explicit TForm1(TFormServices services = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  QFrame* Panel1 = nullptr;
  TPictureView* Image1 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  TElevationScrollBar* ScrollBar1 = nullptr;
  std::unique_ptr<TSaveDialog> SaveDialog1;
  QPushButton* Button2 = nullptr;

  // "Close": closes the window, which ends the program.
  void Button4Click();
  // "draw lines": one drawing pass from the fields' texts.
  void Button1Click();
  // The scroll bar moved: its position goes into Edit1, then one pass.
  void ScrollBar1Change();
  // Prepares the picture and the save dialog, draws, and picks Edit1.
  void FormCreate();
  // "save image": the picture under a name the user picks, in the format
  // the name asks for (a BMP unless it ends in .png, .svg, .pdf or .gif).
  void Button2Click();

  // The 18 parameters from the fields' texts, strictly in reading order.
  TDrawParams ReadDrawParams() const;

  // The picture being drawn (Image1 shows it once a pass is over).
  const TCanvas& Canvas() const { return session_.Canvas(); }
  // The picture and what follows its pass: texts, readout, geometry, ghost.
  const TPictureSession& Session() const { return session_; }

  // Shows the window for the first time, centred on the screen. Where the
  // window with its frame is larger than the screen's free area, it is made
  // as large as that area, its controls scroll inside it (FitArea), and it
  // is centred in that area instead.
  void ShowCentred();
  // The scroll area that holds Panel1 once the window has been made to fit
  // a small screen; nothing while the window has its own size.
  QScrollArea* FitArea() const { return fitArea_; }
  // Where Panel1's controls and captions are on the screen now, the picture
  // left out: what a window opened beside the form should not cover.
  std::vector<QRect> ControlAreas() const;
  // Places a window of the form's (the plan view, a dialog) by the form, at
  // its present size: beside it where there is room, else where it covers
  // the fewest of the form's controls; never off the screen.
  void PlaceBeside(QWidget& window) const;

  // Opens the plan view ("Plane from above", Ctrl+P), or raises it.
  void ShowPlanView();
  // The plan view once it has been opened, else nothing.
  TPlanView* PlanView() const { return planView_.get(); }
  // Opens the picture filling this window's screen, for a projector ("View
  // large", F11), or raises it.
  void ShowLargeView();
  TLargeView* LargeView() const { return largeView_.get(); }
  // The picture's menu at a global position.
  void ShowPictureMenu(QPoint globalPos);
  // The label that follows the pointer over the picture.
  QLabel* ReadoutLabel() const { return readoutLabel_.get(); }
  // The readout of the last pass; nothing when it read no parameters.
  const TRetinaReadout* Readout() const { return session_.Readout(); }
  // The parts of the geometry shown over the picture (TOverlayPart bits);
  // none at start. Switching one redraws the overlay, not the picture.
  unsigned OverlayParts() const { return overlayParts_; }
  void ToggleOverlayPart(unsigned part);
  // "Keep as ghost": freezes the picture as it is now, shown in a light
  // colour under the following passes on the screen (not in what is saved
  // or copied), until switched off.
  void ToggleGhost();
  bool HasGhost() const { return session_.HasGhost(); }
  // The projection the picture is drawn in (the "Projection" submenu);
  // equidistant at start. Choosing one draws the picture again in it.
  TProjection Projection() const { return layout_.projection; }
  void SetProjection(TProjection projection);
  // The gaze turned beyond the elevation, yaw and roll (the "View…" panel,
  // Ctrl+Shift+G, and a drag with Shift on the picture); straight at start.
  // Setting it draws the picture again; the overlays, the readout and the
  // plan view's marker follow the turn.
  TGazeTurn GazeTurn() const { return layout_.turn; }
  void SetGazeTurn(TGazeTurn turn);
  // The room around the eye (the "View…" panel's "Room" group, a file, a
  // picture or a lesson): the floor alone at start. Setting it draws the
  // picture again with the faces that show.
  const TRoomChoice& Room() const { return room_; }
  void SetRoom(const TRoomChoice& room);
  // Opens the "View…" panel beside the window, or raises it.
  void ShowTurnPanel();
  TGazeTurnPanel* TurnPanel() const { return turnPanel_.get(); }

  // The window's command of that name ("SaveFigure", "ShowHorizon",
  // "DrawLines", ...): one action, added to the window once, that its key
  // and every menu share.
  QAction* Action(const char* name) const;

  // Runs a handler unless a pass is running; an error escaping it goes to
  // the error box.
  void Handle(void (TForm1::*handler)());
  void Handle(const std::function<void()>& action);

  // The picture menu's actions, run through Handle.
  // "Copy picture": the canvas as an image on the clipboard.
  void CopyPicture();
  // "Copy command line": the pexolar-render command for the fields' texts.
  void CopyCommandLine();
  // "Save parameters…": the fields' texts as a parameter file.
  void SaveParams();
  // "Load parameters…": a parameter file or a picture Pexolar wrote.
  void LoadParams();
  // Fills the 18 fields from a parameter file or picture, then draws as
  // "draw lines" does; the scroll bar stays where it is.
  void LoadParamsFrom(const QString& fileName);
  // Runs a load or a save on a worker, so that a FIFO, a slow device or a
  // large figure never freezes the window: the progress dialog, saying
  // label, comes after the quiet time and its Cancel ends the wait. False
  // when cancelled; errors go on as thrown.
  bool RunFileJob(const QString& label, const std::function<void(TPassControl& control)>& job);
  // "Export sweep…": one picture per value of a parameter, or an animation;
  // or one picture per row of a conditions table, with a manifest.
  void ExportSweep();
  // Asks how a figure of the picture should look and writes it.
  void SaveFigure();
  // A lesson from the "Lessons" submenu: its texts in the fields, the
  // scroll bar's thumb at its elevation, the overlays that make its point
  // switched on, and its caption, question and buttons in a strip the
  // window grows by under the picture; then draws.
  void LoadLesson(const std::string& name);
  // "Next lesson" and "Previous lesson": the lesson after or before the one
  // shown, round the list; the first or the last when none is shown.
  void NextLesson();
  void PreviousLesson();
  // "Show the answer" to the shown lesson's question.
  void ShowLessonAnswer();
  // "End lesson": the strip goes, the window has its own size again; the
  // fields keep their texts, and the lesson's room goes (drawn again
  // without it).
  void EndLesson();
  // The lesson shown, if any, by its place in Lessons().
  std::optional<size_t> LessonShown() const { return lessonShown_; }
  // The strip under the picture while a lesson is shown, and its caption.
  TLessonPanel* LessonPanel() const { return lessonPanel_; }
  QLabel* LessonCaption() const;
  // "Reach the vanishing points": makes the lines of every family that draws
  // lines long enough to reach them, or, when they already do, puts their
  // lengths back; then draws. Checked after a pass whose lines reach them.
  void ToggleLongLines();
  // "Reset to defaults": the 18 default texts, the thumb at 0, the gaze
  // straight, no room, no lesson; then draws.
  void ResetToDefaults();

 protected:
  void moveEvent(QMoveEvent* event) override;
  // A parameter file or picture dropped anywhere on the window is loaded.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The Menu key on a button or the scroll bar opens the picture's menu,
  // the window's only one.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CreateControls();
  void ConnectHandlers();
  void ConnectShortcuts();
  // Adds one command to the window: its action with its key, which runs run.
  QAction* AddCommand(const char* name, const QString& text, const QKeySequence& key, const std::function<void()>& run);
  // Shift+F10: the context menu of the control that has the focus, as the
  // Menu key opens it.
  void MenuKey();
  // The one local file a drag carries, if it carries just that.
  static std::optional<QString> DroppedFile(const QMimeData* data);
  // Takes drag events meant for this window (also over a field); true when taken.
  bool TakeDrop(QEvent* event);
  QLineEdit* Field(const char* name) const;
  // The lesson commands, their strip and the long-lines switch.
  void ConnectLessons();
  // The "View…" command and the picture's turning drag.
  void ConnectGazeTurn();
  // A drag on the picture moved by offset pixels from where it began
  // (nothing: it ended): yaw across, elevation up and down.
  void TurnDrag(std::optional<QPoint> offset);
  // Takes the room into the layout and the panel, without drawing.
  void KeepRoom(const TRoomChoice& room);
  // Whether the last pass drew a turned gaze.
  bool PictureTurned() const { return !session_.Layout().turn.IsStraight(); }
  // The strip under the picture, made when a lesson is shown.
  void CreateLessonPanel();
  // Tab goes from "save image" through the lesson strip's buttons.
  void ApplyLessonTabChain();
  // The lesson's strip goes and its commands are disabled; nothing is drawn.
  void CloseLessonStrip();
  // Shows the lesson at this place in Lessons() and draws it.
  void ShowLesson(size_t place);
  // The window's height follows the strip: grown by it while a lesson is
  // shown, the design's own otherwise.
  void FitLessonPanel();
  // Puts the thumb where the elevation text says, when it is one of the
  // scroll bar's positions, without the scroll bar's own change handler.
  void MoveThumbTo(const std::string& elevationText);
  // After each pass: the lesson's changed-since note and the long-lines check.
  void FollowPass();
  // Puts the texts into the 18 fields, in table order.
  void SetFieldTexts(const TParamTexts& texts);
  // The texts of the 18 parameter fields, by field name.
  TParamTexts FieldTexts() const;
  // Every pass goes through here. It runs on another thread while this one
  // waits, first without handling any event, then in the progress dialog.
  void RunPass();
  void ShowError(const std::exception& error);
  // The picture's description for screen readers, after a pass.
  void DescribePicture();
  // The overlays that link the picture and the plan view.
  void ConnectReadout();
  void PointerOnPicture(std::optional<QPoint> pixel, QPoint globalPos);
  // The point the plan view marks for a pixel of the picture: the plane's
  // point seen there, or the point of a face beside it whose dot is there.
  std::optional<TPlanePointF> PlanPointSeenAt(QPoint pixel) const;
  // How much the readout label would hide at a place of the screen.
  double ReadoutCrowding(const QRect& place) const;
  // What the progress dialog and the error box of a pass open over: the
  // large view while it is the active window, else this one once shown.
  QWidget* PassDialogParent();
  // Adds the commands a presenter runs from the large view to it.
  void GivePresenterCommands(QWidget& view) const;
  // Tab goes through the controls in the order of their numbers.
  void ApplyTabChain();
  // Makes the window fit the free area for a frame of the given
  // decorations, if it does not; true when its size changed.
  bool FitInto(const QRect& available, const QSize& decorations);
  // The size the window has where the screen has room for it: the design's,
  // and the lesson strip's under it while a lesson is shown; where the
  // screen has not, the window fits the screen and scrolls that.
  void SetDesignedSize(const QSize& designed);
  // What the form's controls and the lesson strip are children of: the
  // window, or the scrolled content once the window fits a small screen.
  QWidget* FormContent();
  // Once shown: fits the window again, and centres it in the free area,
  // when its frame's decorations have changed (a window manager adds its
  // title bar some time after the window is shown).
  void RefitForDecorations();
  void PointerOnPlan(std::optional<TPlanePointF> point);
  void LinePicked(std::optional<TLineId> line);
  // The frames of a conditions table, as the sweep dialog chose them: every
  // row checked first, then drawn on a worker with the sweep's progress
  // dialog; a Cancel keeps the whole frames written and the manifest of them.
  void ExportTable(const TSweepChoice& choice);
  // Builds the switched-on overlay for the last pass and shows it.
  void ShowOverlay();
  // Hands the canvas to Image1, with the ghost under it when one is kept.
  void ShowPicture();

  TFormServices services_;
  TPictureSession session_;  // the picture, and what follows its pass
  bool passRunning_ = false;  // no handler runs while this is set
  unsigned overlayParts_ = OverlayNone;
  TPictureLayout layout_;           // the picture's projection, turn and faces; its size is always the default
  TRoomChoice room_;                // where layout_.walls come from
  // Both are windows of their own, outside the form's tree of widgets.
  std::unique_ptr<QLabel> readoutLabel_;
  std::unique_ptr<TPlanView> planView_;
  std::unique_ptr<TLargeView> largeView_;
  std::unique_ptr<TGazeTurnPanel> turnPanel_;
  // Where a turning drag began: the yaw, and the elevation when the field held a whole number.
  struct TTurnDragStart {
    int32_t yawDeg;
    std::optional<int32_t> elevationDeg;
  };
  std::optional<TTurnDragStart> turnDragStart_;
  const char* faultField_ = nullptr;  // the field a failed pass points at, until its error is shown
  TLessonPanel* lessonPanel_ = nullptr;
  std::optional<size_t> lessonShown_;
  TShortLineTexts shortLines_;  // what "Reach the vanishing points" replaced
  QString paramsFileName_;   // the last parameter file saved or loaded
  TSweepChoice lastSweep_;   // what the sweep dialog offers next
  QScrollArea* fitArea_ = nullptr;  // see FitArea()
  QWidget* fitContent_ = nullptr;   // what fitArea_ scrolls: Panel1 and the lesson strip
  QSize designedSize_;              // see SetDesignedSize
  bool shownCentred_ = false;       // ShowCentred has run
  QSize fittedDecorations_;         // the frame's decorations the window was last fitted for
};

}  // namespace pexolar
