/*
 * Draws a sweep's frames through the frame pipeline and writes each as its own file or gathers
 * them into one GIF animation. RunSweep gives the pipeline callbacks that derive each frame's
 * texts and turn from the sweep's value through SweepFrameTexts and SweepFrameLayout. With a
 * counter in the name, a frame's file is encoded in encode and written in take; otherwise take
 * adds the frame to the animation. FrameBytes tells the pipeline how much memory a frame holds,
 * and a frame's errors come back as EFrameError naming the frame and its value.
 */
#include "export/sweeps/sweep_writer.h"

#include "core/draw_params.h"
#include "core/errors.h"
#include "export/figures/figure_file.h"
#include "export/params/figure_options.h"
#include "export/sweeps/frame_pipeline.h"
#include "export/formats/gif_file.h"
#include "export/formats/raster_labels.h"
#include "export/params/write_target.h"
#include "render/picture_overlay.h"
#include "render/plane_geometry.h"

namespace pexolar {

EFrameError::EFrameError(const std::string& context, const EPexolarError& cause)
    : EPexolarError(context + ErrorBoxText(cause.what()), cause.SystemReason()) {}

std::string SweepFrameContext(const TSweep& sweep, int64_t frame) {
  return "frame " + std::to_string(frame) + " (" + sweep.Name() + " = " + std::to_string(sweep.ValueOf(frame)) + "): ";
}

TParamTexts SweepFrameTexts(const TSweepJob& job, int64_t frame) {
  TParamTexts texts = job.texts;
  // A swept angle leaves the texts as they are; a field sweep replaces its field's text with the
  // frame's value in decimal.
  if (job.sweep.angle == TSweptAngle::None) texts[job.sweep.param] = std::to_string(job.sweep.ValueOf(frame));
  return texts;
}

TPictureLayout SweepFrameLayout(const TSweepJob& job, int64_t frame) {
  TPictureLayout layout = job.layout;
  // The value is narrowed to 32 bits for the turn; only the swept angle changes, the other keeps
  // the job's.
  const auto degrees = static_cast<int32_t>(job.sweep.ValueOf(frame));
  if (job.sweep.angle == TSweptAngle::Yaw) layout.turn.yawDeg = degrees;
  if (job.sweep.angle == TSweptAngle::Roll) layout.turn.rollDeg = degrees;
  return layout;
}

namespace {

// How one frame is drawn as a figure: the job's options in the frame's turn.
TFigureOptions FrameFigure(const TSweepJob& job, int64_t frame) {
  TFigureOptions figure = job.figure;
  // Gives a figure frame the same yaw or roll as the picture drawn for that frame.
  figure.turn = SweepFrameLayout(job, frame).turn;
  return figure;
}

// The parameter a figure's automatic caption names beside the view.
std::optional<size_t> CaptionedParam(const TSweep& sweep) {
  if (sweep.angle != TSweptAngle::None) return std::nullopt;  // the turn is named with the view
  return sweep.param;
}

}  // namespace

uint64_t FrameBytes(const TFigureOptions& figure, const TPictureLayout& layout) {
  // A plain picture counts 6 bytes for each pixel of a square side: size 1000 gives 6,000,000.
  if (figure.IsPlain()) return uint64_t{6} * static_cast<uint64_t>(layout.size) * static_cast<uint64_t>(layout.size);
  // The figure's raster side when it sets one, else the layout's size; a page converts millimetres
  // at the figure's dots per inch, so 254 mm at 100 dpi is 1000 dots.
  double width = RasterSideOf(figure).value_or(layout.size), height = width;
  if (figure.page) {
    const auto [wMm, hMm] = PageSizeMm(figure);
    width = wMm * DotsPerInch(figure) / 25.4;
    height = hMm * DotsPerInch(figure) / 25.4;
  }
  // Seven bytes a pixel: four of raster and three of canvas.
  return static_cast<uint64_t>(7 * width * height);
}

std::optional<std::vector<uint8_t>> RunSweep(const TSweepJob& job) {
  const bool oneFilePerFrame = HasFrameCounter(job.output);
  std::optional<TGifAnimationWriter> animation;
  // No counter in the name means one animation, created here and filled frame by frame in take.
  if (!oneFilePerFrame) animation.emplace(job.frameMs);

  TFrameJob frames;
  frames.frames = job.sweep.frames;
  frames.paramsOf = [&](int64_t frame) { return ConvertParamTexts(SweepFrameTexts(job, frame)); };
  // Only an angle sweep changes the projection per frame; a field sweep draws every frame in
  // frames.layout.
  if (job.sweep.angle != TSweptAngle::None) frames.layoutOf = [&](int64_t frame) { return SweepFrameLayout(job, frame); };
  const bool figure = !job.figure.IsPlain();
  frames.layout = job.layout;
  frames.frameBytes = FrameBytes(job.figure, job.layout);
  if (oneFilePerFrame) {
    // Set only for per-file output; an animation frame is composed from the canvas in take
    // instead.
    frames.encode = [&](int64_t frame, const TCanvas& canvas) {
      TPictureInfo info{SweepFrameTexts(job, frame)};
      info.turn = SweepFrameLayout(job, frame).turn;
      info.walls = job.layout.walls;
      info.stop = job.cancelled;
      info.pngLevel = job.pngLevel;
      const TDrawParams params = ConvertParamTexts(info.texts);
      const std::optional<TPictureOverlay> overlay =
          OverlayOverPicture(params, SweepFrameLayout(job, frame), job.overlay, canvas);
      // The overlay lives in this lambda, and info points to it only until the encoding returns.
      if (overlay) info.overlay = &*overlay;
      if (figure)
        return EncodeFigure(job.format, params, FrameFigure(job, frame), info, CaptionedParam(job.sweep), job.cancelled);
      return EncodePicture(job.format, canvas, info);
    };
  }
  frames.take = [&](int64_t frame, TDrawnFrame& drawn) {
    try {
      // Rethrowing inside the try gives a drawing error the frame's context like any other error.
      if (drawn.error) std::rethrow_exception(drawn.error);
      if (oneFilePerFrame) return WriteTarget(FrameFileName(job.output, frame), drawn.bytes, job.cancelled);
      TPictureInfo info{SweepFrameTexts(job, frame)};
      info.turn = SweepFrameLayout(job, frame).turn;
      info.walls = job.layout.walls;
      const TDrawParams params = ConvertParamTexts(info.texts);
      const std::optional<TPictureOverlay> overlay =
          OverlayOverPicture(params, SweepFrameLayout(job, frame), job.overlay, drawn.canvas);
      // A plain frame with no overlay goes into the animation as drawn.
      if (!figure && !overlay) return animation->AddFrame(drawn.canvas, info);
      if (!figure) {
        // Drawn into the frame as one picture's GIF has it: labels in their own colours.
        TCanvas withOverlay = drawn.canvas;
        DrawPictureOverlay(withOverlay, *overlay);
        DrawOverlayLabels(withOverlay, *overlay, false);
        return animation->AddFrame(withOverlay, info);
      }
      if (overlay) info.overlay = &*overlay;
      // A figure frame is redrawn from its options onto a new canvas, with the overlay and the
      // options' text carried in info.
      info.figure = FigureOptionsText(job.figure);
      animation->AddFrame(FigureCanvas(params, FrameFigure(job, frame), info, false, CaptionedParam(job.sweep)), info);
    } catch (const EPexolarError& e) {
      // Only EPexolarError is wrapped; any other exception leaves unchanged.
      throw EFrameError(SweepFrameContext(job.sweep, frame), e);
    }
  };
  frames.progress = job.progress;
  frames.interrupted = job.cancelled;
  RunFramePipeline(frames);
  // The animation's bytes are returned for the caller to write; per-file frames were already
  // written in take.
  if (animation) return animation->Finish();
  return std::nullopt;
}

}  // namespace pexolar
