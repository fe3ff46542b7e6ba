/*
 * Finds and loads the PDF module on first use and looks up its entries by name; the search runs
 * once per process, and every later call gets the same handle and the same failure text.
 */
#include "export/formats/cairo_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "export/formats/pdf_module/pdf_writer.h"

namespace pexolar {

namespace {

// The module's handle, loaded once; nullptr with the reason when it cannot be.
void* Module(std::string& why) {
  static std::once_flag once;
  static void* module = nullptr;
  static std::string reason;
  std::call_once(once, [] {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", error).parent_path();
    reason = std::string(kPdfModuleFile) + " not found beside the program";
    // The program's own folder is tried first, then a lib/pexolar folder beside it; a candidate
    // that exists but fails to load records the loader's message and the search goes on.
    for (const fs::path& candidate : {programFolder / kPdfModuleFile, programFolder / ".." / "lib" / "pexolar" / kPdfModuleFile}) {
      if (!fs::exists(candidate, error)) continue;
      // RTLD_NOW resolves all of the module's symbols at load, so an incomplete module fails here
      // rather than at a later call.
      module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module) return;
      const char* message = ::dlerror();
      reason = message ? message : "cannot load " + candidate.string();
    }
  });
  why = reason;
  return module;
}

}  // namespace

void* CairoModuleEntry(const char* entryName, std::string& why) {
  void* module = Module(why);
  if (!module) return nullptr;
  void* entry = ::dlsym(module, entryName);
  if (!entry) why = std::string(kPdfModuleFile) + " has no " + entryName;
  return entry;
}

}  // namespace pexolar
