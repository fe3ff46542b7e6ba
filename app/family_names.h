#pragma once
// What the window calls each family of lines: in the plan view's legend and
// in the readout.

#include "render/retina_readout.h"

namespace pexolar {

inline const char* FamilyName(TFamilyId family) {
  switch (family) {
    case TFamilyId::YParallel: return "lines parallel to the y axis";
    case TFamilyId::XParallel: return "lines parallel to the x axis";
    case TFamilyId::Slanted1: return "first family y = ax + b";
    case TFamilyId::Slanted2: return "second family y = ax + b";
  }
  return "";
}

}  // namespace pexolar
