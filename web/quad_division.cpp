// Division of long double in WebAssembly, mended.
//
// There long double is IEEE quadruple precision, divided in software by the
// compiler's runtime (__divtf3). The runtime that comes with clang 14 returns
// exactly twice the quotient when the dividend is a power of two and the
// divisor's significand is all ones: 1 / (1 - 2^-113) gives 2 + 2^-111
// instead of 1 + 2^-112. Later releases of compiler-rt mend it. A pass meets
// such a division: atan2l(60 - 2^-107, 15) reduces the quotient 4 - 2^-111
// by dividing 1 by it, and the dots of a wall landed a whole angle away.
//
// Every division of the module and of the exactness programs comes here (the
// link wraps __divtf3). In that case, when the quotient is a normal number,
// it is 2^(p - q - 1) / (1 - 2^-113) for the dividend 2^p and the divisor
// 2^q (2 - 2^-112), which rounds to 2^(p - q - 1) (1 + 2^-112): it is
// written directly. Subnormal and infinite quotients the runtime gets right.

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

static_assert(sizeof(long double) == 16, "only for the quadruple long double of WebAssembly");

extern "C" long double __real___divtf3(long double a, long double b);

namespace {

struct TQuadBits {
  uint64_t high;  // sign, 15 bits of exponent, the top 48 bits of the significand's fraction
  uint64_t low;   // the fraction's low 64 bits
};

TQuadBits BitsOf(long double x) {
  uint64_t words[2];
  std::memcpy(words, &x, sizeof words);
  return {words[1], words[0]};
}

constexpr uint64_t kFractionHigh = (uint64_t{1} << 48) - 1;
constexpr int kExponentOnes = 0x7fff;

int ExponentFieldOf(const TQuadBits& bits) { return static_cast<int>(bits.high >> 48) & kExponentOnes; }

// The exponent p of a power of two 2^p other than 0 (normal or subnormal) as
// its exponent field would hold it (p + 16383, below 1 for subnormal ones),
// or nothing for any other number.
std::optional<int> PowerOfTwoField(const TQuadBits& bits) {
  const int field = ExponentFieldOf(bits);
  const uint64_t high = bits.high & kFractionHigh;
  if (field == kExponentOnes) return std::nullopt;
  if (field != 0) return high == 0 && bits.low == 0 ? std::optional<int>(field) : std::nullopt;
  // A subnormal number is its fraction times 2^-16494: one bit at place b is 2^(b - 16494).
  if (high == 0 && bits.low != 0 && (bits.low & (bits.low - 1)) == 0) return std::countr_zero(bits.low) - 111;
  if (bits.low == 0 && high != 0 && (high & (high - 1)) == 0) return 64 + std::countr_zero(high) - 111;
  return std::nullopt;
}

// A normal number whose significand is all ones.
bool HasAllOnesSignificand(const TQuadBits& bits) {
  const int field = ExponentFieldOf(bits);
  return field != 0 && field != kExponentOnes && (bits.high & kFractionHigh) == kFractionHigh && bits.low == ~uint64_t{0};
}

}  // namespace

extern "C" long double __wrap___divtf3(long double a, long double b) {
  const TQuadBits dividend = BitsOf(a), divisor = BitsOf(b);
  if (const std::optional<int> power = PowerOfTwoField(dividend); power && HasAllOnesSignificand(divisor)) {
    const int field = *power - ExponentFieldOf(divisor) + 0x3fff - 1;
    if (field >= 1 && field < kExponentOnes) {
      const uint64_t sign = (dividend.high ^ divisor.high) & (uint64_t{1} << 63);
      const uint64_t words[2] = {1, sign | static_cast<uint64_t>(field) << 48};
      long double quotient;
      std::memcpy(&quotient, words, sizeof quotient);
      return quotient;
    }
  }
  return __real___divtf3(a, b);
}
