#pragma once
// One picture and everything that follows its pass: the texts and layout it
// was drawn from, the canvas, how the pass ended (with the field at fault as
// data), the readout, the geometry built on first use, the overlay, the
// ghost, the description and the counts. The window, the page and the
// command line keep their picture here, so that what they say about it is
// written once and agrees by construction. A document, in the document/view
// sense: it knows no widget.

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/draw_params.h"
#include "render/canvas.h"
#include "render/dot_count.h"
#include "render/drawing_pass.h"
#include "render/picture_layout.h"
#include "render/picture_overlay.h"
#include "render/plane_geometry.h"
#include "render/readout_text.h"
#include "render/retina_readout.h"

namespace pexolar {

// How the last pass ended.
enum class TPassEnd {
  NotRun,     // no pass yet: the session describes its texts only
  Done,       // the picture is complete
  Cancelled,  // stopped on request: the canvas holds what was drawn until then
  Failed,     // stopped by an error: the canvas holds what was drawn until then
};

// The error a pass stopped with, as data.
struct TPassFault {
  std::string message;                      // the error box's text
  const TDrawParamField* field = nullptr;   // the field at fault, when one is
  std::string rule;                         // the rule that field broke, in English
};

// Draws one pass on the canvas from the parameters read (may throw, as the
// pass does).
using TPassRunner = std::function<void(TCanvas& canvas, const TReadDrawParams& read)>;

class TPictureSession {
 public:

  // Starts a pass of the texts in the layout: the canvas becomes the pass's
  // (of the layout's size) and everything known of the last pass goes.
  void BeginPass(const TParamTexts& texts, const TPictureLayout& layout = {});
  // Ends it: error is what the pass threw, nothing when it finished.
  void EndPass(std::exception_ptr error);
  // BeginPass, run, EndPass; how the pass ended.
  TPassEnd Draw(const TParamTexts& texts, const TPictureLayout& layout, const TPassRunner& run);
  // Takes back a picture a complete pass of the texts drew earlier (kept
  // elsewhere), without drawing it again; false, and nothing changed, when
  // the canvas is not of the layout's size.
  bool Adopt(const TParamTexts& texts, const TPictureLayout& layout, TCanvas&& canvas);

  // The picture being drawn, or drawn by the last pass.
  TCanvas& Canvas() { return canvas_; }
  const TCanvas& Canvas() const { return canvas_; }
  // The picture as shown: the ghost, when one is kept, laid under it.
  TCanvas Shown() const;

  const TParamTexts& Texts() const { return texts_; }
  const TPictureLayout& Layout() const { return layout_; }
  TPassEnd End() const { return end_; }
  // The error the last pass stopped with, if it failed.
  std::exception_ptr Error() const { return error_; }
  const std::optional<TPassFault>& Fault() const { return fault_; }
  // Throws the last pass's error again, if it failed.
  void RethrowError() const;

  // The readout of the texts, nothing when they are not all numbers.
  const TRetinaReadout* Readout() const { return readout_.get(); }
  std::shared_ptr<const TRetinaReadout> SharedReadout() const { return readout_; }
  // The geometry of the texts, built on first use; nothing without a readout.
  const TPlaneGeometry* Geometry() const;
  // The samples the pass visits and the dots it draws, exactly.
  TDotCount Counts() const;

  // What the picture shows at a pixel, and the readout's text for it.
  TPixelShade ShadeAt(int column, int row) const;
  std::string ReadoutAt(int column, int row) const;
  // The parts of the geometry over the picture (TOverlayPart bits), its
  // labels placed around the picture's dots at labelSize (0: the layout's
  // own); nothing without a geometry or with no part chosen.
  std::optional<TPictureOverlay> Overlay(unsigned parts, double labelSize = 0) const;
  // The same, shared: the overlays of the last few views are kept, so that
  // going back to one (the scroll bar's next step back) traces nothing.
  std::shared_ptr<const TPictureOverlay> SharedOverlay(unsigned parts, double labelSize = 0) const;
  // The picture in words, for screen readers.
  std::string Description() const;

  // "Keep as ghost": the picture as it is now, laid light under the next ones.
  void KeepGhost();
  void DropGhost() { ghost_.reset(); }
  bool HasGhost() const { return ghost_ != nullptr; }

 private:
  TParamTexts texts_ = DefaultParamTexts();
  TPictureLayout layout_;
  TCanvas canvas_;
  TPassEnd end_ = TPassEnd::NotRun;
  std::exception_ptr error_;
  std::optional<TPassFault> fault_;
  std::shared_ptr<const TRetinaReadout> readout_;
  mutable std::shared_ptr<const TPlaneGeometry> geometry_;  // see Geometry()
  std::unique_ptr<TCanvas> ghost_;

  // A view drawn lately: its geometry and the overlays traced for it.
  struct TRecentView {
    TParamTexts texts;
    TPictureLayout layout;
    std::shared_ptr<const TPlaneGeometry> geometry;
    struct TKeptOverlay {
      unsigned parts;
      double labelSize;
      TPassEnd end;  // the labels keep clear of the dots this pass left
      std::shared_ptr<const TPictureOverlay> overlay;
    };
    std::vector<TKeptOverlay> overlays;
  };
  // As many as the scroll bar has positions, and one more.
  static constexpr size_t kRecentViews = 8;
  // The current view's entry, made (and the oldest dropped) if need be.
  TRecentView& CurrentView() const;
  mutable std::deque<TRecentView> recent_;  // the latest first
};

}  // namespace pexolar
