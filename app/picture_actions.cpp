// Form1's picture menu actions and its drop target: copying, parameter files
// and sweeps.

#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>
#include <atomic>
#include <future>

#include "app/application_title.h"
#include "app/gaze_turn_panel.h"
#include "app/elevation_scroll_bar.h"
#include "app/main_window.h"
#include "app/picture_view.h"
#include "app/render_program.h"
#include "core/errors.h"
#include "export/params/command_line_text.h"
#include "export/formats/encode_error.h"
#include "export/figures/figure_file.h"
#include "export/formats/image_format.h"
#include "export/formats/picture_params.h"
#include "export/sweeps/stimulus_request.h"
#include "export/sweeps/sweep_request.h"
#include "export/params/write_target.h"
#include "render/picture_overlay.h"
#include "render/watched_job.h"

namespace pexolar {

namespace {

// A table's manifest holds each frame's geometry but no turn: a table is
// drawn for the straight gaze only, as on the command line.
constexpr const char* kTurnedTableRefusal =
    "The geometry a table's manifest holds of a turned gaze is not worked out yet; put the gaze straight ahead "
    "(View…) to draw it";

// Nor does it hold a room's faces, as on the command line.
constexpr const char* kRoomTableRefusal =
    "A table's manifest holds the floor's geometry only; choose the floor alone (View…, Room) to draw it";

// A file name as the core reads it: the bytes the system uses for it.
std::string LocalName(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

// The figure options of a sweep dialog's choice, in its projection and the
// window's turn and room; a caption the options do not take is refused,
// naming it.
TFigureOptions SweepFigureOf(const TSweepChoice& choice, const TPictureLayout& window) {
  TFigureOptions figure;
  std::string why;
  if (choice.lines) ApplyFigureArg(figure, {"--style", "lines"}, why);
  if (!choice.caption.isEmpty() && !ApplyFigureArg(figure, {"--caption", choice.caption.toStdString()}, why))
    throw ESweepError(why);
  figure.projection = choice.projection;
  figure.turn = window.turn;
  figure.walls = window.walls;
  return figure;
}

}  // namespace

void TForm1::CopyPicture() { QGuiApplication::clipboard()->setImage(CanvasImage(session_.Canvas())); }

void TForm1::CopyCommandLine() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(
      RenderCommandLine(FieldTexts(), "pexolar.png", QFile::encodeName(RenderProgramForThisRun()).toStdString(), layout_)));
}

void TForm1::SaveParams() {
  const QString folder = paramsFileName_.isEmpty() ? QDir::homePath() : QFileInfo(paramsFileName_).path();
  const std::optional<QString> chosen = services_.paramsSaveDialog(this, {folder, paramsFileName_});
  if (!chosen || chosen->isEmpty()) return;
  paramsFileName_ = *chosen;
  const TParamFile file{FieldTexts(), layout_.turn, layout_.walls};
  RunFileJob(kSavingParameters,
             [&](TPassControl& control) { SaveParamFile(LocalName(*chosen), file, &control.cancelRequested); });
}

void TForm1::LoadParams() {
  const QString folder = paramsFileName_.isEmpty() ? QDir::homePath() : QFileInfo(paramsFileName_).path();
  const std::optional<QString> chosen = services_.paramsOpenDialog(this, folder);
  if (!chosen || chosen->isEmpty()) return;
  LoadParamsFrom(*chosen);
}

void TForm1::LoadParamsFrom(const QString& fileName) {
  // Nothing changes unless the whole file is good. The file's turn (straight
  // when it names none) and its room (the floor alone when it names no
  // face) replace the window's, in one pass with the fields.
  TParamFile file;
  if (!RunFileJob(kReadingParameters,
                  [&](TPassControl& control) { file = LoadParamFile(LocalName(fileName), &control.cancelRequested); }))
    return;
  paramsFileName_ = fileName;
  for (size_t i = 0; i < kDrawParamFields.size(); ++i) {
    Field(kDrawParamFields[i].control)->setText(QString::fromStdString(file.texts[i]));
  }
  layout_.turn = file.turn;
  if (turnPanel_) turnPanel_->SetTurn(file.turn);
  KeepRoom(RoomOfWalls(file.walls));
  Button1Click();
}

