/*
 * Trims white space from both ends of UTF-8 text, a whole sequence at a time, first forward and
 * then backward. Each pass sizes a sequence by its lead byte, decodes it and stops at the first
 * that is not white space. The result is a view into the caller's text.
 */
#include "projects/white_space.h"

#include <cstddef>
#include <cstdint>

namespace vorlin::projects {
namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::size_t sequence_length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The code point of the sequence that starts at `at` and is `length` bytes long.
char32_t decode(std::string_view text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[at + k]); };
  if (length == 1) return byte(0);
  // The mask keeps the lead byte's payload: E3 80 80 gives 3, then 0xC0, then 0x3000.
  char32_t c = byte(0) & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;  // not white space, so trimming stops
    c = (c << 6) | (byte(k) & 0x3F);
  }
  return c;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t length = sequence_length(static_cast<std::uint8_t>(text[begin]));
    if (length == 0 || begin + length > text.size()) break;
    if (!is_white_space(decode(text, begin, length))) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    // Steps back over at most three continuation bytes to reach the lead byte.
    while (start > begin && end - start < 4 &&
           (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    const std::size_t length = sequence_length(static_cast<std::uint8_t>(text[start]));
    // A stray continuation byte has length 0, so it ends the trimming too.
    if (length != end - start) break;
    if (!is_white_space(decode(text, start, length))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace vorlin::projects
