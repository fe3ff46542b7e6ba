#pragma once
// A double as the shortest text that reads back as the same double, in the
// form std::to_chars gives without a format (fixed or scientific, whichever
// is shorter; fixed on a tie).

#include <string>

namespace pexolar {

// The shortest round-trip text of v: std::to_chars where the standard
// library has it for doubles, else ShortestNumberByPrintf.
std::string ShortestNumber(double v);

// The same text found with snprintf and strtod, for standard libraries
// without a floating-point std::to_chars (the WebAssembly build's). Finite
// values of magnitude below 2^53 only; the SVG writer needs no others.
std::string ShortestNumberByPrintf(double v);

}  // namespace pexolar
