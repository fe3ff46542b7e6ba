#pragma once
// cairo's write callback for a PDF surface that collects its bytes in memory.

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace pexolar {

// Appends what cairo writes to the std::vector<uint8_t> that `closure` points to.
inline cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace pexolar
