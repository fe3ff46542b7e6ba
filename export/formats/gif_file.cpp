/*
 * Encodes canvases as GIF, either one still or an animation frame by frame, and decodes GIF bytes
 * back into canvases. TGifStream owns the giflib handle and an output vector that giflib's write
 * callback appends to. The first Add fixes the size and global colour table and writes the header.
 * Each Add writes a comment, an optional delay block and one image, and Close ends the file and
 * hands over the bytes. DecodeGif reads the whole file in memory and draws each frame onto one
 * shared screen canvas.
 */
#include "export/formats/gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "export/formats/encode_error.h"
#include "export/formats/palette.h"
#include "render/pass_control.h"

namespace pexolar {

namespace {

int WriteBytes(GifFileType* gif, const GifByteType* data, int length) {
  // giflib passes back the pointer given to EGifOpen, here the stream's out vector; returning
  // length tells it every byte was taken.
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// A colour map of the palette, padded to the power of two GIF needs.
ColorMapObject* MakeColorMap(const std::vector<TColor>& palette) {
  int size = 2;
  while (size < static_cast<int>(palette.size())) size *= 2;
  std::vector<GifColorType> colors(static_cast<size_t>(size), GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.size(); ++i) colors[i] = {palette[i].r, palette[i].g, palette[i].b};
  ColorMapObject* map = GifMakeMapObject(size, colors.data());
  if (!map) throw std::bad_alloc();
  return map;
}

bool Contains(const std::vector<TColor>& palette, const std::vector<TColor>& colors) {
  return std::all_of(colors.begin(), colors.end(),
                     [&](const TColor& c) { return std::find(palette.begin(), palette.end(), c) != palette.end(); });
}

// One GIF being written, frame by frame.
class TGifStream {
 public:
  // Only an animation writes the looping extension and a delay block for each frame; EncodeGif
  // clears this before its one frame.
  bool animated = true;
  // The delay per frame, in hundredths of a second, the unit of GIF's delay field.
  int delayCs = 0;
  std::vector<uint8_t> out;
  GifFileType* gif = nullptr;
  int width = 0, height = 0;
  std::vector<TColor> globalPalette;
  int frames = 0;
  bool finished = false;

  TGifStream() = default;
  TGifStream(const TGifStream&) = delete;
  TGifStream& operator=(const TGifStream&) = delete;
  // Closes the handle when Close was never reached, as when an Add throws; the bytes written so
  // far go with the stream.
  ~TGifStream() {
    if (gif) EGifCloseFile(gif, nullptr);
  }

  [[noreturn]] void Fail(const char* step) const {
    throw EEncodeError(std::string("GIF encoding failed at ") + step + ": " + GifErrorString(gif->Error));
  }

  void Check(int result, const char* step) const {
    if (result == GIF_ERROR) Fail(step);
  }

  void Start(const TCanvas& canvas, const std::vector<TColor>& palette) {
    width = canvas.Width();
    height = canvas.Height();
    globalPalette = palette;
    // Room left for the pass's colours lets later frames share the table.
    for (const TColor& c : {clWhite, clBlack, clRed})
      if (globalPalette.size() < 256 && std::find(globalPalette.begin(), globalPalette.end(), c) == globalPalette.end())
        globalPalette.push_back(c);
    int error = 0;
    gif = EGifOpen(&out, WriteBytes, &error);
    if (!gif) throw EEncodeError(std::string("GIF encoding failed: ") + GifErrorString(error));
    // Asks for GIF89, the version that has the comment, graphics control and application
    // extensions written below.
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = MakeColorMap(globalPalette);
    const int result = EGifPutScreenDesc(gif, width, height, 8, 0, map);
    // The map is freed before the result is checked, so a failing screen descriptor does not leak
    // it.
    GifFreeMapObject(map);
    Check(result, "the screen");
    if (animated) {
      static const GifByteType kLoopForever[] = {1, 0, 0};  // sub-block 1: loop count 0
      Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "the loop");
      Check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "the loop");
      Check(EGifPutExtensionBlock(gif, 3, kLoopForever), "the loop");
      Check(EGifPutExtensionTrailer(gif), "the loop");
    }
  }

