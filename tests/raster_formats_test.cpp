// PNG and GIF: lossless pictures with the parameters inside.

#include <gtest/gtest.h>

#include "core/errors.h"
#include "export/formats/gif_file.h"
#include "export/formats/image_format.h"
#include "export/formats/png_file.h"
#include "format_support.h"

namespace pexolar {
namespace {

using testing_support::Bytes;
using testing_support::DenseParams;
using testing_support::PictureOf;

// A picture paired with the name each failing expectation prints, so a failure says which picture
// broke.
struct TNamedCanvas {
  const char* name;
  TCanvas canvas;
};

// The default and a dense picture, a pass ended early (no red mark), and a
// picture of 300 colours and odd size that no palette holds.
class RasterFormatsTest : public ::testing::Test {
 protected:
  // Builds the pictures once for the whole suite on the heap; TearDownTestSuite frees them. The
  // order default, dense, partial is relied on by the tests that index pictures_.
  static void SetUpTestSuite() {
    pictures_ = new std::vector<TNamedCanvas>;
    pictures_->push_back({"default", PictureOf(DefaultDrawParams())});
    pictures_->push_back({"dense", PictureOf(DenseParams())});
    TCanvas partial;
    // The pass is expected to throw EPexolarError. The catch keeps the test going, and partial
    // holds what was drawn before the throw.
    try {
      RunDrawingPass(partial, [] {
        TDrawParams p = DefaultDrawParams();
        p.Slant1Number = 1;
        p.Slant1SlopeDen = 0;  // the slanted family fails after the axis-parallel ones
        return p;
      });
    } catch (const EPexolarError&) {
    }
    // Pushed after the catch, so the partial picture is kept whatever the pass did.
    pictures_->push_back({"partial", partial});
  }
  static void TearDownTestSuite() { delete pictures_; }

  // 37 × 11 = 407 pixels. x·7 (0 to 252) is different for every column and y·20 (0 to 200) for
  // every row, so all 407 colours are distinct, more than a 256-entry palette holds.
  static TCanvas ManyColors() {
    TCanvas canvas(37, 11);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 37; ++x) canvas.SetPixel(x, y, {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 20), static_cast<uint8_t>(x + y)});
    return canvas;
  }

  static std::vector<TNamedCanvas>* pictures_;
};

std::vector<TNamedCanvas>* RasterFormatsTest::pictures_ = nullptr;

TEST_F(RasterFormatsTest, PngHoldsExactlyTheCanvasPixels) {
  for (const TNamedCanvas& p : *pictures_) {
    // An empty TPictureInfo is enough here; only the pixels are compared. The pass pictures are
    // 500 wide.
    const TDecodedPng png = DecodePng(EncodePng(p.canvas, TPictureInfo{}));
    EXPECT_EQ(png.canvas.Width(), 500) << p.name;
    EXPECT_EQ(png.canvas.Rgb(), p.canvas.Rgb()) << p.name;
  }
  const TCanvas many = ManyColors();
  // A non-square, odd-sized canvas with more colours than a palette must still come back pixel for
  // pixel.
  const TDecodedPng png = DecodePng(EncodePng(many, TPictureInfo{}));
  EXPECT_EQ(png.canvas.Width(), 37);
  EXPECT_EQ(png.canvas.Height(), 11);
  EXPECT_EQ(png.canvas.Rgb(), many.Rgb());
}

TEST_F(RasterFormatsTest, PngOfThePassIsASmallPaletteImage) {
  const std::vector<uint8_t> bytes = EncodePng(pictures_->front().canvas, TPictureInfo{});
  ASSERT_GT(bytes.size(), 26u);
  // Offset 24 is IHDR's bit depth and 25 its colour type: 8 signature bytes, then chunk length,
  // chunk type, width and height at 4 bytes each (8 + 4 × 4 = 24).
  EXPECT_EQ(bytes[24], 2) << "bit depth: three colours take two bits";
  EXPECT_EQ(bytes[25], 3) << "colour type: palette";
  EXPECT_LT(bytes.size(), 10000u);
}

TEST_F(RasterFormatsTest, PngTextChunksAreKeyedByOptionNamesAfterTheSoftware) {
  TPictureInfo info;
  // A non-ASCII value must come back as written. " 5", with its leading space, comes back quoted,
  // which keeps the space.
  info.texts[0] = "仰角";
  info.texts[1] = " 5";
  const TDecodedPng png = DecodePng(EncodePng(pictures_->front().canvas, info));
  // 19 chunks: the Software chunk first, then one per parameter text, keyed by option name.
  // Entries left untouched keep their default text, as the last one shows.
  ASSERT_EQ(png.texts.size(), 19u);
  EXPECT_EQ(png.texts[0], (std::pair<std::string, std::string>{"Software", "Pexolar " + std::string(ProgramVersion())}));
  EXPECT_EQ(png.texts[1], (std::pair<std::string, std::string>{"elevation-deg", "仰角"}));
  EXPECT_EQ(png.texts[2], (std::pair<std::string, std::string>{"plane-distance", "\" 5\""}));
  EXPECT_EQ(png.texts[18], (std::pair<std::string, std::string>{"slant2-move-x", "1000"}));
}

TEST_F(RasterFormatsTest, GifHoldsExactlyTheCanvasPixelsAndItsParameterFile) {
  for (const TNamedCanvas& p : *pictures_) {
    TPictureInfo info;
    // Each picture gets a different text, so its comment differs. The GIF must hold exactly one
    // comment, the parameter file's text.
    info.texts[3] = p.name;
    const TDecodedGif gif = DecodeGif(EncodeGif(p.canvas, info));
    ASSERT_EQ(gif.frames.size(), 1u) << p.name;
    EXPECT_EQ(gif.frames[0].Rgb(), p.canvas.Rgb()) << p.name;
    EXPECT_FALSE(gif.loops);
    EXPECT_EQ(gif.comments, std::vector<std::string>{WriteParamFile(info.texts)});
  }
}

