#pragma once
// The 18 whole numbers of one drawing pass, their fields, and the conversion
// of a field's text into a number.

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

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

// All parameters in reading order: the one list that the window's fields,
// the command line's options, parameter files and picture metadata follow.
// Note Edit13 (the first family's slope denominator) is read before Edit12
// (its half-length).
inline constexpr auto kDrawParamFields = std::to_array<TDrawParamField>({
    {"ElevationDeg", "Edit1", "elevation-deg", "0",
     "elevation of the gaze above the plane's normal, in whole degrees", &TDrawParams::ElevationDeg},
    {"PlaneDistance", "Edit2", "plane-distance", "50",
     "distance from the eye to the plane (negative: the plane is behind the eye)", &TDrawParams::PlaneDistance},
    {"XInterval", "Edit3", "x-interval", "10",
     "spacing in x of the lines parallel to the y axis", &TDrawParams::XInterval},
    {"XNumber", "Edit4", "x-number", "10",
     "lines parallel to the y axis on each side of the axis (0 or less: none)", &TDrawParams::XNumber},
    {"MoveY", "Edit5", "move-y", "100",
     "half-length in y of the lines parallel to the y axis", &TDrawParams::MoveY},
    {"YInterval", "Edit6", "y-interval", "10",
     "spacing in y of the lines parallel to the x axis", &TDrawParams::YInterval},
    {"YNumber", "Edit7", "y-number", "10",
     "lines parallel to the x axis on each side of the axis (0 or less: none)", &TDrawParams::YNumber},
    {"MoveX", "Edit8", "move-x", "100",
     "half-length in x of the lines parallel to the x axis", &TDrawParams::MoveX},
    {"Slant1Interval", "Edit9", "slant1-interval", "20",
     "step of the intercept b between lines y = ax + b of the first slanted family", &TDrawParams::Slant1Interval},
    {"Slant1Number", "Edit10", "slant1-number", "0",
     "lines of the first slanted family on each side of its centre line (0: family off)", &TDrawParams::Slant1Number},
    {"Slant1SlopeNum", "Edit11", "slant1-slope-num", "1",
     "numerator of the first family's slope a", &TDrawParams::Slant1SlopeNum},
    {"Slant1SlopeDen", "Edit13", "slant1-slope-den", "1",
     "denominator of the first family's slope a", &TDrawParams::Slant1SlopeDen},
    {"Slant1MoveX", "Edit12", "slant1-move-x", "1000",
     "half-length in x of the first family's lines", &TDrawParams::Slant1MoveX},
    {"Slant2Interval", "Edit14", "slant2-interval", "20",
     "step of the intercept b between lines of the second slanted family", &TDrawParams::Slant2Interval},
    {"Slant2Number", "Edit15", "slant2-number", "0",
     "lines of the second slanted family on each side of its centre line (0: family off)", &TDrawParams::Slant2Number},
    {"Slant2SlopeNum", "Edit16", "slant2-slope-num", "-1",
     "numerator of the second family's slope a", &TDrawParams::Slant2SlopeNum},
    {"Slant2SlopeDen", "Edit17", "slant2-slope-den", "1",
     "denominator of the second family's slope a", &TDrawParams::Slant2SlopeDen},
    {"Slant2MoveX", "Edit18", "slant2-move-x", "1000",
     "half-length in x of the second family's lines", &TDrawParams::Slant2MoveX},
});

inline constexpr size_t kDrawParamCount = kDrawParamFields.size();

// A row for every member and a member for every row, each once: a parameter
// added to the struct but not to the table (or the other way) fails here.
static_assert(sizeof(TDrawParams) == kDrawParamCount * sizeof(int32_t), "every parameter needs its row");
static_assert(
    [] {
      for (size_t i = 0; i < kDrawParamCount; ++i) {
        if (kDrawParamFields[i].member == nullptr) return false;
        for (size_t j = 0; j < i; ++j) {
          if (kDrawParamFields[i].member == kDrawParamFields[j].member) return false;
        }
      }
      return true;
    }(),
    "each row names its own member");

// The default text of the parameter whose text the given window field holds.
// A name that is no such field fails to build where a constant needs it.
constexpr const char* DefaultTextOf(std::string_view control) {
  for (const TDrawParamField& field : kDrawParamFields)
    if (control == field.control) return field.defaultText;
  throw std::invalid_argument("no parameter has this window field");
}

// Position of a field in kDrawParamFields.
constexpr size_t ParamIndex(const TDrawParamField& field) { return static_cast<size_t>(&field - kDrawParamFields.data()); }

// The 18 field texts of one pass, in the table's order: what the window's
// fields, the command line and parameter files all hand to the pass.
using TParamTexts = std::array<std::string, kDrawParamCount>;

// The value of a hexadecimal digit (either case), or -1 for any other character.
int HexDigitValue(char c);

// Converts one field text to a 32-bit integer: leading spaces (code 32) only,
// an optional "-" or "+" directly before decimal digits, or hexadecimal after
// "$", "x", "X", "0x" or "0X" taken as a two's-complement 32-bit pattern.
// Throws EConvertError "'<text>' は数値ではありません" for anything else.
int32_t TextToInteger(const std::string& text);

// Builds the parameters by asking textOf for each field in reading order and
// converting it before the next one is asked for; the first bad text throws
// EConvertError and later fields are not asked for.
TDrawParams ConvertDrawParams(const std::function<std::string(const TDrawParamField&)>& textOf);

// Converts a snapshot of the texts, field by field as ConvertDrawParams does.
TDrawParams ConvertParamTexts(const TParamTexts& texts);

// The texts the fields show at start.
TParamTexts DefaultParamTexts();

// The parameters that the default texts give.
TDrawParams DefaultDrawParams();

}  // namespace pexolar
