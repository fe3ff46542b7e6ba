#include "export/sweeps/sweep_writer.h"

#include "core/draw_params.h"
#include "export/figures/figure_file.h"
#include "export/params/figure_options.h"
#include "export/sweeps/frame_pipeline.h"
#include "export/formats/gif_file.h"
#include "export/params/write_target.h"

namespace pexolar {

EFrameError::EFrameError(const std::string& context, const EPexolarError& cause)
    : EPexolarError(context + ErrorBoxText(cause.what()), cause.SystemReason()) {}

TParamTexts SweepFrameTexts(const TSweepJob& job, int64_t frame) {
  TParamTexts texts = job.texts;
  texts[job.sweep.param] = std::to_string(job.sweep.ValueOf(frame));
  return texts;
}

namespace {

// What one frame holds while it is drawn and encoded: a figure's raster in
// four bytes a pixel and its canvas in three; a picture's canvas and file.
uint64_t FrameBytes(const TSweepJob& job) {
  if (job.figure.IsPlain()) return uint64_t{6} * static_cast<uint64_t>(job.layout.size) * static_cast<uint64_t>(job.layout.size);
  double width = job.figure.size.value_or(job.layout.size), height = width;
  if (job.figure.page) {
    const auto [wMm, hMm] = PageSizeMm(job.figure);
    width = wMm * DotsPerInch(job.figure) / 25.4;
    height = hMm * DotsPerInch(job.figure) / 25.4;
  }
  return static_cast<uint64_t>(7 * width * height);
}

}  // namespace

std::optional<std::vector<uint8_t>> RunSweep(const TSweepJob& job) {
  const bool oneFilePerFrame = HasFrameCounter(job.output);
  std::optional<TGifAnimationWriter> animation;
  if (!oneFilePerFrame) animation.emplace(job.frameMs);

  TFrameJob frames;
  frames.frames = job.sweep.frames;
  frames.paramsOf = [&](int64_t frame) { return ConvertParamTexts(SweepFrameTexts(job, frame)); };
  const bool figure = !job.figure.IsPlain();
  frames.layout = job.layout;
  frames.frameBytes = FrameBytes(job);
  if (oneFilePerFrame) {
    frames.encode = [&](int64_t frame, const TCanvas& canvas) {
      TPictureInfo info{SweepFrameTexts(job, frame)};
      info.stop = job.cancelled;
      if (figure)
        return EncodeFigure(job.format, ConvertParamTexts(info.texts), job.figure, info, job.sweep.param, job.cancelled);
      return EncodePicture(job.format, canvas, info);
    };
  }
  frames.take = [&](int64_t frame, TDrawnFrame& drawn) {
    try {
      if (drawn.error) std::rethrow_exception(drawn.error);
      if (oneFilePerFrame) WriteTarget(FrameFileName(job.output, frame), drawn.bytes, job.cancelled);
      else if (!figure) animation->AddFrame(drawn.canvas, TPictureInfo{SweepFrameTexts(job, frame)});
      else {
        TPictureInfo info{SweepFrameTexts(job, frame)};
        info.figure = FigureOptionsText(job.figure);
        animation->AddFrame(FigureCanvas(ConvertParamTexts(info.texts), job.figure, info, false, job.sweep.param), info);
      }
    } catch (const EPexolarError& e) {
      throw EFrameError("frame " + std::to_string(frame) + " (" + kDrawParamFields[job.sweep.param].optionName + " = " +
                            std::to_string(job.sweep.ValueOf(frame)) + "): ",
                        e);
    }
  };
  frames.progress = job.progress;
  frames.interrupted = job.cancelled;
  RunFramePipeline(frames);
  if (animation) return animation->Finish();
  return std::nullopt;
}

}  // namespace pexolar
