/*
 * Checks how picture formats are chosen and encoded. A file name's extension picks the format in
 * any case, and BMP is the fallback. A name can be renamed for another format. Each row of
 * kImageFormats must be found again by RowOf and by its own extension, and its startsLike test
 * must recognise only its own output. BMP output must equal EncodeBmp byte for byte, while the
 * PNG, SVG, PDF and GIF files must give back the parameter texts and hold the program's name and
 * version.
 */
#include "export/formats/image_format.h"

#include <gtest/gtest.h>

#include "export/formats/bmp_file.h"
#include "export/formats/picture_params.h"
#include "format_support.h"

namespace pexolar {
namespace {

using testing_support::PictureOf;

// Only the text after the last dot of the last path part counts, and it must match a known name in
// any case. A missing, empty, unknown or longer extension falls back to BMP, and so does a dot
// that sits in a folder name.
TEST(ImageFormatTest, FileNameExtensionChoosesTheFormatAndEverythingElseIsBmp) {
  const std::pair<const char*, TImageFormat> cases[] = {
      {"a.png", TImageFormat::Png},       {"a.PNG", TImageFormat::Png},  {"x/y.z.Svg", TImageFormat::Svg},
      {"a.pdf", TImageFormat::Pdf},       {"a.gif", TImageFormat::Gif},  {"a.GiF", TImageFormat::Gif},
      {"a.bmp", TImageFormat::Bmp},       {"a", TImageFormat::Bmp},      {"a.jpg", TImageFormat::Bmp},
      {"a.png.bak", TImageFormat::Bmp},   {"a.pngx", TImageFormat::Bmp}, {"dir.png/picture", TImageFormat::Bmp},
      {"a.", TImageFormat::Bmp},          {"", TImageFormat::Bmp},       {"名前.png", TImageFormat::Png},
  };
  for (const auto& [name, format] : cases) EXPECT_EQ(FormatForFileName(name), format) << name;
}

// A name's extension names a format only when it is one; a name for a
// format replaces only an extension that names another.
TEST(ImageFormatTest, ANameTakesItsFormatsExtensionOnlyInPlaceOfAnotherFormats) {
  // Each case gives a name, the format its extension names (nullopt when it names none), a target
  // format and the expected new name. The extension is swapped only when it names some format, and
  // a name already in the target format keeps its own case, as fig.PNG shows.
  const struct {
    const char* name;
    std::optional<TImageFormat> named;
    TImageFormat format;
    const char* renamed;
  } cases[] = {
      {"fig.pdf", TImageFormat::Pdf, TImageFormat::Svg, "fig.svg"},
      {"/home/a/fig.PNG", TImageFormat::Png, TImageFormat::Png, "/home/a/fig.PNG"},
      {"/home/a/fig.Png", TImageFormat::Png, TImageFormat::Gif, "/home/a/fig.gif"},
      {"fig.bmp", TImageFormat::Bmp, TImageFormat::Pdf, "fig.pdf"},
      {"fig", std::nullopt, TImageFormat::Pdf, "fig"},
      {"fig.jpeg", std::nullopt, TImageFormat::Png, "fig.jpeg"},
      {"my.figures/fig", std::nullopt, TImageFormat::Svg, "my.figures/fig"},
      {"archive.tar.gif", TImageFormat::Gif, TImageFormat::Bmp, "archive.tar.bmp"},
      {"", std::nullopt, TImageFormat::Png, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatOfExtension(c.name), c.named) << c.name;
    EXPECT_EQ(NameForFormat(c.name, c.format), c.renamed) << c.name;
  }
}

// Each row must come back from RowOf as that very row, and "x." plus its name must choose it.
// Among all rows, only it may claim the file it encodes from a default picture, so no two
// startsLike tests overlap.
TEST(ImageFormatTest, EachRowKnowsItsOwnFilesAndNoOtherRowClaimsThem) {
  const TCanvas canvas = PictureOf(DefaultDrawParams());
  for (const TImageFormatRow& row : kImageFormats) {
    EXPECT_EQ(&RowOf(row.format), &row) << row.name;
    EXPECT_EQ(FormatForFileName(std::string("x.") + row.name), row.format) << row.name;
    const std::vector<uint8_t> file = row.encode(canvas, TPictureInfo{});
    for (const TImageFormatRow& other : kImageFormats)
      EXPECT_EQ(other.startsLike(file), &other == &row) << row.name << " claimed by " << other.name;
  }
}

TEST(ImageFormatTest, FormatNamesAreTheExtensionsInAnyCase) {
  // FormatName and FormatFromName must round-trip, in lower case and in capitals. A leading dot,
  // an unknown name or an empty one gives nullopt.
  for (TImageFormat format : {TImageFormat::Bmp, TImageFormat::Png, TImageFormat::Svg, TImageFormat::Pdf, TImageFormat::Gif}) {
    EXPECT_EQ(FormatFromName(FormatName(format)), format);
    std::string upper = FormatName(format);
    // Shifts each lowercase letter to its capital, so the names are taken to consist of lowercase
    // letters only.
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    EXPECT_EQ(FormatFromName(upper), format);
  }
  EXPECT_EQ(FormatFromName("jpeg"), std::nullopt);
  EXPECT_EQ(FormatFromName(".png"), std::nullopt);
  EXPECT_EQ(FormatFromName(""), std::nullopt);
}

TEST(ImageFormatTest, BmpIsExactlyTheBitmapFileWithNothingAdded) {
  const TCanvas canvas = PictureOf(DefaultDrawParams());
  TPictureInfo info;
  info.texts[0] = "a text that must not show up";
  // A text set in the info must not reach the BMP. The bytes must equal EncodeBmp's output, and
  // the size is pinned so that any added byte shows.
  const std::vector<uint8_t> bytes = EncodePicture(TImageFormat::Bmp, canvas, info);
  EXPECT_EQ(bytes, EncodeBmp(canvas));
  EXPECT_EQ(bytes.size(), 750054u);
}

// Every format but the BMP carries the texts and the program's name.
TEST(ImageFormatTest, ParametersReadBackFromEveryFormatThatCarriesThem) {
  const TCanvas canvas = PictureOf(DefaultDrawParams());
  // Three sets must each read back unchanged: the defaults, the dense parameters' texts, and an
  // awkward set with a leading blank, non-ASCII text, markup characters, quotes and backslashes,
  // an empty text and control bytes.
  std::vector<TParamTexts> textSets{DefaultParamTexts(), testing_support::TextsOf(testing_support::DenseParams())};
  TParamTexts awkward = DefaultParamTexts();
  awkward[0] = " 45";
  awkward[1] = "仰角 & <x>";
  awkward[2] = "";
  awkward[3] = "a\"b\\c # d";
  awkward[4] = "\x01\xFF]]>";
  awkward[17] = "$7FFFFFFF";
  textSets.push_back(awkward);
  for (TImageFormat format : {TImageFormat::Png, TImageFormat::Svg, TImageFormat::Pdf, TImageFormat::Gif}) {
    for (const TParamTexts& texts : textSets) {
      TPictureInfo info;
      info.texts = texts;
      const std::vector<uint8_t> bytes = EncodePicture(format, canvas, info);
      EXPECT_EQ(ReadPictureParams(bytes, "x"), texts) << FormatName(format) << " with " << texts[1];
      const std::string text(bytes.begin(), bytes.end());
      // The raw bytes are searched as text, so the name and version must be stored uncompressed
      // somewhere in each format.
      EXPECT_NE(text.find("Pexolar " + std::string(ProgramVersion())), std::string::npos) << FormatName(format);
    }
  }
}

}  // namespace
}  // namespace pexolar
