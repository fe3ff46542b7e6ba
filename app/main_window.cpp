#include "app/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QAction>
#include <QToolTip>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <array>
#include <cmath>
#include <future>
#include <utility>

#include "app/application_title.h"
#include "app/elevation_scroll_bar.h"
#include "app/field_help.h"
#include "app/form_layout.h"
#include "app/gaze_turn_panel.h"
#include "app/lesson_panel.h"
#include "app/large_view.h"
#include "app/param_edit.h"
#include "app/picture_menu.h"
#include "app/picture_view.h"
#include "app/plan_view.h"
#include "app/readout_place.h"
#include "render/field_at_fault.h"
#include "render/room_geometry.h"
#include "render/readout_text.h"
#include "app/stand_in_fonts.h"
#include "app/window_place.h"
#include "core/errors.h"
#include "export/save_image.h"
#include "render/watched_job.h"

namespace pexolar {

namespace {

// The save dialog's initial folder. A drive path that no system without
// drive letters has; it is kept so that where such a folder exists (a
// mounted share of that name, say) the dialog still opens in it.
const char* const kInitialSaveFolder = "d:\\錯視図形";

void SetTextColor(QWidget* widget, TTextColor color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, TextColor(color));
  palette.setColor(QPalette::ButtonText, TextColor(color));
  palette.setColor(QPalette::Text, TextColor(color));
  widget->setPalette(palette);
}

QWidget* CreateControl(const TControlDesign& design, QWidget* panel) {
  const QString text = QString::fromUtf8(design.text);
  switch (design.kind) {
    case TControlKind::Label: {
      auto* label = new QLabel(text, panel);
      label->setAutoFillBackground(true);  // opaque, in the panel's colour
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case TControlKind::Image:
      return new TPictureView(panel);
    case TControlKind::Button: {
      auto* button = new QPushButton(text, panel);
      // Enter presses the focused button, also outside a dialog.
      button->setAutoDefault(true);
      return button;
    }
    case TControlKind::Edit:
      return new TParamEdit(text, panel);
    case TControlKind::ScrollBar: {
      auto* bar = new TElevationScrollBar(panel);
      bar->setRange(0, 90);
      bar->setSingleStep(15);
      bar->setPageStep(15);
      bar->setValue(0);
      return bar;
    }
  }
  return nullptr;
}

}  // namespace

TForm1::TForm1(TFormServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      SaveDialog1(std::make_unique<TSaveDialog>(services.saveDialog)),
      services_(std::move(services)) {
  setObjectName("Form1");
  setWindowTitle("Pexolar");
  setFont(FormFont());
  designedSize_ = QSize(kClientWidth, kClientHeight);
  setFixedSize(designedSize_);
  CreateControls();
  ConnectHandlers();
  ConnectReadout();
  ConnectShortcuts();
  ConnectLessons();
  ConnectGazeTurn();
  Handle(&TForm1::FormCreate);
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Panel1->setAutoFillBackground(true);
  Panel1->setGeometry(0, 0, kClientWidth, kClientHeight);

  for (const TControlDesign& design : kFormControls) {
    QWidget* control = CreateControl(design, Panel1);
    control->setObjectName(design.name);
    if (design.face != TFontFace::None) control->setFont(StandInFont(design.face, design.fontPixels));
    if (design.color != TTextColor::WindowText) SetTextColor(control, design.color);
    if (design.kind == TControlKind::Label) {
      control->move(design.left, design.top);
      control->adjustSize();  // labels size themselves to their text
    } else {
      control->setGeometry(design.left, design.top, design.width, design.height);
    }
  }
  ApplyTabChain();

  Image1 = Panel1->findChild<TPictureView*>("Image1");
  Button4 = Panel1->findChild<QPushButton*>("Button4");
  Button1 = Panel1->findChild<QPushButton*>("Button1");
  Edit1 = Field("Edit1");
  ScrollBar1 = Panel1->findChild<TElevationScrollBar*>("ScrollBar1");
  Button2 = Panel1->findChild<QPushButton*>("Button2");
}

void TForm1::ApplyTabChain() {
  std::array<QWidget*, kTabStops> tabChain{};
  for (const TControlDesign& design : kFormControls)
    if (design.tabOrder != kNoTabStop)
      tabChain.at(static_cast<size_t>(design.tabOrder)) = Panel1->findChild<QWidget*>(design.name);
  for (size_t i = 1; i < tabChain.size(); ++i) QWidget::setTabOrder(tabChain[i - 1], tabChain[i]);
}

bool TForm1::FitInto(const QRect& available, const QSize& decorations) {
  if (FittingClientSize(designedSize_, decorations, available) == designedSize_ && !fitArea_) return false;
  if (!fitArea_) {
    // The controls keep their places and sizes inside, the lesson strip
    // under them; only the window's view of them shrinks.
    fitContent_ = new QWidget;
    fitContent_->setObjectName("FitContent");
    fitContent_->resize(designedSize_);
    Panel1->setParent(fitContent_);
    Panel1->move(0, 0);
    if (lessonPanel_) lessonPanel_->setParent(fitContent_);
    fitArea_ = new QScrollArea(this);
    fitArea_->setObjectName("FitArea");
    fitArea_->setFrameShape(QFrame::NoFrame);
    fitArea_->setFocusPolicy(Qt::NoFocus);
    fitArea_->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    fitArea_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    fitArea_->setWidget(fitContent_);
    ApplyTabChain();  // moving Panel1 put its controls at the chain's end
    if (lessonPanel_) ApplyLessonTabChain();
    // Whatever takes the focus (Tab, a click, the field an error points
    // at) is scrolled into view.
    connect(qApp, &QApplication::focusChanged, fitArea_, [this](QWidget*, QWidget* now) {
      if (!now || !fitContent_->isAncestorOf(now)) return;
      // The whole control, not only a field's cursor as ensureWidgetVisible.
      const QRect area(now->mapTo(fitContent_, QPoint(0, 0)), now->size());
      fitArea_->ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + 1, area.height() / 2 + 1);
    });
    fitArea_->show();
  }
  const QSize most = FittingClientSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), decorations, available);
  const QSize bars(fitArea_->verticalScrollBar()->sizeHint().width(),
                   fitArea_->horizontalScrollBar()->sizeHint().height());
  const QSize client = ScrollingSize(designedSize_, most, bars);
  if (client == size()) return false;
  setFixedSize(client);
  fitArea_->setGeometry(rect());
  return true;
}

