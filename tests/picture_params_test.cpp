/*
 * Checks that parameter texts, gaze turn and room faces written into PNG, SVG, PDF and GIF
 * pictures come back when a file is loaded, that the file's contents and not its name decide how
 * it is read, and that files without parameters or unreadable ones are refused with a message
 * naming the file. One canvas is drawn once for the whole suite and every test encodes it; Sample
 * gives the texts they expect back, and two byte-editing helpers make a picture lose its
 * parameters.
 */
#include "export/formats/picture_params.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/formats/gif_file.h"
#include "export/formats/image_format.h"
#include "format_support.h"

namespace pexolar {
namespace {

using testing_support::Bytes;
using testing_support::LoadError;
using testing_support::PictureOf;
using testing_support::TTempFolder;


// A PNG's chunks without its text chunks.
std::vector<uint8_t> WithoutTextChunks(const std::vector<uint8_t>& png) {
  // Keeps the 8-byte signature unchanged.
  std::vector<uint8_t> out(png.begin(), png.begin() + 8);
  // A chunk needs at least its 12 bytes of length, type and CRC; the walk stops when fewer remain.
  for (size_t pos = 8; pos + 12 <= png.size();) {
    // The big-endian length of the chunk's data, without the 12 framing bytes.
    const size_t length = static_cast<size_t>(png[pos]) << 24 | static_cast<size_t>(png[pos + 1]) << 16 |
                          static_cast<size_t>(png[pos + 2]) << 8 | png[pos + 3];
    const std::string type(png.begin() + static_cast<long>(pos) + 4, png.begin() + static_cast<long>(pos) + 8);
    // Drops only tEXt and iTXt chunks; any other chunk, zTXt included, is copied whole.
    if (type != "tEXt" && type != "iTXt") out.insert(out.end(), png.begin() + static_cast<long>(pos), png.begin() + static_cast<long>(pos + 12 + length));
    pos += 12 + length;
  }
  return out;
}

// Bytes with the first occurrence of a text replaced by another of its length.
std::vector<uint8_t> Replaced(std::vector<uint8_t> bytes, const std::string& from, const std::string& to) {
  const std::string text(bytes.begin(), bytes.end());
  const size_t at = text.find(from);
  // A missing text fails the test and leaves the bytes unchanged.
  EXPECT_NE(at, std::string::npos) << from;
  // Only to.size() bytes are overwritten, so a replacement of the same length keeps every later
  // offset and size.
  if (at != std::string::npos) std::copy(to.begin(), to.end(), bytes.begin() + static_cast<long>(at));
  return bytes;
}

class PictureParamsTest : public ::testing::Test {
 protected:
  // Drawn once for the suite from the default parameters; TearDownTestSuite frees it.
  static void SetUpTestSuite() { canvas_ = new TCanvas(PictureOf(DefaultDrawParams())); }
  static void TearDownTestSuite() { delete canvas_; }

  static TParamTexts Sample() {
    TParamTexts texts = DefaultParamTexts();
    texts[0] = "30";
    // The leading space and the non-ASCII text in 10 must come back byte for byte, not trimmed or
    // re-encoded.
    texts[9] = " 2";
    texts[10] = "仰角";
    return texts;
  }

  static std::vector<uint8_t> Encoded(TImageFormat format) {
    TPictureInfo info;
    info.texts = Sample();
    return EncodePicture(format, *canvas_, info);
  }

