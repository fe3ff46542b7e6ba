#pragma once
// Writing a sweep: one file per frame, or one looping animated GIF.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "export/params/figure_options.h"
#include "export/formats/image_format.h"
#include "export/params/param_file.h"
#include "export/sweeps/sweep.h"
#include "render/picture_layout.h"

namespace pexolar {

// What a sweep makes and where.
struct TSweepJob {
  TSweep sweep;
  TParamTexts texts = DefaultParamTexts();  // every frame's texts but the swept one
  std::string output;                        // a name with a frame counter, or the animation's name
  TImageFormat format = TImageFormat::Gif;   // of every frame file, or Gif for one animation
  int frameMs = 100;                         // an animation's delay per frame
  std::optional<int> pngLevel;               // zlib's level of PNG frames; unset, the format's own
  TFigureOptions figure;                     // how every frame is drawn (plain: the picture itself)
  TPictureLayout layout;                     // every frame's size and projection
  unsigned overlay = 0;                      // the geometry over every frame (TOverlayPart bits)
  std::function<void(int64_t framesDone)> progress;
  const std::atomic<bool>* cancelled = nullptr;
};

// A frame's error, told with the frame and its value:
// "frame 2 (slant1-slope-den = 0): 0 による浮動小数点数除算.".
class EFrameError : public EPexolarError {
 public:
  EFrameError(const std::string& context, const EPexolarError& cause);
};

// What one frame holds in memory while it is drawn and encoded: a figure's
// raster in four bytes a pixel and its canvas in three; a picture's canvas
// and file.
uint64_t FrameBytes(const TFigureOptions& figure, const TPictureLayout& layout);

// How a message names a frame: "frame 2 (slant1-slope-den = 0): ".
std::string SweepFrameContext(const TSweep& sweep, int64_t frame);

// The field texts of one frame.
TParamTexts SweepFrameTexts(const TSweepJob& job, int64_t frame);
// The layout of one frame: the job's, with the swept angle of the turn set.
TPictureLayout SweepFrameLayout(const TSweepJob& job, int64_t frame);

// Draws every frame. With a counter in the output name, writes each frame's
// file as soon as it and all before it are drawn, and returns nothing; else
// returns the whole animation, for the caller to write. Throws EFrameError
// for the first frame that fails (no later frame is written) and
// EPassCancelled when cancelled.
std::optional<std::vector<uint8_t>> RunSweep(const TSweepJob& job);

}  // namespace pexolar