  void Add(const TCanvas& canvas, const TPictureInfo& info) {
    if (finished) throw std::logic_error("the GIF is finished already");
    const auto palette = PaletteOf(canvas);
    if (!palette) throw EEncodeError("a GIF holds at most 256 colours; the picture has more");
    // The first frame opens the file with its own palette as the global table; every later frame
    // must match its size.
    if (!gif) {
      Start(canvas, *palette);
    } else if (canvas.Width() != width || canvas.Height() != height) {
      throw std::invalid_argument("every frame of a GIF animation has the size of the first");
    }
    Check(EGifPutComment(gif, info.ParamText().c_str()), "the comment");
    if (animated) {
      GraphicsControlBlock control{};
      // DISPOSE_DO_NOT leaves each frame on screen beneath the next one.
      control.DisposalMode = DISPOSE_DO_NOT;
      control.UserInputFlag = false;
      control.DelayTime = delayCs;
      control.TransparentColor = NO_TRANSPARENT_COLOR;
      GifByteType extension[4];
      const size_t length = EGifGCBToExtension(&control, extension);
      Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), "the frame delay");
    }
    // A frame whose colours all appear in the global table uses that table and writes no local
    // one; otherwise it carries its own palette as a local table.
    const bool shared = Contains(globalPalette, *palette);
    const std::vector<TColor>& used = shared ? globalPalette : *palette;
    ColorMapObject* local = shared ? nullptr : MakeColorMap(used);
    const int result = EGifPutImageDesc(gif, 0, 0, width, height, false, local);
    if (local) GifFreeMapObject(local);
    Check(result, "the image");
    // The indices are taken against the same table the image descriptor names, so each index picks
    // its pixel's colour from that table.
    std::vector<uint8_t> indices = PaletteIndices(canvas, used);
    for (int y = 0; y < height; ++y) {
      // The stop flag is checked before each row, so a cancel ends the frame part way and throws.
      if (info.stop && *info.stop) throw EPassCancelled();
      Check(EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * width, width), "the pixels");
    }
    ++frames;
  }

  std::vector<uint8_t> Close() {
    // Close without a frame, or a second Close, finds no handle to close.
    if (!gif) throw std::logic_error(finished ? "the GIF is finished already" : "a GIF needs at least one frame");
    finished = true;
    int error = 0;
    const int result = EGifCloseFile(gif, &error);  // frees gif in every case
    gif = nullptr;
    if (result == GIF_ERROR) throw EEncodeError(std::string("GIF encoding failed at the end: ") + GifErrorString(error));
    return std::move(out);
  }
};

}  // namespace

struct TGifAnimationWriter::TState {
  TGifStream stream;
};

TGifAnimationWriter::TGifAnimationWriter(int frameMs) : state_(std::make_unique<TState>()) {
  // Milliseconds become hundredths, rounded half up and clamped to the 16-bit field: 45 ms gives
  // 5, 44 ms gives 4, and a negative time gives 0.
  state_->stream.delayCs = std::clamp((std::max(frameMs, 0) + 5) / 10, 0, 65535);
}

TGifAnimationWriter::~TGifAnimationWriter() = default;

void TGifAnimationWriter::AddFrame(const TCanvas& canvas, const TPictureInfo& info) { state_->stream.Add(canvas, info); }

int TGifAnimationWriter::FrameCount() const { return state_->stream.frames; }

std::vector<uint8_t> TGifAnimationWriter::Finish() { return state_->stream.Close(); }

std::vector<uint8_t> EncodeGif(const TCanvas& canvas, const TPictureInfo& info) {
  TGifStream still;
  still.animated = false;
  still.Add(canvas, info);
  return still.Close();
}

