#pragma once
// Drawing the frames of a sweep on every core while handing them over in
// order, so that files and animations are written frame after frame.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "render/canvas.h"
#include "render/drawing_pass.h"
#include "render/picture_layout.h"

namespace pexolar {

// One drawn frame: its picture, its encoded file where one was asked for,
// or the error that ended its pass.
struct TDrawnFrame {
  TCanvas canvas;
  std::vector<uint8_t> bytes;
  std::exception_ptr error;
};

// What the pipeline needs to know of the frames.
struct TFrameJob {
  int64_t frames = 0;
  std::function<TDrawParams(int64_t frame)> paramsOf;                        // may throw, as a pass's reading may
  std::function<std::vector<uint8_t>(int64_t frame, const TCanvas&)> encode;  // empty: no bytes wanted
  std::function<void(int64_t frame, TDrawnFrame&)> take;                     // called in frame order on this thread
  std::function<void(int64_t framesTaken)> progress;                          // called now and then on this thread
  const std::atomic<bool>* interrupted = nullptr;
  TPictureLayout layout;  // every frame's size and projection
  // A frame's own layout (its turn of the gaze), when the frames differ in
  // more than their parameters; the size stays the layout's.
  std::function<TPictureLayout(int64_t frame)> layoutOf;
  // What drawing and encoding one frame holds in memory at most; frames so
  // large that a few of them would not fit are drawn one at a time.
  uint64_t frameBytes = 0;
};

// Draws every frame, a few ahead of the one being taken, and gives each to
// take in order. Large frames are drawn one ahead of the one being taken,
// so that at most about two are held, whatever the number of cores. Stops after the first frame whose take throws (its error
// propagates), and throws EPassCancelled when interrupted.
void RunFramePipeline(const TFrameJob& job);

}  // namespace pexolar
