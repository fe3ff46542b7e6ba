#pragma once
// What both of the module's cairo writers need: a write callback that
// collects a PDF surface's bytes in memory, and the picture's colours as
// cairo sources.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "render/canvas.h"

namespace pexolar {

// Appends what cairo writes to the std::vector<uint8_t> that `closure` points to.
inline cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Makes a picture colour the source of what is drawn next.
inline void SetColour(cairo_t* cr, TColor c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

}  // namespace pexolar