namespace {

int ReadBytes(GifFileType* gif, GifByteType* data, int length) {
  auto* source = static_cast<std::pair<const std::vector<uint8_t>*, size_t>*>(gif->UserData);
  // The source pair holds the vector and a read offset; near the end fewer bytes than asked are
  // copied, and at the end none.
  const size_t n = std::min(static_cast<size_t>(length), source->first->size() - source->second);
  if (n > 0) std::memcpy(data, source->first->data() + source->second, n);
  source->second += n;
  return static_cast<int>(n);
}

// Reads the extension blocks of one image (or the file's trailing ones).
void ReadExtensions(const ExtensionBlock* blocks, int count, TDecodedGif& decoded, int& delayMs, int& transparent) {
  for (int i = 0; i < count; ++i) {
    const ExtensionBlock& block = blocks[i];
    auto continued = [&](int& j) {
      std::string data;
      // Collects the bytes of the continuation blocks after block i and leaves j at the first
      // block that is not one.
      for (j = i + 1; j < count && blocks[j].Function == CONTINUE_EXT_FUNC_CODE; ++j)
        data.append(reinterpret_cast<const char*>(blocks[j].Bytes), static_cast<size_t>(blocks[j].ByteCount));
      return data;
    };
    int next = i + 1;
    if (block.Function == COMMENT_EXT_FUNC_CODE) {
      std::string text(reinterpret_cast<const char*>(block.Bytes), static_cast<size_t>(block.ByteCount));
      text += continued(next);
      decoded.comments.push_back(text);
    } else if (block.Function == GRAPHICS_EXT_FUNC_CODE) {
      GraphicsControlBlock control{};
      if (DGifExtensionToGCB(static_cast<size_t>(block.ByteCount), block.Bytes, &control) == GIF_OK) {
        // The delay is stored in hundredths, so 5 becomes 50 ms; a later graphics block in the
        // same list overrides an earlier one.
        delayMs = control.DelayTime * 10;
        transparent = control.TransparentColor;
      }
    } else if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
               std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
      const std::string data = continued(next);
      if (data.size() >= 3 && data[0] == 1) {
        decoded.loops = true;
        // After sub-block id 1 the loop count is little-endian: bytes 3 and 1 give 259.
        decoded.loopCount = static_cast<uint8_t>(data[1]) | static_cast<uint8_t>(data[2]) << 8;
      }
    }
    // Skips the continuation blocks just consumed, so they are not read again as blocks of their
    // own.
    i = next - 1;
  }
}

}  // namespace

TDecodedGif DecodeGif(const std::vector<uint8_t>& bytes) {
  std::pair<const std::vector<uint8_t>*, size_t> source{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadBytes, &error);
  if (!gif) throw std::runtime_error(std::string("not a readable GIF: ") + GifErrorString(error));
  std::unique_ptr<GifFileType, void (*)(GifFileType*)> closer(gif, [](GifFileType* g) { DGifCloseFile(g, nullptr); });
  if (DGifSlurp(gif) == GIF_ERROR) throw std::runtime_error(std::string("not a readable GIF: ") + GifErrorString(gif->Error));

  TDecodedGif decoded;
  // One screen persists across frames, so each frame is drawn over the picture before it, and each
  // pushed copy shows the whole screen.
  TCanvas screen(gif->SWidth, gif->SHeight);
  for (int f = 0; f < gif->ImageCount; ++f) {
    const SavedImage& image = gif->SavedImages[f];
    int delayMs = 0;
    int transparent = NO_TRANSPARENT_COLOR;
    ReadExtensions(image.ExtensionBlocks, image.ExtensionBlockCount, decoded, delayMs, transparent);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (!map) throw std::runtime_error("not a readable GIF: a frame without colours");
    const GifImageDesc& desc = image.ImageDesc;
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const int index = image.RasterBits[static_cast<size_t>(y) * desc.Width + x];
        // Transparent pixels and indices past the map leave the screen's earlier pixel in place.
        if (index == transparent || index >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[index];
        screen.SetPixel(desc.Left + x, desc.Top + y, {c.Red, c.Green, c.Blue});
      }
    }
    decoded.frames.push_back(screen);
    decoded.delaysMs.push_back(delayMs);
  }
  int unusedDelay = 0, unusedTransparent = 0;
  // Extensions after the last image can add comments or the loop setting; any delay or
  // transparency they carry is ignored.
  ReadExtensions(gif->ExtensionBlocks, gif->ExtensionBlockCount, decoded, unusedDelay, unusedTransparent);
  return decoded;
}

}  // namespace pexolar
