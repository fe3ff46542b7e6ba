#include "render/field_at_fault.h"

#include <string>

#include "core/errors.h"
#include "render/line_family.h"

namespace pexolar {

namespace {

const TDrawParamField* FieldOfOption(const char* optionName) {
  for (const TDrawParamField& field : kDrawParamFields)
    if (std::string(field.optionName) == optionName) return &field;
  return nullptr;
}

}  // namespace

const TDrawParamField* FieldAtFault(const TParamTexts& texts, const std::exception& error) {
  if (dynamic_cast<const EConvertError*>(&error)) {
    // The fields are read in order and the first bad text stops the reading:
    // the last field asked for is the one.
    const TDrawParamField* asked = nullptr;
    try {
      ConvertDrawParams([&](const TDrawParamField& field) {
        asked = &field;
        return texts[ParamIndex(field)];
      });
    } catch (const EConvertError&) {
      return asked;
    }
    return nullptr;
  }
  if (dynamic_cast<const EZeroDivide*>(&error) || dynamic_cast<const EInvalidOp*>(&error)) {
    try {
      // The pass stops at the first slanted family whose slope cannot be formed.
      const TPassFamilies pass = PassFamiliesOf(ConvertParamTexts(texts));
      if (pass.failure && pass.drawn == 2) return FieldOfOption("slant1-slope-den");
      if (pass.failure && pass.drawn == 3) return FieldOfOption("slant2-slope-den");
    } catch (const std::exception&) {
    }
  }
  return nullptr;
}

const char* FaultRule(const std::exception& error) {
  if (dynamic_cast<const EConvertError*>(&error)) {
    return "Not a whole number. Type decimal digits with an optional sign (-45, +45), or hexadecimal after $, x "
           "or 0x ($2D is 45); only spaces may come before it.";
  }
  return "The slope's denominator must not be 0 while the family has lines: set it to a whole number other than "
         "0, or set the family's number of y to 0 to switch the family off.";
}

}  // namespace pexolar
