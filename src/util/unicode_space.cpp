/*
 * Recognises Unicode white space in UTF-8 text and trims it from both ends. Trimming and searching
 * decode one code point at a time and test it against the same predicate; malformed bytes decode
 * as a non-space, so they stop a trim and are stepped over in a search. The trimmed result is a
 * view into the caller's text and lives no longer than that text.
 */
#include "util/unicode_space.h"

#include <cstddef>
#include <cstdint>

namespace vorlin::util {
namespace {

struct Decoded {
  char32_t code_point;
  // Bytes to step over; at least 1, even for a stray byte, so the scanning loops always advance.
  std::size_t length;
};

constexpr char32_t kStray = 0xFFFD;

// One code point of well-formed text; a stray byte decodes as U+FFFD (never a space).
Decoded decode_at(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<std::uint8_t>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  if (b0 < 0xC0) return {kStray, 1};
  std::size_t length = 2;
  if (b0 >= 0xF0) {
    length = 4;
  } else if (b0 >= 0xE0) {
    length = 3;
  }
  if (i + length > s.size()) return {kStray, 1};
  // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E3
  // 80 80 the value goes 0x3, 0xC0, 0x3000, an ideographic space.
  char32_t cp = b0 & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<std::uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return {kStray, 1};
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, length};
}

bool is_continuation(char c) {
  return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80;
}

}  // namespace

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_unicode_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Decoded d = decode_at(text, begin);
    if (!is_unicode_white_space(d.code_point)) break;
    begin += d.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Steps back over at most three continuation bytes to where the last code point could start,
    // without going before begin, where the front trim stopped.
    std::size_t start = end - 1;
    while (start > begin && is_continuation(text[start]) && end - start < 4) --start;
    const Decoded d = decode_at(text, start);
    // A last byte that does not end a whole code point is no space.
    if (start + d.length != end || !is_unicode_white_space(d.code_point)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool contains_unicode_white_space(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = decode_at(text, i);
    if (is_unicode_white_space(d.code_point)) return true;
    i += d.length;
  }
  return false;
}

}  // namespace vorlin::util
