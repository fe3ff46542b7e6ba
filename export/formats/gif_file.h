#pragma once
// The picture as a GIF file, and sweeps as one looping animated GIF: a
// palette of the picture's colours, the parameters in a comment.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/formats/picture_info.h"
#include "render/canvas.h"

namespace pexolar {

// Builds an animated GIF frame by frame, keeping only the compressed bytes,
// so that long sweeps need little memory. Every frame is the whole picture,
// preceded by a comment holding its parameter file; the animation loops
// forever.
class TGifAnimationWriter {
 public:
  // Each frame is shown frameMs milliseconds, stored in hundredths of a
  // second (rounded to nearest, at most 655350 ms).
  explicit TGifAnimationWriter(int frameMs);
  ~TGifAnimationWriter();
  TGifAnimationWriter(const TGifAnimationWriter&) = delete;
  TGifAnimationWriter& operator=(const TGifAnimationWriter&) = delete;

  // Appends a frame. Throws EEncodeError for a frame with more than 256
  // colours and std::invalid_argument for one of another size than the first.
  void AddFrame(const TCanvas& canvas, const TPictureInfo& info);

  // Frames added so far.
  int FrameCount() const;

  // The finished file; the writer takes no more frames. Throws
  // std::logic_error when no frame was added.
  std::vector<uint8_t> Finish();

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};

// A still GIF of the canvas, its parameter file in a comment before the image.
// Throws EEncodeError for a picture with more than 256 colours.
std::vector<uint8_t> EncodeGif(const TCanvas& canvas, const TPictureInfo& info);

// A GIF read back, frame by frame as a viewer shows them.
struct TDecodedGif {
  std::vector<TCanvas> frames;        // each drawn over the one before, from white
  std::vector<int> delaysMs;          // per frame; 0 without a graphic control block
  bool loops = false;                 // a NETSCAPE2.0 extension asks to repeat
  int loopCount = 0;                  // its count; 0 means forever
  std::vector<std::string> comments;  // every comment extension, in file order
};

// Reads any GIF. Throws std::runtime_error with giflib's reason when the bytes
// are not a readable GIF.
TDecodedGif DecodeGif(const std::vector<uint8_t>& bytes);

}  // namespace pexolar
