/*
 * Checks and repairs UTF-8. One scanner measures the sequence at a position and signals malformed
 * input by a negative length; validation stops at the first such result, while the lossy
 * conversion writes a replacement and resumes after the bad bytes. Path conversion is the lossy
 * one applied to the native bytes.
 */
#include "util/utf8.h"

#include <cstdint>
#include <cstring>

namespace vorlin::util {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at i, or the length of the maximal invalid
// subpart (at least 1) negated.
long sequence_length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b0 = byte(i);
  if (b0 < 0x80) return 1;
  std::size_t need = 0;
  // These bound the second byte only. The narrower limits refuse overlong forms (E0, F0),
  // surrogates (ED) and values above U+10FFFF (F4).
  std::uint8_t lo = 0x80;
  std::uint8_t hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return -1;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return -static_cast<long>(k);
    const std::uint8_t b = byte(i + k);
    const std::uint8_t min = k == 1 ? lo : 0x80;
    const std::uint8_t max = k == 1 ? hi : 0xBF;
    // The offending byte is not counted, as it may start a sequence of its own: E2 82 41 gives -2,
    // and 41 is then read as "A".
    if (b < min || b > max) return -static_cast<long>(k);
  }
  return static_cast<long>(need + 1);
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  for (std::size_t i = 0; i < bytes.size();) {
    // Text is mostly ASCII: skip it a word at a time.
    if (i + 8 <= bytes.size()) {
      std::uint64_t word = 0;
      // A copy, since the position may not be aligned for a 64-bit read; byte order does not
      // matter because the mask is the same for each byte.
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if ((word & kHighBits) == 0) {
        i += 8;
        continue;
      }
    }
    const long n = sequence_length(bytes, i);
    if (n < 0) return false;
    i += static_cast<std::size_t>(n);
  }
  return true;
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Start of the valid bytes not yet copied; they are appended in one piece when a bad sequence or
  // the end is reached.
  std::size_t run_start = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const long n = sequence_length(bytes, i);
    if (n > 0) {
      i += static_cast<std::size_t>(n);
      continue;
    }
    out.append(bytes.substr(run_start, i - run_start));
    out.append(kReplacement);
    i += static_cast<std::size_t>(-n);
    run_start = i;
  }
  out.append(bytes.substr(run_start));
  return out;
}

std::string path_to_text(const std::filesystem::path& path) {
  return lossy_utf8(path.native());
}

}  // namespace vorlin::util
