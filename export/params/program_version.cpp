/*
 * Returns the version string that the build must define as PEXOLAR_VERSION.
 */
#include "export/params/program_version.h"

#ifndef PEXOLAR_VERSION
#error "PEXOLAR_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace pexolar {

const char* ProgramVersion() { return PEXOLAR_VERSION; }

}  // namespace pexolar
