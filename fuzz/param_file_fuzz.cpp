// Feeds arbitrary bytes to the parameter-file reader: it must either refuse
// them with its own error or give texts that survive being written and read
// again unchanged.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "export/params/param_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pexolar::TParamTexts texts;
  try {
    texts = pexolar::ParseParamFile(text, "fuzz.txt");
  } catch (const pexolar::EParamsError&) {
    return 0;
  }
  if (pexolar::ParseParamFile(pexolar::WriteParamFile(texts), "again.txt") != texts) std::abort();
  return 0;
}
