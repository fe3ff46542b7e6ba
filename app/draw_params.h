#pragma once
// The 18 whole numbers of one drawing pass, their fields, and the conversion
// of a field's text into a number.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace pexolar {

// The parameters of one drawing pass, in the order the fields are read.
struct TDrawParams {
  int32_t ElevationDeg = 0;
  int32_t PlaneDistance = 0;
  int32_t XInterval = 0;
  int32_t XNumber = 0;
  int32_t MoveY = 0;
  int32_t YInterval = 0;
  int32_t YNumber = 0;
  int32_t MoveX = 0;
  int32_t Slant1Interval = 0;
  int32_t Slant1Number = 0;
  int32_t Slant1SlopeNum = 0;
  int32_t Slant1SlopeDen = 0;
  int32_t Slant1MoveX = 0;
  int32_t Slant2Interval = 0;
  int32_t Slant2Number = 0;
  int32_t Slant2SlopeNum = 0;
  int32_t Slant2SlopeDen = 0;
  int32_t Slant2MoveX = 0;

  friend bool operator==(const TDrawParams&, const TDrawParams&) = default;
};

// One parameter: where its text comes from and what it means.
struct TDrawParamField {
  const char* name;         // field name, e.g. "ElevationDeg"
  const char* control;      // window field holding its text, e.g. "Edit1"
  const char* optionName;   // command-line option without "--", e.g. "elevation-deg"
  const char* defaultText;  // the text the field shows at start
  const char* meaning;      // one line for help texts
  int32_t TDrawParams::*member;
};

inline constexpr int kDrawParamCount = 18;

// All parameters in reading order. Note Edit13 (the first family's slope
// denominator) is read before Edit12 (its half-length).
extern const std::array<TDrawParamField, kDrawParamCount> kDrawParamFields;

// Converts one field text to a 32-bit integer: leading spaces (code 32) only,
// an optional "-" or "+" directly before decimal digits, or hexadecimal after
// "$", "x", "X", "0x" or "0X" taken as a two's-complement 32-bit pattern.
// Throws EConvertError "'<text>' は数値ではありません" for anything else.
int32_t TextToInteger(const std::string& text);

// Builds the parameters by asking textOf for each field in reading order and
// converting it before the next one is asked for; the first bad text throws
// EConvertError and later fields are not asked for.
TDrawParams ConvertDrawParams(const std::function<std::string(const TDrawParamField&)>& textOf);

// The parameters that the default texts give.
TDrawParams DefaultDrawParams();

}  // namespace pexolar
