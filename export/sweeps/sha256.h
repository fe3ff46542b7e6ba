#pragma once
// The SHA-256 of bytes, as the 64 lower-case hexadecimal digits that
// sha256sum prints.

#include <cstdint>
#include <span>
#include <string>

namespace pexolar {

std::string Sha256Hex(std::span<const uint8_t> bytes);

}  // namespace pexolar
