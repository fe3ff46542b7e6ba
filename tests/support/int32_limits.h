#pragma once
// The ends of the 32-bit range that every parameter, coordinate and count
// lives in: the edge cases of wrapping products and 64-bit index walks.

#include <cstdint>
#include <limits>

namespace pexolar::testing_support {

inline constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

}  // namespace pexolar::testing_support
