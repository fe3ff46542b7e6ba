/*
 * Finds the figure arguments a file holds. A file that is not regular or is too large gives none.
 * Otherwise the whole file is read into memory, EmbeddedText picks the text that holds the figure
 * options by the file's first bytes, and FigureArgsInText parses that text.
 */
#include "export/figure_params.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "export/byte_source.h"
#include "export/gif_params_reader.h"
#include "export/image_format.h"
#include "export/pdf_params_reader.h"
#include "export/png_file.h"
#include "export/svg_params_reader.h"

namespace pexolar {

namespace {

// 256 << 20 bytes is 256 MiB.
constexpr std::uintmax_t kLargestFigureFile = 256u << 20;  // a 16000-pixel PNG stays far below

std::string EmbeddedText(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  TByteSource source(bytes);
  for (const TImageFormatRow& row : kImageFormats) {
    // The first row whose signature matches decides the format; no later row is tried.
    if (!row.startsLike(bytes)) continue;
    switch (row.format) {
      case TImageFormat::Png:
        // Only the PNG text chunk keyed "figure" holds the options; a PNG without one gives an
        // empty text.
        for (const auto& [key, text] : DecodePng(bytes).texts)
          if (key == "figure") return text;
        return "";
      case TImageFormat::Svg: return ReadSvgParamsText(source, fileName).value_or("");
      case TImageFormat::Pdf: return ReadPdfParamsText(source, fileName).value_or("");
      case TImageFormat::Gif: return ReadGifParamsText(source, fileName).value_or("");
      // A BMP has nowhere to hold text, so it gives no arguments.
      case TImageFormat::Bmp: return "";
    }
  }
  // Bytes that match no picture signature are taken whole as the text of a parameter file.
  return {bytes.begin(), bytes.end()};  // a parameter file
}

}  // namespace

std::vector<TFigureArg> LoadFigureArgs(const std::string& fileName) {
  std::error_code error;
  // Both checks report failure through error rather than throwing, so a missing file or an
  // unreadable size gives no arguments.
  if (!std::filesystem::is_regular_file(fileName, error) || std::filesystem::file_size(fileName, error) > kLargestFigureFile)
    return {};
  std::ifstream file(fileName, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  try {
    return FigureArgsInText(EmbeddedText(bytes, fileName));
  } catch (const std::exception&) {
    return {};  // the parameters' own reader has said what is wrong with the file
  }
}

}  // namespace pexolar