void TForm1::SetDesignedSize(const QSize& designed) {
  designedSize_ = designed;
  if (fitContent_) fitContent_->resize(designed);
  const QScreen* screen = this->screen();
  if (shownCentred_ && screen && FitInto(screen->availableGeometry(), frameGeometry().size() - size())) return;
  if (!fitArea_) setFixedSize(designed);
}

QWidget* TForm1::FormContent() { return fitContent_ ? fitContent_ : static_cast<QWidget*>(this); }

std::vector<QRect> TForm1::ControlAreas() const {
  std::vector<QRect> areas;
  for (const QWidget* control : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control == Image1 || !control->isVisible()) continue;
    QRect area(control->mapToGlobal(QPoint(0, 0)), control->size());
    // A control scrolled out of the window's view is not seen either way.
    const QWidget* view = fitArea_ ? fitArea_->viewport() : static_cast<const QWidget*>(this);
    area &= QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    if (!area.isEmpty()) areas.push_back(area);
  }
  return areas;
}

void TForm1::ConnectReadout() {
  ApplyControlHelp(Panel1);
  ApplyControlAccess(Panel1);
  // Like a tooltip: on top, never taking the focus or the pointer.
  readoutLabel_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
  readoutLabel_->setObjectName("Readout");
  readoutLabel_->setAttribute(Qt::WA_ShowWithoutActivating);
  readoutLabel_->setTextFormat(Qt::PlainText);
  readoutLabel_->setMargin(4);
  readoutLabel_->setPalette(QToolTip::palette());
  readoutLabel_->setAutoFillBackground(true);
  readoutLabel_->setFrameStyle(QFrame::Box | QFrame::Plain);
  Image1->onPointer = [this](std::optional<QPoint> pixel, QPoint globalPos) { PointerOnPicture(pixel, globalPos); };
  Image1->onMenu = [this](QPoint globalPos) { ShowPictureMenu(globalPos); };
}

void TForm1::ShowPictureMenu(QPoint globalPos) {
  readoutLabel_->hide();  // it would cover the menu
  const std::unique_ptr<QMenu> menu = BuildPictureMenu(*this);
  services_.pictureMenu(*menu, globalPos);
}

