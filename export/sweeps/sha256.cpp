/*
 * Hashes the bytes in one pass with Nettle's SHA-256, then writes each digest byte as two
 * lower-case hex digits, high nibble first.
 */
#include "export/sweeps/sha256.h"

#include <nettle/sha2.h>

#include <array>

namespace pexolar {

std::string Sha256Hex(std::span<const uint8_t> bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), bytes.data());
  std::array<uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const uint8_t byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

}  // namespace pexolar
