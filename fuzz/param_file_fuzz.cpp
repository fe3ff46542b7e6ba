// Feeds arbitrary bytes to the parameter-file reader: it must either refuse
// them with its own error or give texts and a turn that survive being
// written and read again unchanged.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "export/params/param_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<pexolar::TParamFile> file;
  try {
    file = pexolar::ReadParamFile(text, "fuzz.txt");
  } catch (const pexolar::EParamsError&) {
    return 0;
  }
  if (!file) return 0;
  const std::optional<pexolar::TParamFile> again =
      pexolar::ReadParamFile(pexolar::WriteParamFile(file->texts, file->turn), "again.txt");
  if (!again || again->texts != file->texts || again->turn != file->turn) std::abort();
  return 0;
}