void TForm1::MenuKey() {
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus != Image1 && focus->window() == this) {
    // The same event as the Menu key's: a field and the scroll bar open
    // their own menus, the buttons pass it on to the window.
    const QPoint at = focus->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QApplication::sendEvent(focus, &event);
    return;
  }
  ShowPictureMenu(Image1->mapToGlobal(QPoint(16, 16)));
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    ShowPictureMenu(Image1->mapToGlobal(QPoint(16, 16)));
    event->accept();
  } else {
    QWidget::contextMenuEvent(event);
  }
}

void TForm1::ShowLargeView() {
  if (!largeView_) {
    largeView_ = std::make_unique<TLargeView>(*Image1, *ScrollBar1);
    GivePresenterCommands(*largeView_);
  }
  if (!largeView_->isVisible()) {
    // It fills this window's screen; F11 there makes it a window beside this one.
    PlaceBeside(*largeView_);
    largeView_->setScreen(screen());
    largeView_->showFullScreen();
  }
  largeView_->raise();
  largeView_->activateWindow();  // the presenter's keys go to it at once
  largeView_->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm1::GivePresenterCommands(QWidget& view) const {
  // The same actions as this window's: their keys work there too, and their
  // check marks and whether they can be chosen stay one. A right click
  // lists them in these groups.
  const auto separate = [&view] {
    auto* separator = new QAction(&view);
    separator->setSeparator(true);
    view.addAction(separator);
  };
  view.addAction(Action("DrawLines"));
  separate();
  for (const TOverlaySwitch& overlay : OverlaySwitches()) view.addAction(Action(overlay.name));
  view.addAction(Action("ReachVanishingPoints"));
  view.addAction(Action("KeepAsGhost"));
  separate();
  for (const char* lesson : kLessonCommands) view.addAction(Action(lesson));
}

QWidget* TForm1::PassDialogParent() {
  // A dialog under the full-screen view would be lost behind it, the window
  // waiting for an answer nobody sees.
  if (largeView_ && largeView_->isActiveWindow()) return largeView_.get();
  return isVisible() ? this : nullptr;
}

void TForm1::PlaceBeside(QWidget& window) const {
  // Its frame is not known before it is shown: take the form's decorations.
  // Where there is no room beside the form, it covers as few of the
  // form's controls as it can.
  const QSize decorations = frameGeometry().size() - size();
  const QScreen* screen = this->screen();
  const QRect place =
      LeastCoveringPlace(frameGeometry(), window.size() + decorations, screen->availableGeometry(), ControlAreas());
  window.resize(place.size() - decorations);
  window.move(place.topLeft());
}

void TForm1::ShowPicture() {
  // Without a ghost the canvas is shown as it is, with no copy of it.
  if (session_.HasGhost()) Image1->SetPicture(CanvasImage(session_.Shown()));
  else Image1->SetPicture(CanvasImage(session_.Canvas()));
  if (QAction* ghost = Action("KeepAsGhost")) ghost->setChecked(session_.HasGhost());
}

void TForm1::ToggleGhost() {
  if (session_.HasGhost()) session_.DropGhost();
  else session_.KeepGhost();
  ShowPicture();
}

void TForm1::SetProjection(TProjection projection) {
  layout_.projection = projection;
  RunPass();
}

void TForm1::ToggleOverlayPart(unsigned part) {
  overlayParts_ ^= part;
  ShowOverlay();
}

void TForm1::ShowOverlay() {
  for (const TOverlaySwitch& overlay : OverlaySwitches())
    if (QAction* action = Action(overlay.name)) action->setChecked(overlayParts_ & overlay.part);
  Image1->SetOverlay(session_.SharedOverlay(overlayParts_));
}

void TForm1::ShowPlanView() {
  if (!planView_) {
    planView_ = std::make_unique<TPlanView>();
    planView_->onPointer = [this](std::optional<TPlanePointF> point) { PointerOnPlan(point); };
    planView_->onPick = [this](std::optional<TLineId> line) { LinePicked(line); };
    planView_->SetReadout(session_.SharedReadout());
    PlaceBeside(*planView_);
  }
  planView_->show();
  planView_->raise();
  planView_->setFocus(Qt::ActiveWindowFocusReason);  // its keys work once it is active
}

void TForm1::PointerOnPicture(std::optional<QPoint> pixel, QPoint globalPos) {
  if (!pixel) {
    readoutLabel_->hide();
    if (planView_) planView_->SetMarker(std::nullopt);
    return;
  }
  // What the picture shows there: the ghost lies only where it shows white.
  readoutLabel_->setText(QString::fromStdString(session_.ReadoutAt(pixel->x(), pixel->y())));
  readoutLabel_->adjustSize();
  const QScreen* screen = QGuiApplication::screenAt(globalPos);
  if (!screen) screen = this->screen();
  readoutLabel_->move(ReadoutPlace(readoutLabel_->size(), globalPos, screen->availableGeometry(),
                                   [this](const QRect& place) { return ReadoutCrowding(place); }));
  readoutLabel_->show();
  if (planView_ && session_.Readout()) planView_->SetMarker(PlanPointSeenAt(*pixel));
}

std::optional<TPlanePointF> TForm1::PlanPointSeenAt(QPoint pixel) const {
  const TRetinaReadout& readout = *session_.Readout();
  // Where a face beside the floor drew the pixel's dot, and no floor's dot
  // lies under it, the face's point seen from above, as the readout names it.
  const TPlaneGeometry* geometry = session_.Layout().walls.IsEmpty() ? nullptr : session_.Geometry();
  if (const TRoomGeometry* room = geometry ? geometry->Room() : nullptr;
      room && readout.FirstDotAt(pixel.x(), pixel.y()).kind == TDotFinding::TKind::NoDot)
    if (const std::optional<TWallSample> wall = room->FirstWallDotAt(pixel.x(), pixel.y())) {
      const TFrameVector point = FacePoint(wall->face, session_.Layout().walls.Of(wall->face)->distance, wall->a, wall->b);
      return TPlanePointF{static_cast<double>(point.x), static_cast<double>(point.y)};
    }
  return PlanePointAt(readout.State(), {pixel.x() + 0.5, pixel.y() + 0.5}, session_.Layout());
}

double TForm1::ReadoutCrowding(const QRect& place) const {
  // Every pixel of the window beside the picture hides a control; over the
  // picture only its dots count.
  const QRect picture(Image1->mapToGlobal(QPoint(0, 0)), Image1->size());
  const QRect overWindow = place & frameGeometry(), overPicture = place & picture;
  double crowding = static_cast<double>(overWindow.width()) * overWindow.height() -
                    static_cast<double>(overPicture.width()) * overPicture.height();
  const QImage& image = Image1->Picture();
  const QRect pixels = overPicture.translated(-picture.topLeft()) & image.rect();
  if (pixels.isEmpty() || image.format() != QImage::Format_RGB888) return crowding;
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
    const uchar* row = image.constScanLine(y) + 3 * pixels.left();
    for (int x = 0; x < pixels.width(); ++x, row += 3) crowding += (row[0] & row[1] & row[2]) != 255;
  }
  return crowding;
}

