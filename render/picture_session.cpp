/*
 * Keeps one picture and the state derived from its pass. BeginPass clears what the last pass left
 * and builds the readout; the runner then draws into the canvas; EndPass sorts what the pass threw
 * into Done, Cancelled or Failed, keeping the error as data. Geometry and overlays are built on
 * first request and cached per view in a deque, latest first, of at most kRecentViews entries
 * keyed by texts and layout. Overlays are further keyed by parts, label size and how the pass
 * ended. Shown lays a kept ghost copy under a copy of the canvas.
 */
#include "render/picture_session.h"

#include "core/errors.h"
#include "render/field_at_fault.h"
#include "render/ghost.h"
#include "render/pass_control.h"
#include "render/pass_description.h"

namespace pexolar {

void TPictureSession::BeginPass(const TParamTexts& texts, const TPictureLayout& layout) {
  texts_ = texts;
  layout_ = layout;
  // A canvas already of the layout's size is kept with its old pixels; only a size change makes a
  // new one.
  if (canvas_.Width() != layout.size || canvas_.Height() != layout.size) canvas_ = TCanvas(layout.size, layout.size);
  end_ = TPassEnd::NotRun;
  error_ = nullptr;
  fault_.reset();
  geometry_.reset();
  try {
    // Texts that do not convert leave no readout, so Geometry returns null and Counts returns zero
    // counts until the next pass.
    readout_ = std::make_shared<const TRetinaReadout>(ConvertParamTexts(texts_), layout_);
  } catch (const std::exception&) {
    readout_.reset();  // the pass stops at a field; its error comes with EndPass
  }
  // A ghost of another size cannot lie under this picture.
  if (ghost_ && (ghost_->Width() != layout.size || ghost_->Height() != layout.size)) ghost_.reset();
}

void TPictureSession::EndPass(std::exception_ptr error) {
  error_ = nullptr;
  if (!error) {
    end_ = TPassEnd::Done;
    return;
  }
  try {
    // Rethrowing is how the exception's type is tested. A cancellation keeps no error or fault. An
    // exception not derived from std::exception leaves EndPass with end_ still NotRun.
    std::rethrow_exception(error);
  } catch (const EPassCancelled&) {
    end_ = TPassEnd::Cancelled;
  } catch (const std::exception& e) {
    end_ = TPassEnd::Failed;
    error_ = error;
    fault_ = TPassFault{ErrorBoxText(e.what()), FieldAtFault(texts_, e), ""};
    // A rule is looked up only when an error names a field.
    if (fault_->field) fault_->rule = FaultRule(e);
  }
}

TPassEnd TPictureSession::Draw(const TParamTexts& texts, const TPictureLayout& layout, const TPassRunner& run) {
  BeginPass(texts, layout);
  std::exception_ptr error;
  try {
    // The runner reads the parameters through this callback, which converts the stored texts each
    // time it is called.
    run(canvas_, [this] { return ConvertParamTexts(texts_); });
  } catch (...) {
    error = std::current_exception();
  }
  EndPass(error);
  return end_;
}

bool TPictureSession::Adopt(const TParamTexts& texts, const TPictureLayout& layout, TCanvas&& canvas) {
  // The size is checked before BeginPass, so a refused canvas leaves the session unchanged.
  if (canvas.Width() != layout.size || canvas.Height() != layout.size) return false;
  BeginPass(texts, layout);
  canvas_ = std::move(canvas);
  EndPass(nullptr);
  return true;
}

TCanvas TPictureSession::Shown() const {
  if (!ghost_) return canvas_;
  TCanvas shown = canvas_;
  LayGhostUnder(shown, *ghost_);
  return shown;
}

void TPictureSession::RethrowError() const {
  if (error_) std::rethrow_exception(error_);
}

TPictureSession::TRecentView& TPictureSession::CurrentView() const {
  for (auto view = recent_.begin(); view != recent_.end(); ++view) {
    if (view->texts != texts_ || !(view->layout == layout_)) continue;
    // Moving a hit to the front keeps the deque ordered by recent use, so pop_back drops the least
    // recently used view.
    if (view != recent_.begin()) {
      TRecentView found = std::move(*view);
      recent_.erase(view);
      recent_.push_front(std::move(found));
    }
    return recent_.front();
  }
  // Eight views are kept, so a ninth distinct view evicts the oldest one.
  if (recent_.size() == kRecentViews) recent_.pop_back();
  recent_.push_front({texts_, layout_, nullptr, {}});
  return recent_.front();
}

const TPlaneGeometry* TPictureSession::Geometry() const {
  if (!geometry_ && readout_) {
    TRecentView& view = CurrentView();
    // A failed build leaves the view's geometry null, so every later call tries again.
    if (!view.geometry) {
      try {
        view.geometry = std::make_shared<const TPlaneGeometry>(ConvertParamTexts(texts_), layout_);
      } catch (const std::exception&) {
        // Texts that convert for the readout convert here too; nothing to name otherwise.
      }
    }
    geometry_ = view.geometry;
  }
  return geometry_.get();
}

TDotCount TPictureSession::Counts() const { return readout_ ? CountDots(*readout_) : TDotCount{}; }

TPixelShade TPictureSession::ShadeAt(int column, int row) const {
  // Pixels outside the canvas read as white.
  if (column < 0 || row < 0 || column >= canvas_.Width() || row >= canvas_.Height()) return TPixelShade::White;
  const TColor colour = canvas_.Pixel(column, row);
  return colour == clBlack ? TPixelShade::Black : colour == clRed ? TPixelShade::Red : TPixelShade::White;
}

std::string TPictureSession::ReadoutAt(int column, int row) const {
  return ReadoutText(readout_.get(), column, row, ShadeAt(column, row), Geometry(), layout_);
}

std::optional<TPictureOverlay> TPictureSession::Overlay(unsigned parts, double labelSize) const {
  const std::shared_ptr<const TPictureOverlay> overlay = SharedOverlay(parts, labelSize);
  if (!overlay) return std::nullopt;
  return *overlay;
}

std::shared_ptr<const TPictureOverlay> TPictureSession::SharedOverlay(unsigned parts, double labelSize) const {
  const TPlaneGeometry* geometry = parts == OverlayNone ? nullptr : Geometry();
  if (!geometry) return nullptr;
  // Written as !(x > 0) so that zero, negatives and NaN all fall back to the layout's default.
  if (!(labelSize > 0)) labelSize = DefaultLabelSize(layout_);
  auto& overlays = CurrentView().overlays;
  for (const TRecentView::TKeptOverlay& kept : overlays)
    if (kept.parts == parts && kept.labelSize == labelSize && kept.end == end_) return kept.overlay;
  overlays.push_back(
      {parts, labelSize, end_, std::make_shared<const TPictureOverlay>(BuildPictureOverlay(*geometry, parts, &canvas_, labelSize))});
  return overlays.back().overlay;
}

std::string TPictureSession::Description() const {
  TPassOutcome outcome;
  outcome.cancelled = end_ == TPassEnd::Cancelled;
  if (fault_) outcome.error = fault_->message;
  return PassDescription(readout_.get(), outcome, layout_.projection);
}

void TPictureSession::KeepGhost() { ghost_ = std::make_unique<TCanvas>(canvas_); }

}  // namespace pexolar
