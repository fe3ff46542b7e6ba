#pragma once
// The cairo module (libpexolar_pdf.so), loaded once, on the first call that
// needs it, so that programs that never draw with cairo never load it.

#include <string>

namespace pexolar {

// The address of one of the module's entries; nullptr, with the reason in
// why, when the module cannot be found or loaded or has no such entry.
void* CairoModuleEntry(const char* entryName, std::string& why);

}  // namespace pexolar
