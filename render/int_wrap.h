#pragma once
// 32-bit products that wrap in two's complement, without undefined behaviour.

#include <cstdint>

namespace pexolar {

// spacing * index reduced to 32 bits; index must lie in the int32 range.
constexpr int32_t WrapMul32(int32_t spacing, int64_t index) {
  return static_cast<int32_t>(static_cast<uint32_t>(spacing) * static_cast<uint32_t>(static_cast<int32_t>(index)));
}

// The low 32 bits of a 64-bit value, as a signed number.
constexpr int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace pexolar
