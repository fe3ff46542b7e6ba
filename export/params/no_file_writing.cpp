// The page saves through the browser's downloads, never to a file name; the
// parameter file code that can write one links against this instead of the
// desktop's writer.

#include <stdexcept>

#include "export/params/write_target.h"

namespace pexolar {

void WriteTarget(const std::string&, std::span<const uint8_t>, const std::atomic<bool>*) {
  throw std::logic_error("the page writes no files");
}

}  // namespace pexolar
