/*
 * Picks the encoder by the file name, encodes the whole picture in memory, then hands the bytes to
 * WriteTarget with the stop flag.
 */
#include "export/save_image.h"

#include "export/formats/image_format.h"
#include "export/params/write_target.h"

namespace pexolar {

void SaveImage(const TCanvas& canvas, const std::string& fileName, const TPictureInfo& info,
               const std::atomic<bool>* stop) {
  WriteTarget(fileName, EncodePicture(FormatForFileName(fileName), canvas, info), stop);
}

}  // namespace pexolar
