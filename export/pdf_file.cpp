/*
 * Encodes a canvas as PDF through a writer function in a separately loaded module, looked for
 * beside the program and then in ../lib/pexolar. The module is looked up once per process, and its
 * entry or the reason for failure is kept. Each call then passes the vector picture, overlay,
 * software name and parameter-file text to the writer.
 */
#include "export/pdf_file.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "export/encode_error.h"
#include "export/param_file.h"
#include "export/pdf_module/pdf_writer.h"
#include "export/vector_picture.h"

namespace pexolar {

namespace {

// The module's entry, loaded once; nothing with the reason in why when the
// module cannot be found or loaded.
TWritePdf PdfWriter(std::string& why) {
  // call_once runs the lookup a single time even across threads; a failed lookup is never retried,
  // and every later caller gets the same reason.
  static std::once_flag once;
  static TWritePdf entry = nullptr;
  static std::string reason;
  std::call_once(once, [] {
    namespace fs = std::filesystem;
    std::error_code error;
    // When /proc/self/exe cannot be read, the folder is empty and both candidates become relative
    // to the current folder.
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", error).parent_path();
    reason = std::string(kPdfModuleFile) + " not found beside the program";
    for (const fs::path& candidate : {programFolder / kPdfModuleFile, programFolder / ".." / "lib" / "pexolar" / kPdfModuleFile}) {
      if (!fs::exists(candidate, error)) continue;
      // A candidate that fails to load or lacks the entry leaves its reason and moves on to the
      // next.
      void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!module) {
        const char* message = ::dlerror();
        reason = message ? message : "cannot load " + candidate.string();
        continue;
      }
      entry = reinterpret_cast<TWritePdf>(::dlsym(module, kPdfModuleEntry));
      if (entry) return;
      reason = candidate.string() + " has no " + kPdfModuleEntry;
    }
  });
  why = reason;
  return entry;
}

}  // namespace

std::vector<uint8_t> EncodePdf(const TCanvas& canvas, const TPictureInfo& info) {
  std::string why;
  const TWritePdf write = PdfWriter(why);
  if (!write) throw EEncodeError("PDF encoding failed: " + why);
  const TVectorPicture picture = VectorPictureOf(canvas);
  const std::string software = info.Software();
  const std::string params = WriteParamFile(info.texts);
  std::vector<uint8_t> out;
  if (!write(picture, info.overlay, software.c_str(), params.c_str(), out, why))
    throw EEncodeError("PDF encoding failed: " + why);
  return out;
}

}  // namespace pexolar
