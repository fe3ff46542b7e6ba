// Files made to blow a reader up or freeze it: each is small, made here, and
// must be refused or read with the message a user can act on.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <thread>

#include "export/figures/figure_params.h"
#include "export/formats/image_format.h"
#include "export/formats/picture_params.h"
#include "child_process.h"
#include "format_support.h"
#include "render/pass_control.h"

namespace pexolar {
namespace {

using testing_support::Bytes;
using testing_support::LoadError;
using testing_support::TTempFolder;


// Writes v as four bytes, most significant first, which is the byte order PNG uses for chunk
// lengths, CRCs and the IHDR sizes.
void Append32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG chunk; claimedLength, when given, is written instead of the true one.
void AddChunk(std::vector<uint8_t>& png, const std::string& type, const std::string& data,
              std::optional<uint32_t> claimedLength = std::nullopt) {
  // The length field can claim more bytes than follow; the data written is always the whole of
  // data, so a claimed length larger than the rest of the file makes the chunk run past its end.
  Append32(png, claimedLength.value_or(static_cast<uint32_t>(data.size())));
  const std::string typed = type + data;
  png.insert(png.end(), typed.begin(), typed.end());
  // The CRC covers the type and data but not the length, so a lying length still carries a
  // matching CRC.
  Append32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A PNG of the given size whose picture data is never valid: only its
// chunks can be read.
std::vector<uint8_t> PngWith(const std::vector<std::pair<std::string, std::string>>& chunks, uint32_t side = 1) {
  // The eight-byte PNG signature.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::string ihdr;
  for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(static_cast<char>(side >> shift));
  // Doubling the four size bytes gives width and height, both equal to side.
  ihdr += ihdr;
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  AddChunk(png, "IHDR", ihdr);
  // Extra chunks sit between IHDR and the IDAT, so IHDR is chunk 1 and the first of them is chunk
  // 2, as the refusal messages count.
  for (const auto& [type, data] : chunks) AddChunk(png, type, data);
  AddChunk(png, "IDAT", "not deflate at all");
  AddChunk(png, "IEND", "");
  return png;
}

// The tEXt layout: keyword, one NUL, then the value.
std::string Text(const std::string& key, const std::string& value) { return key + std::string(1, '\0') + value; }

// A GIF with a screen of the given size, frames one-pixel images, and a
// comment after them.
std::vector<uint8_t> GifWith(uint16_t side, int frames, const std::string& comment) {
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
  // The screen's width and height, both side, each written low byte first.
  for (int i = 0; i < 2; ++i) gif.insert(gif.end(), {static_cast<uint8_t>(side), static_cast<uint8_t>(side >> 8)});
  gif.insert(gif.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // a two-colour global table
  for (int f = 0; f < frames; ++f)
    gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0});
  // Opens the comment block that follows the frames.
  gif.insert(gif.end(), {0x21, 0xFE});
  // The comment goes out in pieces of at most 255 bytes, each preceded by its length; 600 bytes
  // give pieces of 255, 255 and 90.
  for (size_t at = 0; at < comment.size(); at += 255) {
    const size_t n = std::min<size_t>(255, comment.size() - at);
    gif.push_back(static_cast<uint8_t>(n));
    gif.insert(gif.end(), comment.begin() + static_cast<long>(at), comment.begin() + static_cast<long>(at + n));
  }
  // A zero-length piece ends the comment before the file's last byte.
  gif.insert(gif.end(), {0, 0x3B});
  return gif;
}

std::string Repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

class PictureParamsLimitsTest : public ::testing::Test {
 protected:
  TTempFolder folder_;
};

TEST_F(PictureParamsLimitsTest, CraftedPicturesAreReadWithoutDecodingThem) {
  // Parameter text as a GIF comment carries it; both GIF cases pair it with a screen or frame
  // count that would be costly to decode.
  const std::string ours = "# Pexolar 1 drawing parameters\nelevation-deg = 30\n";
  const std::pair<std::string, std::vector<uint8_t>> cases[] = {
      {"huge-screen.gif", GifWith(65535, 0, ours)},
      {"many-frames.gif", GifWith(1, 20000, ours)},
      {"huge.png", PngWith({{"tEXt", Text("elevation-deg", "30")}}, 16384)},
      {"text-after-pixels.png", [] {
         std::vector<uint8_t> png = PngWith({});
         // Drops the last 12 bytes, which are exactly the empty IEND chunk.
         png.resize(png.size() - 12);  // IEND moves behind the text
         AddChunk(png, "tEXt", Text("elevation-deg", "30"));
         AddChunk(png, "IEND", "");
         return png;
       }()},
      {"compressed.png", [] {
         std::string packed(64, '\0');
         uLongf size = packed.size();
         // The 64-byte buffer is ample for two input bytes; size comes back as the compressed
         // length, which the next line keeps.
         compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>("30"), 2);
         packed.resize(size);
         // The NUL before the packed bytes is the zTXt field ahead of the compressed data; the
         // 100000-byte Comment chunk must not trip the length limit that parameter values meet.
         return PngWith({{"zTXt", Text("elevation-deg", std::string(1, '\0') + packed)},
                         {"tEXt", Text("Comment", std::string(100000, 'x'))}});
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    const std::string file = folder_.Write(name, bytes);
    ASSERT_EQ(LoadError(file), "") << name;
    // Entry 0 is the text of elevation-deg, so every crafted file must still give the "30" it
    // carries.
    EXPECT_EQ(LoadParams(file)[0], "30") << name;
  }
}

TEST_F(PictureParamsLimitsTest, HostileFilesAreRefusedByName) {
  struct TCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string message;  // after the file's name
  };
  std::vector<uint8_t> lyingLength = PngWith({});
  // IEND is 12 bytes and the IDAT 12 plus its 18 bytes of text, so 42 bytes go and the text chunk
  // becomes the last one.
  lyingLength.resize(lyingLength.size() - 12 - 30);  // the IDAT and IEND go
  // The claimed 0x7FFFFFF0 is 2147483632 bytes; taking the 13-byte keyword and its NUL leaves the
  // 2147483618 the message names.
  AddChunk(lyingLength, "tEXt", Text("elevation-deg", "30"), 0x7FFFFFF0u);
  std::vector<uint8_t> lyingOther = PngWith({});
  lyingOther.resize(lyingOther.size() - 12 - 30);
  // The same lying length on a key that is not a parameter gives the plain ends-inside-a-chunk
  // message instead of a value-length one.
  AddChunk(lyingOther, "tEXt", Text("Comment", "x"), 0x7FFFFFF0u);
  std::vector<uint8_t> badCrc = PngWith({{"tEXt", Text("elevation-deg", "30")}});
  // Offset 33 skips the signature and the 25-byte IHDR chunk, 8 more skip the text chunk's length
  // and type, and 14 skips "elevation-deg" and its NUL, so the '3' of "30" becomes '4' while the
  // CRC stays that of "30".
  badCrc[33 + 8 + 14] = '4';
  // Every expected message follows the file's own path, so each case checks both wording and
  // naming; "huge.txt" holds 2 << 20, that is 2097152 digits, twice the 1048576-byte cap, and
  // "cut.gif" ends at byte 30, past the 19 bytes of header, sizes and colour table and inside the
  // first 15-byte frame.
  const TCase cases[] = {
      {"lying-length.png", lyingLength, ": text chunk 2: the value of \"elevation-deg\" is too long (2147483618 bytes; at most 256)"},
      {"lying-other.png", lyingOther, ": not a readable PNG: it ends inside a chunk"},
      {"twice.png", PngWith({{"tEXt", Text("elevation-deg", "30")}, {"tEXt", Text("elevation-deg", "40")}}),
       ": text chunk 3: \"elevation-deg\" is given twice (first in chunk 2)"},
      {"bad-crc.png", badCrc, ": text chunk 2: the chunk of \"elevation-deg\" is damaged"},
      {"long-value.png", PngWith({{"tEXt", Text("move-x", std::string(300, '1'))}}),
       ": text chunk 2: the value of \"move-x\" is too long (300 bytes; at most 256)"},
      {"repeated-subject.pdf", Bytes("%PDF-1.5\n" + Repeated("/Subject(", 40000)),
       ": the parameters in the picture are longer than 65536 bytes"},
      {"long-comment.gif", GifWith(1, 0, "# Pexolar 1\n" + std::string(70000, '#')),
       ": the parameters in the picture are longer than 65536 bytes"},
      {"cut.gif", [] { auto g = GifWith(1, 3, "# Pexolar 1\n"); g.resize(30); return g; }(),
       ": not a readable GIF: it ends early"},
      {"entity.svg", Bytes("<svg><metadata><pexolar:params>elevation-deg = &foo;</pexolar:params></metadata></svg>"),
       ": the parameters hold an entity that is not allowed: &foo;"},
      {"in-comment.svg", Bytes("<svg><metadata><!-- <pexolar:params>elevation-deg = 3</pexolar:params> --></metadata></svg>"),
       ": the picture holds no Pexolar parameters"},
      {"outside-metadata.svg", Bytes("<svg><pexolar:params>elevation-deg = 3</pexolar:params></svg>"),
       ": the picture holds no Pexolar parameters"},
      {"empty.txt", {}, ": is empty"},
      {"blank.txt", Bytes(" \r\n\t\n"), ": is empty"},
      {"comments.txt", Bytes("# only a comment\n"), ": names no parameter (only comments and blank lines)"},
      {"huge.txt", Bytes("elevation-deg = " + std::string(2 << 20, '1') + "\n"), ": too large for a parameter file (over 1048576 bytes)"},
      {"long.txt", Bytes("move-x = " + std::string(300, '1') + "\n"), ":1: the value of \"move-x\" is too long (300 bytes; at most 256)"},
      {"nul-value.txt", Bytes(std::string("move-x = \"\\\0\"\n", 13)), ":1: bad value of \"move-x\": unknown escape \\\\x00"},
      {"nul-name.txt", Bytes(std::string("mo\0ve = 3\n", 10)), ":1: unknown parameter \"mo\\x00ve\""},
      {"long-name.txt", Bytes(std::string(100, 'n') + " = 3\n"),
       ":1: unknown parameter \"" + std::string(64, 'n') + "… (100 bytes)\""},
  };
  for (const TCase& c : cases) {
    const std::string file = folder_.Write(c.name, c.bytes);
    EXPECT_EQ(LoadError(file), file + c.message) << c.name;
  }
  // A device that reads nothing at once counts as empty like an empty file.
  EXPECT_EQ(LoadError("/dev/null"), "/dev/null: is empty");
}

// The figure options come back from a file without decoding its picture: a
// PNG whose pixels could never be decoded still gives them, so a huge one
// costs no more than its chunks.
TEST_F(PictureParamsLimitsTest, FigureOptionsAreReadWithoutDecodingThePicture) {
  const std::string lines = "# figure: style = lines\n";
  std::vector<uint8_t> badCrc = PngWith({{"tEXt", Text("figure", lines)}});
  // Offset 8 + 10 past the text chunk's start lands on the 'i' of "# figure" in the value, so the
  // stored CRC no longer matches.
  badCrc[33 + 8 + 10] = 'X';
  // A 16384-square PNG whose figure chunk comes after the pixel data and just before IEND.
  std::vector<uint8_t> figureAfterPixels = PngWith({}, 16384);
  figureAfterPixels.resize(figureAfterPixels.size() - 12);
  AddChunk(figureAfterPixels, "tEXt", Text("figure", lines));
  AddChunk(figureAfterPixels, "IEND", "");
  // readsLines false means LoadFigureArgs must give no options at all rather than fail: for a
  // value past the limit, a damaged chunk, a PNG without a figure key and a text file over the
  // size cap.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool readsLines;
  } cases[] = {
      {"huge.png", PngWith({{"tEXt", Text("figure", lines)}}, 16384), true},
      {"figure-after-pixels.png", figureAfterPixels, true},
      {"international.png", PngWith({{"iTXt", Text("figure", std::string("\0\0\0\0", 4) + lines)}}), true},
      {"compressed.png", [&] {
         // A 256-byte buffer holds the compressed 24-byte line; size then shrinks it to what
         // compress wrote.
         std::string packed(256, '\0');
         uLongf size = packed.size();
         compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(lines.data()), lines.size());
         packed.resize(size);
         return PngWith({{"zTXt", Text("figure", std::string(1, '\0') + packed)}});
       }(), true},
      {"too-long.png", PngWith({{"tEXt", Text("figure", lines + std::string(70000, '#'))}}), false},
      {"bad-crc.png", badCrc, false},
      {"plain.png", PngWith({{"tEXt", Text("elevation-deg", "30")}}), false},
      {"huge-screen.gif", GifWith(65535, 20000, "# Pexolar 1 drawing parameters\n" + lines), true},
      {"figure.svg", Bytes("<svg><metadata><pexolar:params>elevation-deg = 30\n" + lines + "</pexolar:params></metadata></svg>"), true},
      {"params.txt", Bytes("elevation-deg = 30\n" + lines), true},
      {"huge.txt", Bytes(lines + std::string(2 << 20, '#')), false},
  };
  for (const auto& c : cases) {
    const std::vector<TFigureArg> args = LoadFigureArgs(folder_.Write(c.name, c.bytes));
    if (!c.readsLines) {
      EXPECT_TRUE(args.empty()) << c.name;
      continue;
    }
    // A readable case yields exactly one option, the style line turned into "--style" and "lines".
    ASSERT_EQ(args.size(), 1u) << c.name;
    EXPECT_EQ(args[0].option, "--style") << c.name;
    EXPECT_EQ(args[0].value, "lines") << c.name;
  }
}