void TForm1::PointerOnPlan(std::optional<TPlanePointF> point) {
  std::optional<QPoint> marker;
  const TRetinaReadout* readout = session_.Readout();
  if (point && readout && std::fabs(point->x) < 2147483647.0 && std::fabs(point->y) < 2147483647.0) {
    // The dot of the whole-numbered point nearest to the pointer.
    TProjectionState state = readout->State();
    const auto x = static_cast<int32_t>(std::lround(point->x)), y = static_cast<int32_t>(std::lround(point->y));
    if (const std::optional<double> phi = ProjectToRetina(state, x, y))
      if (const std::optional<TDotCentre> dot = RetinaDotCentreIn(layout_, *phi, state.AzimuthCos, state.AzimuthSin))
        marker = QPoint(dot->px, dot->py);
  }
  Image1->SetMarker(marker);
}

void TForm1::LinePicked(std::optional<TLineId> line) {
  std::vector<QPoint> dots;
  if (const TRetinaReadout* readout = session_.Readout(); line && readout) {
    for (const TDotCentre& d : readout->LineDots(line->family, line->line)) dots.emplace_back(d.px, d.py);
  }
  Image1->SetHighlight(std::move(dots));
}

void TForm1::ConnectHandlers() {
  connect(Button4, &QPushButton::clicked, this, [this] { Handle(&TForm1::Button4Click); });
  connect(Button1, &QPushButton::clicked, this, [this] { Handle(&TForm1::Button1Click); });
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { Handle(&TForm1::ScrollBar1Change); });
  connect(Button2, &QPushButton::clicked, this, [this] { Handle(&TForm1::Button2Click); });
}

