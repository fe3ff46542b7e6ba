#include "export/save_image.h"

#include "export/bmp_file.h"
#include "export/write_target.h"

namespace pexolar {

void SaveImage(const TCanvas& canvas, const std::string& fileName) { WriteTarget(fileName, EncodeBmp(canvas)); }

}  // namespace pexolar