// 407 colours are refused. The first 256 pixels, all distinct (the first seven rows hold 259), are
// exactly at the limit and must encode and decode unchanged.
TEST_F(RasterFormatsTest, GifRefusesMoreThan256Colours) {
  EXPECT_THROW(EncodeGif(ManyColors(), TPictureInfo{}), EEncodeError);
  const TCanvas manyColors = ManyColors();
  const std::vector<uint8_t>& many = manyColors.Rgb();
  TCanvas line(256, 1);  // the first 256 pixels as a 256 x 1 picture
  ASSERT_TRUE(line.AdoptRgb(std::vector<uint8_t>(many.begin(), many.begin() + 256 * 3)));
  EXPECT_EQ(DecodeGif(EncodeGif(line, TPictureInfo{})).frames[0].Rgb(), line.Rgb());
}

TEST_F(RasterFormatsTest, AnimationLoopsForeverWithItsFramesDelaysAndParameters) {
  // 120 ms per frame. The three frames are the three suite pictures in order, each with its own
  // parameter comment.
  TGifAnimationWriter writer(120);
  std::vector<std::string> comments;
  for (int i = 0; i < 3; ++i) {
    TPictureInfo info;
    info.texts[0] = std::to_string(i * 15);
    writer.AddFrame((*pictures_)[static_cast<size_t>(i)].canvas, info);
    comments.push_back(WriteParamFile(info.texts));
  }
  EXPECT_EQ(writer.FrameCount(), 3);
  const TDecodedGif gif = DecodeGif(writer.Finish());
  ASSERT_EQ(gif.frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(gif.frames[i].Rgb(), (*pictures_)[i].canvas.Rgb()) << i;
  EXPECT_EQ(gif.delaysMs, (std::vector<int>{120, 120, 120}));
  EXPECT_TRUE(gif.loops);
  // A loop count of 0 means the animation repeats forever.
  EXPECT_EQ(gif.loopCount, 0);
  EXPECT_EQ(gif.comments, comments);
}

// The second frame has blue and green, which the first frame's colours do not include, yet it must
// decode exactly.
TEST_F(RasterFormatsTest, AnimationFramesWithNewColoursGetTheirOwnPalette) {
  TCanvas blue(500, 500);
  blue.SetPixel(3, 4, {0, 0, 255});
  blue.SetPixel(5, 4, {0, 255, 0});
  TGifAnimationWriter writer(100);
  writer.AddFrame(pictures_->front().canvas, TPictureInfo{});
  writer.AddFrame(blue, TPictureInfo{});
  const TDecodedGif gif = DecodeGif(writer.Finish());
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[1].Rgb(), blue.Rgb());
}

TEST_F(RasterFormatsTest, AnimationDelaysAreHundredthsOfASecond) {
  // Delays are stored in hundredths of a second, so milliseconds round to the nearest 10: 4 → 0, 5
  // → 10, 33 → 30, 35 → 40. -5 becomes 0, and a huge value is capped at 655350, 65535 hundredths.
  const std::pair<int, int> cases[] = {{100, 100}, {0, 0}, {4, 0}, {5, 10}, {33, 30}, {35, 40}, {-5, 0}, {999999999, 655350}};
  for (const auto& [ms, stored] : cases) {
    TGifAnimationWriter writer(ms);
    writer.AddFrame(pictures_->front().canvas, TPictureInfo{});
    EXPECT_EQ(DecodeGif(writer.Finish()).delaysMs, std::vector<int>{stored}) << ms;
  }
}

TEST_F(RasterFormatsTest, AnimationMisuseIsRefused) {
  // Each misuse has its own exception: Finish with no frames, a frame of another size, too many
  // colours, and a frame added after Finish.
  TGifAnimationWriter empty(100);
  EXPECT_THROW(empty.Finish(), std::logic_error);
  TGifAnimationWriter writer(100);
  writer.AddFrame(pictures_->front().canvas, TPictureInfo{});
  EXPECT_THROW(writer.AddFrame(TCanvas(20, 20), TPictureInfo{}), std::invalid_argument);
  EXPECT_THROW(writer.AddFrame(ManyColors(), TPictureInfo{}), EEncodeError);
  EXPECT_EQ(DecodeGif(writer.Finish()).frames.size(), 1u) << "refused frames leave the animation whole";
  EXPECT_THROW(writer.AddFrame(pictures_->front().canvas, TPictureInfo{}), std::logic_error);
}

TEST_F(RasterFormatsTest, DamagedFilesAreRefusedByTheDecoders) {
  std::vector<uint8_t> png = EncodePng(pictures_->front().canvas, TPictureInfo{});
  std::vector<uint8_t> gif = EncodeGif(pictures_->front().canvas, TPictureInfo{});
  // Half of a valid file, text that is not a picture, and no bytes at all must each be refused
  // with std::runtime_error.
  EXPECT_THROW(DecodePng(std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))), std::runtime_error);
  EXPECT_THROW(DecodeGif(std::vector<uint8_t>(gif.begin(), gif.begin() + static_cast<long>(gif.size() / 2))), std::runtime_error);
  EXPECT_THROW(DecodePng(Bytes("not a picture")), std::runtime_error);
  EXPECT_THROW(DecodeGif(Bytes("not a picture")), std::runtime_error);
  EXPECT_THROW(DecodePng({}), std::runtime_error);
  EXPECT_THROW(DecodeGif({}), std::runtime_error);
}

}  // namespace
}  // namespace pexolar
