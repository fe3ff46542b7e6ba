/*
 * Turns a double into the shortest text that reads back as the same double. std::to_chars does
 * this where the library supports it. Otherwise snprintf's precision is raised until strtod
 * returns the same value, and both the fixed and the scientific form are rebuilt from those
 * digits; the shorter one is kept.
 */
#include "export/params/shortest_number.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pexolar {

std::string ShortestNumberByPrintf(double v) {
  // The fewest significant digits that read back as v, in scientific form.
  char sci[40];
  int digits = 1;
  // Seventeen significant digits always read back as the same double, so the loop ends there at
  // the latest.
  for (; digits < 17; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
    if (std::strtod(sci, nullptr) == v) break;
  }
  // Prints again because, when the loop ran out, sci still holds the sixteen-digit attempt.
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
  const std::string text = sci;
  const bool negative = text[0] == '-';
  const size_t e = text.find('e');
  std::string mantissa;  // the significant digits alone
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') mantissa += text[i];
  const int exponent = std::atoi(text.c_str() + e + 1);

  // Scientific as to_chars writes it: "d.ddde+XX", at least two exponent digits.
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  std::string scientific = negative ? "-" : "";
  scientific += mantissa[0];
  if (mantissa.size() > 1) scientific.append(".").append(mantissa, 1);
  scientific += exp;

  std::string fixed = negative ? "-" : "";
  const int n = static_cast<int>(mantissa.size());
  // For example, mantissa "125" with exponent 4 gives "12500", with exponent 1 gives "12.5", and
  // with exponent -2 gives "0.0125".
  if (exponent >= n - 1) {
    fixed.append(mantissa).append(static_cast<size_t>(exponent - (n - 1)), '0');
  } else if (exponent >= 0) {
    const size_t point = static_cast<size_t>(exponent + 1);
    fixed.append(mantissa, 0, point).append(".").append(mantissa, point);
  } else {
    fixed.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(mantissa);
  }
  // A tie goes to fixed; 100 becomes "100", since "1e+02" is longer.
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

std::string ShortestNumber(double v) {
#if defined(__cpp_lib_to_chars)
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
#else
  return ShortestNumberByPrintf(v);
#endif
}

}  // namespace pexolar
