// Feeds arbitrary bytes to the readers of parameters inside pictures (PNG,
// GIF, PDF, SVG, told apart by their first bytes, as a parameter file
// otherwise): they must refuse them with their own error, within their fixed
// memory, or give texts that a parameter file carries unchanged. The
// readers of a figure's options take the same bytes, and must refuse them or
// give a text within their limit. Run with
// -rss_limit_mb and -timeout, so that a blow-up in memory or time is a
// finding too; seed it with pictures Pexolar wrote.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "export/params/byte_source.h"
#include "export/formats/gif_params_reader.h"
#include "export/formats/image_format.h"
#include "export/formats/picture_params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const pexolar::TImageFormatRow* format = pexolar::FormatOfHead(bytes);
  if (!format) return 0;  // parameter files have a target of their own
  try {
    pexolar::TByteSource source(bytes);
    const std::optional<std::string> figure = format->readFigureText(source, "fuzz");
    if (figure && figure->size() > pexolar::kLongestEmbeddedParams) std::abort();
  } catch (const pexolar::EParamsError&) {
  }
  pexolar::TParamFile file;
  try {
    file = pexolar::ReadPictureParamFile(bytes, "fuzz");
  } catch (const pexolar::EParamsError&) {
    return 0;
  }
  const std::optional<pexolar::TParamFile> again =
      pexolar::ReadParamFile(pexolar::WriteParamFile(file.texts, file.turn), "again.txt");
  if (!again || again->texts != file.texts || again->turn != file.turn) std::abort();
  return 0;
}
