/*
 * Turns %XX escapes into bytes and back. Both decoders use the same escape parser and differ in
 * what they do when it yields nothing: the strict one gives up on the whole text, the lenient one
 * copies the "%" and goes on with the next character. Decoding works on bytes, so the result may
 * hold a NUL or invalid UTF-8.
 */
#include "util/percent.h"

namespace vorlin::util {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte of the %XX escape at i; none when the "%" is not followed by two hex digits.
std::optional<char> escaped_byte(std::string_view text, std::size_t i) {
  // Both digits must lie inside the text: for "%4" at index 0 the size is 2, and 2 >= 2 refuses
  // it.
  if (i + 2 >= text.size()) return std::nullopt;
  const int hi = hex_value(text[i + 1]);
  const int lo = hex_value(text[i + 2]);
  if (hi < 0 || lo < 0) return std::nullopt;
  return static_cast<char>(hi * 16 + lo);
}

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    const auto byte = escaped_byte(text, i);
    if (!byte) return std::nullopt;
    out.push_back(*byte);
    // With the loop's own step this passes all three characters, so decoded output is not decoded
    // again: "%2541" gives "%41".
    i += 2;
  }
  return out;
}

std::string percent_decode_lenient(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = text[i] == '%' ? escaped_byte(text, i) : std::nullopt;
    if (!byte) {
      out.push_back(text[i]);
      continue;
    }
    out.push_back(*byte);
    i += 2;
  }
  return out;
}

std::string percent_encode(std::string_view text, bool keep_slash) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Unsigned, so that a byte of 0x80 or above shifts to an index of 8 to 15 and not to a
    // negative one.
    const auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c) || (keep_slash && c == '/')) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

}  // namespace vorlin::util