TEST_F(PictureParamsLimitsTest, EveryLineEndingAndEveryEntityFormReads) {
  const std::pair<std::string, std::string> cases[] = {
      {"cr.txt", "# old Mac\relevation-deg = 30\rmove-x = 7\r"},
      {"crlf.txt", "elevation-deg = 30\r\nmove-x = 7\r\n"},
      {"mixed.txt", "elevation-deg = 30\nmove-x = 7"},
      {"refs.svg", "<svg><metadata><pexolar:params>elevation-deg = &#51;&#x30;\nmove-x = <![CDATA[7]]>"
                   "</pexolar:params></metadata></svg>"},
  };
  for (const auto& [name, text] : cases) {
    const std::string file = folder_.Write(name, Bytes(text));
    ASSERT_EQ(LoadError(file), "") << name;
    const TParamTexts texts = LoadParams(file);
    EXPECT_EQ(texts[0], "30") << name;
    EXPECT_EQ(texts[ParamIndexOf("move-x").value()], "7") << name;
  }
  const std::string file = folder_.Write("late-twice.txt", Bytes("move-x = 1\rmove-x = 2\r"));
  EXPECT_EQ(LoadError(file), file + ":2: \"move-x\" is given twice (first on line 1)");
}

TEST_F(PictureParamsLimitsTest, AFifoIsWaitedForAndTheWaitCanBeStopped) {
  const std::string fifo = (folder_ / "fifo").string();
  // Mode 0600 lets only the owner open the FIFO.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> stop{false};
  int silentWriter = -1;
  // A writer that never writes can open the FIFO once the load is reading it.
  std::thread stopper([&] {
    // Opening a FIFO for writing with O_NONBLOCK fails while no reader has it open, so success
    // here shows LoadParams is already reading; the descriptor is kept so the FIFO stays open for
    // writing and the read gets no end of file.
    testing_support::WaitFor([&] { return (silentWriter = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; });
    // The flag is raised only after the reader is waiting, so the cancellation must reach a load
    // that is blocked on the FIFO.
    stop = true;
  });
  EXPECT_THROW(LoadParams(fifo, &stop), EPassCancelled) << "the writer never wrote";
  // The thread is joined before its descriptor is closed, since it writes silentWriter.
  stopper.join();
  ::close(silentWriter);

  std::thread writer([&] {
    // A blocking open for writing waits until the load opens the FIFO; closing the file afterwards
    // gives the reader its end of file.
    FILE* f = std::fopen(fifo.c_str(), "w");
    std::fputs("elevation-deg = 45\n", f);
    std::fclose(f);
  });
  // A stop flag that stays false lets the load finish once the writer closes.
  std::atomic<bool> never{false};
  EXPECT_EQ(LoadParams(fifo, &never)[0], "45");
  writer.join();
}

}  // namespace
}  // namespace pexolar
