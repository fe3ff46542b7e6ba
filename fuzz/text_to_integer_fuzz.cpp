// Feeds arbitrary bytes to the field conversion: it must either refuse them
// with its own error or give a number that reads back the same.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/draw_params.h"
#include "core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int32_t value = 0;
  try {
    value = pexolar::TextToInteger(text);
  } catch (const pexolar::EConvertError&) {
    return 0;
  }
  if (pexolar::TextToInteger(std::to_string(value)) != value) std::abort();
  return 0;
}