QAction* TForm1::AddCommand(const char* name, const QString& text, const QKeySequence& key,
                            const std::function<void()>& run) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  action->setShortcutVisibleInContextMenu(true);
  connect(action, &QAction::triggered, this, run);
  addAction(action);
  return action;
}

QAction* TForm1::Action(const char* name) const { return findChild<QAction*>(name, Qt::FindDirectChildrenOnly); }

void TForm1::ConnectShortcuts() {
  // One action per command, added to the window once: its key works from
  // anywhere in the window, and the picture menu shows the same action.
  // F5 and Ctrl+S do what clicking "draw lines" and "save image" does.
  AddCommand("DrawLines", "draw lines", QKeySequence(Qt::Key_F5), [this] { Handle(&TForm1::Button1Click); });
  AddCommand("SaveImage", "save image", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Handle(&TForm1::Button2Click); });
  // None of the menu's keys is one a field uses, so a field keeps its own.
  for (const TPictureMenuItem& item : PictureMenuItems()) {
    AddCommand(item.name, QString::fromUtf8(item.text), item.key, [this, handler = item.handler] { Handle(handler); });
  }
  for (const TOverlaySwitch& overlay : OverlaySwitches()) {
    AddCommand(overlay.name, QString::fromUtf8(overlay.text), overlay.key,
               [this, part = overlay.part] { ToggleOverlayPart(part); })
        ->setCheckable(true);
  }
  AddCommand("KeepAsGhost", "Keep as ghost", QKeySequence(), [this] { ToggleGhost(); })->setCheckable(true);
  AddCommand("MenuKey", "Menu", QKeySequence(Qt::SHIFT | Qt::Key_F10), [this] { MenuKey(); });
  // A parameter file or picture may be dropped anywhere, fields included.
  setAcceptDrops(true);
  for (const TDrawParamField& field : kDrawParamFields) Field(field.control)->installEventFilter(this);
}

QLineEdit* TForm1::Field(const char* name) const { return Panel1->findChild<QLineEdit*>(name); }

void TForm1::Button4Click() { close(); }

void TForm1::Button1Click() { RunPass(); }

void TForm1::ScrollBar1Change() {
  Edit1->setText(QString::number(ScrollBar1->value()));
  Button1Click();
}

void TForm1::FormCreate() {
  TCanvas& canvas = session_.Canvas();
  canvas.SetPenColor(clWhite);
  canvas.SetBrushColor(clWhite);
  canvas.Rectangle(0, 0, PictureSize + 1, PictureSize + 1);
  SaveDialog1->InitialDir = QString::fromUtf8(kInitialSaveFolder);
  // The canvas holds 24 bits per pixel from the start, so the picture needs
  // no switch of format before it is drawn or saved.
  Button1Click();
  // Edit1 gets the focus when the window is first activated, and entering a
  // field selects its text.
  Edit1->setFocus(Qt::OtherFocusReason);
  Edit1->selectAll();
}

void TForm1::Button2Click() {
  if (!SaveDialog1->Execute(this)) return;
  const std::string fileName = SaveDialog1->FileName.toStdString();
  RunFileJob(kSavingPicture, [&](TPassControl& control) {
    TPictureInfo info{session_.Texts()};
    // Recorded beside the texts, as pexolar-render records them.
    info.turn = session_.Layout().turn;
    info.walls = session_.Layout().walls;
    SaveImage(session_.Canvas(), fileName, info, &control.cancelRequested);
  });
}

TParamTexts TForm1::FieldTexts() const {
  TParamTexts texts;
  for (const TDrawParamField& field : kDrawParamFields) {
    texts[ParamIndex(field)] = Field(field.control)->text().toStdString();
  }
  return texts;
}

TDrawParams TForm1::ReadDrawParams() const { return ConvertParamTexts(FieldTexts()); }

void TForm1::ShowCentred() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return show();
  // The designed window is centred on the whole screen; one made to fit
  // the screen's free area, in that area.
  const QRect available = screen->availableGeometry();
  fittedDecorations_ = frameGeometry().size() - size();
  FitInto(available, fittedDecorations_);
  move(CentredPlace(frameGeometry().size(), fitArea_ ? available : screen->geometry()));
  show();
  shownCentred_ = true;
  RefitForDecorations();
}

