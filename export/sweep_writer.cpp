/*
 * Runs a parameter sweep through the frame pipeline. Each frame's texts are the job's texts with
 * the swept parameter set to its value for that frame. When the output name holds a frame counter,
 * each frame is encoded on its worker and written to its own file. Otherwise the frames go, in
 * order, into one GIF animation whose bytes are returned.
 */
#include "export/sweep_writer.h"

#include "core/draw_params.h"
#include "export/frame_pipeline.h"
#include "export/gif_file.h"
#include "export/write_target.h"

namespace pexolar {

// The message is the context followed by the cause's text passed through ErrorBoxText, and the
// cause's system reason is kept.
EFrameError::EFrameError(const std::string& context, const EPexolarError& cause)
    : EPexolarError(context + ErrorBoxText(cause.what()), cause.SystemReason()) {}

TParamTexts SweepFrameTexts(const TSweepJob& job, int64_t frame) {
  TParamTexts texts = job.texts;
  texts[job.sweep.param] = std::to_string(job.sweep.ValueOf(frame));
  return texts;
}

std::optional<std::vector<uint8_t>> RunSweep(const TSweepJob& job) {
  const bool oneFilePerFrame = HasFrameCounter(job.output);
  std::optional<TGifAnimationWriter> animation;
  if (!oneFilePerFrame) animation.emplace(job.frameMs);

  TFrameJob frames;
  frames.frames = job.sweep.frames;
  frames.paramsOf = [&](int64_t frame) { return ConvertParamTexts(SweepFrameTexts(job, frame)); };
  frames.layout = job.layout;
  if (oneFilePerFrame) {
    frames.encode = [&](int64_t frame, const TCanvas& canvas) {
      return EncodePicture(job.format, canvas, TPictureInfo{SweepFrameTexts(job, frame)});
    };
  }
  // Runs on the taking thread in frame order, so the animation receives frames in sequence; a
  // worker's error is rethrown here so that it, like a write error, gets the frame's number and
  // swept value.
  frames.take = [&](int64_t frame, TDrawnFrame& drawn) {
    try {
      if (drawn.error) std::rethrow_exception(drawn.error);
      if (oneFilePerFrame) WriteTarget(FrameFileName(job.output, frame), drawn.bytes, job.cancelled);
      else animation->AddFrame(drawn.canvas, TPictureInfo{SweepFrameTexts(job, frame)});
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
