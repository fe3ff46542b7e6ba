#include "export/figures/figure_params.h"

#include "export/params/byte_source.h"
#include "export/formats/image_format.h"
#include "export/params/open_file.h"
#include "export/formats/picture_params.h"

namespace pexolar {

namespace {

// The text a file keeps its figure options in, read front to back through
// a small buffer: a picture's own place for them, or a whole parameter file.
std::optional<std::string> FigureText(TByteSource& source, const std::string& fileName) {
  if (const TImageFormatRow* format = FormatOfHead(source.Look(TByteSource::kLookLimit)))
    return format->readFigureText(source, fileName);
  return ReadParamFileText(source);  // nothing when too large: refused as parameters already
}

}  // namespace

std::vector<TFigureArg> LoadFigureArgs(const std::string& fileName, const std::atomic<bool>* stop) {
  try {
    const TOpenFile file(fileName);
    if (!file.IsRegular()) return {};
    TByteSource source(file.Get(), stop);
    return FigureArgsInText(FigureText(source, fileName).value_or(""));
  } catch (const EParamsError&) {
    return {};  // the parameters' own reader has said what is wrong with the file
  } catch (const EReadFailure&) {
    return {};
  }
}

}  // namespace pexolar