void TForm1::RefitForDecorations() {
  const QSize decorations = frameGeometry().size() - size();
  if (!shownCentred_ || decorations == fittedDecorations_) return;
  fittedDecorations_ = decorations;
  const QRect available = screen()->availableGeometry();
  if (FitInto(available, decorations)) move(CentredPlace(frameGeometry().size(), available));
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  RefitForDecorations();
}

void TForm1::RunPass() {
  Q_ASSERT(!passRunning_);
  passRunning_ = true;
  const auto passOver = qScopeGuard([this] { passRunning_ = false; });

  // The pass reads the fields as they are now: no input reaches them before
  // it is over, and widgets belong to this thread. The session forgets the
  // last pass and answers for this one from here on.
  session_.BeginPass(FieldTexts(), layout_);
  const TReadDrawParams read = [this] { return ConvertParamTexts(session_.Texts()); };
  TPassControl control;
  // A short pass is over before the progress delay ends; the window handles
  // no event meanwhile, so the screen changes once and no input is taken.
  std::future<void> pass = RunWatchedJob(
      control, [this, &read, &control] { services_.drawingPass(session_.Canvas(), read, &control, layout_); },
      services_.progressDelay,
      [this, &control](const TJobOver& jobOver) {
        // The modal dialog takes the mouse: a drag of the thumb ends here.
        ScrollBar1->CancelMouseMode();
        services_.progressDialog(PassDialogParent(), ApplicationTitle(), kDrawingLines, control,
                                 [&jobOver] { return jobOver(std::chrono::milliseconds(0)); });
      });
  std::exception_ptr error;
  try {
    pass.get();
  } catch (...) {
    error = std::current_exception();
  }
  session_.EndPass(error);

  // The screen shows the picture once the pass is over: complete, or as far
  // as an error or Cancel let it get. The readout, the overlay and the plan
  // view follow the pass.
  ShowPicture();
  Image1->SetHighlight({});
  Image1->SetMarker(std::nullopt);
  ShowOverlay();
  if (planView_) planView_->SetReadout(session_.SharedReadout());
  DescribePicture();
  FollowPass();
  if (session_.End() == TPassEnd::Failed) {
    const TPassFault& fault = *session_.Fault();
    faultField_ = fault.field ? fault.field->control : nullptr;
    session_.RethrowError();
  }
}

void TForm1::DescribePicture() {
  QString description = QString::fromStdString(session_.Description());
  if (PictureTurned())
    description += QStringLiteral(" The gaze is turned: yaw %1°, roll %2°.")
                       .arg(session_.Layout().turn.yawDeg)
                       .arg(session_.Layout().turn.rollDeg);
  description += "\n" + ControlHelp("Image1");
  if (Image1->accessibleDescription() == description) return;
  Image1->setAccessibleDescription(description);
  // A screen reader that follows the picture hears the new one.
  QAccessibleEvent changed(Image1, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

void TForm1::Handle(void (TForm1::*handler)()) {
  Handle([this, handler] { (this->*handler)(); });
}

void TForm1::Handle(const std::function<void()>& action) {
  // Only the progress dialog's event loop could bring one here during a pass,
  // and its modality keeps input from the window; a second pass must never
  // start over the running one.
  if (passRunning_) return;
  try {
    action();
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

void TForm1::ShowError(const std::exception& error) {
  ScrollBar1->CancelMouseMode();
  services_.errorBox(PassDialogParent(), ApplicationTitle(),
                     QString::fromUtf8(ErrorBoxText(error.what())));
  // Then to the field at fault, with its rule beside it. Not before the
  // window is shown: the first focus then stays as it is.
  const char* fault = std::exchange(faultField_, nullptr);
  if (QLineEdit* field = fault && isVisible() ? Field(fault) : nullptr) {
    activateWindow();
    field->setFocus(Qt::OtherFocusReason);  // selects its text, ready to be typed over
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())),
                       "<qt>" + QString(FaultRule(error)).toHtmlEscaped() + "<br><br>" +
                           ControlHelp(fault).toHtmlEscaped().replace('\n', "<br>") + "</qt>",
                       field);
  }
}

}  // namespace pexolar
