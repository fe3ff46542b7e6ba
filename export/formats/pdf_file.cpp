/*
 * Encodes the PDF through a writer found in the cairo module under kPdfModuleEntry. The writer
 * gets the canvas traced as vector shapes, the overlay, the software line and the parameter file
 * text.
 */
#include "export/formats/pdf_file.h"

#include "export/formats/cairo_module.h"
#include "export/formats/encode_error.h"
#include "export/params/param_file.h"
#include "export/formats/pdf_module/pdf_writer.h"
#include "export/formats/vector_picture.h"

namespace pexolar {

std::vector<uint8_t> EncodePdf(const TCanvas& canvas, const TPictureInfo& info) {
  std::string why;
  const auto write = reinterpret_cast<TWritePdf>(CairoModuleEntry(kPdfModuleEntry, why));
  // When no entry is returned, why holds the reason that the exception then carries.
  if (!write) throw EEncodeError("PDF encoding failed: " + why);
  const TVectorPicture picture = VectorPictureOf(canvas);
  const std::string software = info.Software();
  const std::string params = WriteParamFile(info.texts, info.turn, info.walls);
  std::vector<uint8_t> out;
  // The writer appends the file to out; when it returns false, why holds its reason.
  if (!write(picture, info.overlay, software.c_str(), params.c_str(), info.dated, out, why))
    throw EEncodeError("PDF encoding failed: " + why);
  return out;
}

}  // namespace pexolar
