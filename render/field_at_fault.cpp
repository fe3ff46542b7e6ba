#include "render/field_at_fault.h"

#include <string>

#include "core/errors.h"
#include "render/retina_readout.h"

namespace pexolar {

namespace {

const char* ControlOfOption(const char* optionName) {
  for (const TDrawParamField& field : kDrawParamFields) {
    if (std::string(field.optionName) == optionName) return field.control;
  }
  return nullptr;
}

}  // namespace

const char* FieldAtFault(const TParamTexts& texts, const std::exception& error) {
  if (dynamic_cast<const EConvertError*>(&error)) {
    // The fields are read in order and the first bad text stops the reading:
    // the last field asked for is the one.
    const char* asked = nullptr;
    try {
      ConvertDrawParams([&](const TDrawParamField& field) {
        asked = field.control;
        return texts[ParamIndex(field)];
      });
    } catch (const EConvertError&) {
      return asked;
    }
    return nullptr;
  }
  if (dynamic_cast<const EZeroDivide*>(&error) || dynamic_cast<const EInvalidOp*>(&error)) {
    try {
      // The readout stops where the pass could not form a slope.
      const TRetinaReadout readout(ConvertParamTexts(texts));
      if (readout.DrawnFamilies() == 2) return ControlOfOption("slant1-slope-den");
      if (readout.DrawnFamilies() == 3) return ControlOfOption("slant2-slope-den");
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
