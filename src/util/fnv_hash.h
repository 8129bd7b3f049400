#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vorlin::util {

// FNV-1a, 64 bits: a fingerprint of texts that stays the same from run to run (std::hash need not).
class Fnv1a {
 public:
  void add(std::string_view text) {
    for (const char c : text) add_byte(static_cast<unsigned char>(c));
  }
  // A text and its end, so that ("ab", "c") and ("a", "bc") differ.
  void add_part(std::string_view text) {
    add(text);
    add_byte(0);
  }
  void add_byte(unsigned char byte) {
    hash_ ^= byte;
    hash_ *= 1099511628211ULL;
  }
  std::string hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  std::uint64_t hash_ = 14695981039346656037ULL;
};

}  // namespace vorlin::util
