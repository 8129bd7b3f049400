/*
 * Fills 16 bytes from libsodium's random generator, sets the version and variant bits and prints
 * them as a UUID.
 */
#include "util/uuid.h"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace vorlin::util {

std::string random_uuid_v4() {
  // Must come before the random bytes are drawn; repeated calls are fine, as sodium_init then
  // returns 1.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  std::array<std::uint8_t, 16> b{};
  randombytes_buf(b.data(), b.size());
  // Only the marker bits are replaced: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in byte 8.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
  std::array<char, 37> text{};
  std::snprintf(text.data(), text.size(),
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return std::string(text.data(), 36);
}

}  // namespace vorlin::util
