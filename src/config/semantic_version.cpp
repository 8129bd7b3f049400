/*
 * Takes a version text apart from the right: the part after the first "+" comes off first, then
 * the part after the first "-", and what is left must be three numbers with dots between them.
 * Each piece is checked as it is cut off, and a failure at any step gives nullopt for the whole
 * text, so a caller gets no half-filled version.
 */
#include "config/semantic_version.h"

#include <limits>

namespace vorlin::config {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// A numeric part: digits only, no leading zero unless it is "0", fits 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view digits) {
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (!is_digit(c)) return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, since unsigned overflow would wrap silently. With value
    // 1844674407370955161 the digit 5 still fits and gives the largest 64-bit number, while the
    // digit 6 is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Dot-separated non-empty identifiers; numeric pre-release identifiers take no leading zero.
bool valid_identifiers(std::string_view text, bool numeric_rule) {
  if (text.empty()) return false;
  for (;;) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    if (part.empty()) return false;
    bool all_digits = true;
    for (const char c : part) {
      if (!is_identifier_char(c)) return false;
      all_digits = all_digits && is_digit(c);
    }
    // With the rule on, "01" fails but "0" and "0a" pass; build identifiers are checked with it
    // off, so "01" is valid there.
    if (numeric_rule && all_digits && part.size() > 1 && part[0] == '0') return false;
    if (dot == std::string_view::npos) return true;
    text.remove_prefix(dot + 1);
  }
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  // The build part must go first because it may itself contain "-": "1.0.0+a-b" has the build
  // "a-b" and no pre-release.
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    const std::string_view build = text.substr(plus + 1);
    if (!valid_identifiers(build, false)) return std::nullopt;
    version.build = std::string(build);
    text = text.substr(0, plus);
  }
  if (const std::size_t minus = text.find('-'); minus != std::string_view::npos) {
    const std::string_view pre_release = text.substr(minus + 1);
    if (!valid_identifiers(pre_release, true)) return std::nullopt;
    version.pre_release = std::string(pre_release);
    text = text.substr(0, minus);
  }
  std::uint64_t* parts[] = {&version.major, &version.minor, &version.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t dot = text.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return std::nullopt;
    const std::optional<std::uint64_t> number = parse_number(text.substr(0, dot));
    if (!number) return std::nullopt;
    *parts[i] = *number;
    text = i < 2 ? text.substr(dot + 1) : std::string_view{};
  }
  return version;
}

}  // namespace vorlin::config
