// Prints quotients of quadruple-precision numbers, one a line, as the bits
// of dividend, divisor and quotient: natively from GCC's runtime (__float128),
// in WebAssembly from long double, which is the same format there. The
// browser build's test compares the two lists, so that a division the
// module's runtime gets wrong shows (web/quad_division.cpp mends the one
// known). The cases: powers of two over divisors whose significand is all
// ones, at every sign and across the exponents up to overflow and into the
// subnormal numbers; their neighbours one unit in the last place away; and
// random pairs.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

#if defined(__x86_64__)
__extension__ typedef __float128 TQuad;
#else
typedef long double TQuad;
static_assert(sizeof(TQuad) == 16, "WebAssembly's long double is quadruple precision");
#endif

TQuad QuadOf(uint64_t high, uint64_t low) {
  const uint64_t words[2] = {low, high};
  TQuad q;
  std::memcpy(&q, words, sizeof q);
  return q;
}

void PrintQuad(TQuad q) {
  uint64_t words[2];
  std::memcpy(words, &q, sizeof words);
  std::printf("%016" PRIx64 "%016" PRIx64, words[1], words[0]);
}

void PrintQuotient(TQuad a, TQuad b) {
  PrintQuad(a);
  std::printf(" / ");
  PrintQuad(b);
  std::printf(" = ");
  PrintQuad(a / b);
  std::printf("\n");
}

constexpr uint64_t kFractionHigh = (uint64_t{1} << 48) - 1;
constexpr uint64_t kSign = uint64_t{1} << 63;

}  // namespace

int main() {
  const uint64_t exponents[] = {1, 2, 3, 60, 0x3f00, 0x3ffe, 0x3fff, 0x4000, 0x4001, 0x4005, 0x4100, 0x7ff0, 0x7ffd, 0x7ffe};
  for (const uint64_t ea : exponents)
    for (const uint64_t eb : exponents)
      for (const uint64_t sign : {uint64_t{0}, kSign}) {
        const TQuad power = QuadOf(sign | ea << 48, 0), ones = QuadOf(eb << 48 | kFractionHigh, ~uint64_t{0});
        PrintQuotient(power, ones);
        PrintQuotient(-power, -ones);
        // One unit in the last place from each.
        PrintQuotient(QuadOf(sign | ea << 48, 1), ones);
        PrintQuotient(power, QuadOf(eb << 48 | kFractionHigh, ~uint64_t{1}));
      }
  // Subnormal powers of two.
  for (int bit = 0; bit < 112; bit += 5)
    for (const uint64_t eb : {uint64_t{1}, uint64_t{0x3fff}, uint64_t{0x4001}}) {
      const TQuad power = bit < 64 ? QuadOf(0, uint64_t{1} << bit) : QuadOf(uint64_t{1} << (bit - 64), 0);
      PrintQuotient(power, QuadOf(eb << 48 | kFractionHigh, ~uint64_t{0}));
    }
  std::mt19937_64 random(20261218);
  // Each number drawn in its own statement: the order in which arguments are
  // evaluated differs between compilers.
  auto randomQuad = [&] {
    const uint64_t exponent = 0x3fff - 40 + random() % 80;
    const uint64_t sign = random() & kSign;
    const uint64_t high = random() & kFractionHigh;
    return QuadOf(sign | exponent << 48 | high, random());
  };
  for (int i = 0; i < 2000; ++i) {
    const TQuad a = randomQuad();
    PrintQuotient(a, randomQuad());
  }
  return 0;
}
