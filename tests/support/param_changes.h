#pragma once
// Parameters for table rows: the defaults with a few fields changed.

#include <cstdint>
#include <initializer_list>

#include "core/draw_params.h"

namespace pexolar::testing_support {

struct TParamChange {
  int32_t TDrawParams::*member;
  int32_t value;
};

// The default parameters with the given fields changed, in order.
inline TDrawParams DefaultsWith(std::initializer_list<TParamChange> changes) {
  TDrawParams p = DefaultDrawParams();
  for (const TParamChange& c : changes) p.*c.member = c.value;
  return p;
}

}  // namespace pexolar::testing_support