void TForm1::ExportSweep() {
  if (lastSweep_.param.isEmpty()) {
    lastSweep_.param = QString::fromUtf8(kDrawParamFields[0].optionName);
    lastSweep_.from = "0";
    lastSweep_.to = "90";
    lastSweep_.step = "15";
    lastSweep_.fileName = QDir(QDir::homePath()).filePath("sweep.gif");
    lastSweep_.frameNames = QDir(QDir::homePath()).filePath("stim-{row:04}.png");
  }
  // The projection and the geometry shown open as the window shows them now.
  lastSweep_.projection = layout_.projection;
  lastSweep_.overlay = overlayParts_;
  const std::optional<TSweepChoice> choice = services_.sweepDialog(this, lastSweep_);
  if (!choice) return;
  lastSweep_ = *choice;
  if (choice->byTable) return ExportTable(*choice);
  TSweepJob job = SweepJobFor(choice->param.toStdString(), choice->from.toStdString(), choice->to.toStdString(),
                              choice->step.toStdString(), LocalName(choice->fileName), FieldTexts());
  // As pexolar-render --sweep draws it with --style, --caption, --projection
  // and --overlay.
  job.figure = SweepFigureOf(*choice, layout_);
  job.layout = layout_;
  job.layout.projection = choice->projection;
  job.overlay = choice->overlay;

  // Like a pass: on a thread of its own, with the window taking no input.
  passRunning_ = true;
  const auto sweepOver = qScopeGuard([this] { passRunning_ = false; });
  TPassControl control;
  const int64_t frames = job.sweep.frames;
  job.progress = [&control, frames](int64_t done) {
    control.fractionDone = static_cast<double>(done) / static_cast<double>(frames);
  };
  job.cancelled = &control.cancelRequested;
  std::future<std::optional<std::vector<uint8_t>>> sweep = RunWatchedJob(
      control, [&job] { return RunSweep(job); }, services_.progressDelay,
      [this, &control](const TJobOver& jobOver) {
        ScrollBar1->CancelMouseMode();
        services_.sweepProgressDialog(
            isVisible() ? this : nullptr, ApplicationTitle(), [] { return QString::fromUtf8(kDrawingFrames); }, control,
            [&jobOver] { return jobOver(std::chrono::milliseconds(0)); });
      });
  try {
    // An animation is written whole, once every frame is drawn.
    if (const std::optional<std::vector<uint8_t>> animation = sweep.get()) {
      passRunning_ = false;
      RunFileJob(kSavingAnimation, [&](TPassControl& writing) {
        WriteTarget(FrameFileName(job.output, 0), *animation, &writing.cancelRequested);
      });
    }
  } catch (const EPassCancelled&) {
    // The user asked for it: frame files already written stay.
  }
}

void TForm1::ExportTable(const TSweepChoice& choice) {
  if (!layout_.turn.IsStraight()) throw ESweepError(kTurnedTableRefusal);
  if (!layout_.walls.IsEmpty()) throw ESweepError(kRoomTableRefusal);
  TPictureLayout layout = layout_;
  layout.projection = choice.projection;
  TStimulusJob job = StimulusJobFor(LocalName(choice.table), LocalName(choice.frameNames), LocalName(choice.manifest),
                                    FieldTexts(), layout, SweepFigureOf(choice, layout_));
  job.valuesFrom = "the fields";
  // Every row is read and checked before anything is drawn, on a worker: a
  // table may be long, or a FIFO nobody writes.
  TStimulusPlan plan;
  if (!RunFileJob(kCheckingConditions, [&](TPassControl& checking) {
        TStimulusJob checked = job;
        checked.cancelled = &checking.cancelRequested;
        plan = CheckStimulusSet(checked);
      }))
    return;

  // Like a sweep: on a thread of its own, with the window taking no input.
  passRunning_ = true;
  const auto tableOver = qScopeGuard([this] { passRunning_ = false; });
  TPassControl control;
  std::atomic<int64_t> framesDone{0};
  const int64_t frames = plan.Frames();
  job.cancelled = &control.cancelRequested;
  job.progress = [&control, &framesDone](int64_t done, int64_t all) {
    framesDone = done;
    control.fractionDone = static_cast<double>(done) / static_cast<double>(all);
  };
  // A row that fails is in the manifest and the run goes on, as on the
  // command line; the first is told once the run is over.
  std::string firstFailure;
  job.rowFailed = [&firstFailure](const std::string& message) {
    if (firstFailure.empty()) firstFailure = message;
  };
  const TProgressLabel label = [&framesDone, frames] {
    return QString::fromUtf8(kDrawingFrames) + QStringLiteral("\nframe %1 of %2").arg(framesDone.load()).arg(frames);
  };
  TStimulusReport report;
  std::future<void> run = RunWatchedJob(
      control, [&job, &plan, &report] { RunStimulusSet(job, plan, report); }, services_.progressDelay,
      [this, &control, &label](const TJobOver& jobOver) {
        ScrollBar1->CancelMouseMode();
        services_.sweepProgressDialog(isVisible() ? this : nullptr, ApplicationTitle(), label, control,
                                      [&jobOver] { return jobOver(std::chrono::milliseconds(0)); });
      });
  try {
    run.get();
  } catch (...) {
    // The user asked for it: whatever stopped the run is moot; the frames
    // written stay, and the manifest lists exactly them.
    if (control.cancelRequested) return;
    throw;
  }
  if (report.rowsFailed > 0) {
    const auto shown = [](const std::string& name) { return ShownInMessage(name); };
    throw EStimulusSetError(firstFailure + "\n" + StimulusWrittenText(plan, report, true, shown));
  }
}