  static TCanvas* canvas_;
  TTempFolder folder_;
};

TCanvas* PictureParamsTest::canvas_ = nullptr;

TEST_F(PictureParamsTest, LoadsParameterFilesAndPicturesWhateverTheirNames) {
  EXPECT_EQ(LoadParams(folder_.Write("p.txt", Bytes(WriteParamFile(Sample())))), Sample());
  EXPECT_EQ(LoadParams(folder_.Write("no extension", Bytes("elevation-deg = 30\n")))[0], "30");
  for (TImageFormat format : {TImageFormat::Png, TImageFormat::Svg, TImageFormat::Pdf, TImageFormat::Gif}) {
    // Each format is read both under its own extension and renamed to .txt, so only the bytes
    // decide the reader.
    EXPECT_EQ(LoadParams(folder_.Write(std::string("x.") + FormatName(format), Encoded(format))), Sample()) << FormatName(format);
    EXPECT_EQ(LoadParams(folder_.Write("renamed.txt", Encoded(format))), Sample()) << FormatName(format);
  }
}

TEST_F(PictureParamsTest, PictureRedrawsFromItsOwnParametersToTheSameBitmap) {
  const TDrawParams slanted = testing_support::DefaultsWith(
      {{&TDrawParams::ElevationDeg, 40}, {&TDrawParams::Slant1Number, 4}, {&TDrawParams::Slant1SlopeDen, 3}});
  TPictureInfo info;
  info.texts = testing_support::TextsOf(slanted);
  info.texts[1] = " $32";  // the default distance, 50, as a text that must travel exactly
  const TCanvas original = PictureOf(slanted);
  for (TImageFormat format : {TImageFormat::Png, TImageFormat::Svg, TImageFormat::Pdf, TImageFormat::Gif}) {
    // The read-back texts are converted and drawn again, and the two bitmaps, encoded as BMP, must
    // match byte for byte.
    const TParamTexts texts = ReadPictureParams(EncodePicture(format, original, info), "x");
    const TCanvas redrawn = PictureOf(ConvertParamTexts(texts));
    EXPECT_EQ(EncodePicture(TImageFormat::Bmp, redrawn, info), EncodePicture(TImageFormat::Bmp, original, info))
        << FormatName(format);
  }
}

TEST_F(PictureParamsTest, PicturesCarryTheTurnOnlyWhenItTurns) {
  for (TImageFormat format : {TImageFormat::Png, TImageFormat::Svg, TImageFormat::Pdf, TImageFormat::Gif}) {
    for (const TGazeTurn turn : {TGazeTurn{}, TGazeTurn{30, 0}, TGazeTurn{0, -15}, TGazeTurn{-200, 45}}) {
      TPictureInfo info;
      info.texts = Sample();
      info.turn = turn;
      // Without a date the bytes of two encodings can be compared exactly.
      info.dated = false;
      const std::vector<uint8_t> bytes = EncodePicture(format, *canvas_, info);
      const TParamFile read = ReadPictureParamFile(bytes, "x");
      EXPECT_EQ(read.texts, Sample()) << FormatName(format);
      EXPECT_EQ(read.turn, turn) << FormatName(format) << " " << turn.yawDeg << " " << turn.rollDeg;
      const std::string file = folder_.Write(std::string("x.") + FormatName(format), bytes);
      EXPECT_EQ(LoadParamFile(file).turn, turn) << FormatName(format);
      EXPECT_EQ(LoadParams(file), Sample()) << "the 18 texts alone, as before";
      // A straight turn must add nothing, giving the very bytes of a picture encoded with no turn.
      if (turn.IsStraight()) {
        TPictureInfo plain;
        plain.texts = Sample();
        plain.dated = false;
        EXPECT_EQ(bytes, EncodePicture(format, *canvas_, plain)) << FormatName(format);
      }
      if (format != TImageFormat::Pdf) {  // a PDF's strings may be written in hexadecimal
        // The yaw key appears in the bytes only when the yaw is not zero.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("yaw-deg") != std::string::npos, turn.yawDeg != 0)
            << FormatName(format);
      }
    }
  }
  EXPECT_EQ(LoadParamFile(folder_.Write("p.txt", Bytes(WriteParamFile(Sample(), {5, 6})))).turn, (TGazeTurn{5, 6}));
  // A file that gives only the roll leaves the yaw at 0.
  EXPECT_EQ(LoadParamFile(folder_.Write("only.txt", Bytes("roll-deg = 3\n"))).turn, (TGazeTurn{0, 3}));
}

TEST_F(PictureParamsTest, PicturesCarryARoomsFaces) {
  TRoomWalls walls;
  walls.Of(TRoomFace::Ceiling) = TFaceLines{20, 10, 2, 400, 10, 40, 20};
  // A negative distance with only two fields set must survive the round trip like the fully set
  // ceiling.
  walls.Of(TRoomFace::BackWall) = TFaceLines{.distance = -7, .moveX = 0};
  for (TImageFormat format : {TImageFormat::Png, TImageFormat::Svg, TImageFormat::Pdf, TImageFormat::Gif}) {
    TPictureInfo info;
    info.texts = Sample();
    info.turn = {10, 0};
    info.walls = walls;
    info.dated = false;
    const TParamFile read = ReadPictureParamFile(EncodePicture(format, *canvas_, info), "x");
    EXPECT_EQ(read.walls, walls) << FormatName(format);
    EXPECT_EQ(read.texts, Sample()) << FormatName(format);
    EXPECT_EQ(read.turn, info.turn) << FormatName(format);
  }
}

TEST_F(PictureParamsTest, AnimationGivesItsFirstFrame) {
  TGifAnimationWriter writer(100);
  TPictureInfo first, second;
  first.texts[0] = std::string("0");
  second.texts[0] = std::string("15");
  writer.AddFrame(*canvas_, first);
  writer.AddFrame(*canvas_, second);
  // Reading an animation gives the first frame's texts, not the last's.
  EXPECT_EQ(ReadPictureParams(writer.Finish(), "sweep.gif"), first.texts);
}

TEST_F(PictureParamsTest, FilesWithoutParametersAreRefusedByName) {
  const std::string svgWithout = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5\" height=\"5\"/>\n";
  // Each case hides the parameters a different way: PNG loses its text chunks, PDF's /Subject and
  // the GIF's "# Pexolar" marker are renamed, and the SVG's first parameter line becomes a
  // comment.
  const std::pair<std::string, std::vector<uint8_t>> cases[] = {
      {"plain.png", WithoutTextChunks(Encoded(TImageFormat::Png))},
      {"plain.svg", Bytes(svgWithout)},
      {"plain.pdf", Replaced(Encoded(TImageFormat::Pdf), "/Subject", "/Subjekt")},
      {"plain.gif", Replaced(Encoded(TImageFormat::Gif), "# Pexolar", "x Pexolar")},
      {"empty-params.svg", Replaced(Encoded(TImageFormat::Svg), "elevation-deg = 30", "#levation-deg = 30")},
  };
  for (const auto& [name, bytes] : cases) {
    const std::string file = folder_.Write(name, bytes);
    if (name == "empty-params.svg") {
      // Turning the elevation line into a comment leaves the other parameters, so the file still
      // loads and elevation falls back to "0".
      EXPECT_EQ(LoadParams(file)[0], "0") << "other names still count";
      continue;
    }
    EXPECT_EQ(LoadError(file), file + ": the picture holds no Pexolar parameters") << name;
  }
}

TEST_F(PictureParamsTest, UnreadableAndForeignFilesAreRefusedByName) {
  const std::string bmp = folder_.Write("x.bmp", EncodePicture(TImageFormat::Bmp, *canvas_, TPictureInfo{}));
  EXPECT_EQ(LoadError(bmp), bmp + ": a BMP holds no parameters");
  const std::string missing = (folder_ / "missing.txt").string();
  EXPECT_EQ(LoadError(missing), missing + ": cannot be read (No such file or directory)");
  // Joining an empty name yields the folder's path with a trailing separator, which the message
  // must repeat.
  const std::string dir = (folder_ / "").string();
  EXPECT_EQ(LoadError(dir), dir + ": cannot be read (Is a directory)");
  const std::vector<uint8_t> png = Encoded(TImageFormat::Png);
  // The first 100 bytes of a PNG; only the start of the message is fixed, so the reason can vary.
  const std::string cut = folder_.Write("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + 100));
  EXPECT_TRUE(LoadError(cut).starts_with(cut + ": not a readable PNG: ")) << LoadError(cut);
  const std::string bad = folder_.Write("bad.txt", Bytes("elevation-deg = 1\nheight = 2\n"));
  EXPECT_EQ(LoadError(bad), bad + ":2: unknown parameter \"height\"");
  if (::geteuid() != 0) {  // root reads every file
    const std::string locked = folder_.Write("locked.txt", Bytes("elevation-deg = 1\n"));
    ::chmod(locked.c_str(), 0);
    EXPECT_EQ(LoadError(locked), locked + ": cannot be read (Permission denied)");
  }
}

TEST_F(PictureParamsTest, TellsPicturesFromParameterFiles) {
  for (TImageFormat format : {TImageFormat::Bmp, TImageFormat::Png, TImageFormat::Svg, TImageFormat::Pdf, TImageFormat::Gif})
    EXPECT_TRUE(LooksLikePicture(Encoded(format))) << FormatName(format);
  // Leading bytes and whitespace ahead of an svg tag still make the bytes a picture.
  EXPECT_TRUE(LooksLikePicture(Bytes("\xEF\xBB\xBF  \n<svg/>")));
  EXPECT_FALSE(LooksLikePicture(Bytes(WriteParamFile(Sample()))));
  EXPECT_FALSE(LooksLikePicture(Bytes("")));
  // Whitespace followed by a parameter line is text, not a picture.
  EXPECT_FALSE(LooksLikePicture(Bytes("  elevation-deg = 3")));
}

}  // namespace
}  // namespace pexolar
