#pragma once
// The program's name and version, as pictures and parameter files record them.

namespace pexolar {

// The program's name, "Pexolar".
inline constexpr const char* kProgramName = "Pexolar";

// The version the build was made from, e.g. "1.0.0".
const char* ProgramVersion();

}  // namespace pexolar