bool TForm1::RunFileJob(const QString& label, const std::function<void(TPassControl& control)>& job) {
  passRunning_ = true;  // no handler runs meanwhile, as during a pass
  const auto over = qScopeGuard([this] { passRunning_ = false; });
  TPassControl control;
  control.fractionDone = kFractionUnknown;  // reading, writing and encoding cannot tell; a pass in the job can
  std::future<void> done = RunWatchedJob(
      control, [&job, &control] { job(control); }, services_.progressDelay,
      [this, &label, &control](const TJobOver& jobOver) {
        ScrollBar1->CancelMouseMode();
        const auto jobIsOver = [&jobOver] { return jobOver(std::chrono::milliseconds(0)); };
        services_.progressDialog(isVisible() ? this : nullptr, ApplicationTitle(), label, control, jobIsOver);
        AwaitJobEnd(control, jobIsOver);
      });
  try {
    done.get();
  } catch (...) {
    if (control.cancelRequested) return false;  // the user asked for it: whatever stopped the job is moot
    throw;
  }
  return !control.cancelRequested;  // a job may end before it sees the Cancel; its result is dropped all the same
}

std::optional<QString> TForm1::DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile()) {
    return std::nullopt;
  }
  return data->urls().first().toLocalFile();
}

bool TForm1::TakeDrop(QEvent* event) {
  if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop) {
    return false;
  }
  auto* drop = static_cast<QDropEvent*>(event);
  const std::optional<QString> file = DroppedFile(drop->mimeData());
  if (!file || passRunning_) return false;
  drop->acceptProposedAction();
  if (event->type() == QEvent::Drop) Handle([this, name = *file] { LoadParamsFrom(name); });
  return true;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!TakeDrop(event)) QWidget::dragEnterEvent(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  if (!TakeDrop(event)) QWidget::dragMoveEvent(event);
}

void TForm1::dropEvent(QDropEvent* event) {
  if (!TakeDrop(event)) QWidget::dropEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The fields take text drops themselves; a file is the window's.
  if (TakeDrop(event)) return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace pexolar

namespace pexolar {

void TForm1::SaveFigure() {
  const TParamTexts texts = FieldTexts();
  // The projection and the geometry shown open as the window shows them now.
  TFigureChoice initial = StoredFigureChoice();
  initial.options.projection = layout_.projection;
  initial.options.turn = layout_.turn;
  initial.options.walls = layout_.walls;
  initial.overlay = overlayParts_;
  initial.options.fieldDeg.reset();  // a crop is chosen for one figure, not kept for the next
  std::optional<TFigureChoice> choice = services_.figureDialog(this, initial, texts);
  if (!choice) return;
  // A name whose extension names another format takes the chosen one's:
  // never an SVG in a file called .pdf.
  choice->fileName = QString::fromStdString(NameForFormat(choice->fileName.toStdString(), choice->format));
  StoreFigureChoice(*choice);
  if (const std::optional<std::string> problem = FigureFormatProblem(choice->options, choice->format))
    throw EEncodeError(*problem);
  // The dialog does not offer the turn and the room: the figure is of the
  // picture as the window turns it and the faces it shows.
  choice->options.turn = layout_.turn;
  choice->options.walls = layout_.walls;
  // Drawn, encoded and written on a worker: a large figure takes a while.
  // The same bytes as pexolar-render with the same options: the plain
  // picture when they are the defaults, else the figure; either with the
  // geometry chosen over it.
  TPictureLayout layout = layout_;
  layout.projection = choice->options.projection;
  layout.fieldDeg = choice->options.fieldDeg.value_or(0);
  RunFileJob(kSavingFigure, [&](TPassControl& control) {
    const TDrawParams params = ConvertParamTexts(texts);
    TPictureInfo info{texts};
    info.turn = layout.turn;
    info.walls = layout.walls;
    info.stop = &control.cancelRequested;
    // The picture itself is drawn for the plain file, and for the geometry
    // over a figure, whose labels keep clear of the picture's dots.
    const bool plain = choice->options.IsPlain();
    TCanvas canvas;
    if (plain || choice->overlay != OverlayNone) RunFastDrawingPass(canvas, [&] { return params; }, &control, layout);
    const std::optional<TPictureOverlay> overlay = OverlayOverPicture(params, layout, choice->overlay, canvas);
    if (overlay) info.overlay = &*overlay;
    const std::vector<uint8_t> bytes =
        plain ? EncodePicture(choice->format, canvas, info)
              : EncodeFigure(choice->format, params, choice->options, info, std::nullopt, &control.cancelRequested);
    // The drawing, the encoding and the writing all look at Cancel; one that
    // comes between them still writes nothing.
    if (control.cancelRequested) throw EPassCancelled();
    WriteTarget(LocalName(choice->fileName), bytes, &control.cancelRequested);
  });
}

}  // namespace pexolar
