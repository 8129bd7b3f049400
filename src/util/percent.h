#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlin::util {

// Decodes %XX sequences; nullopt when a "%" is not followed by two hex digits.
// "+" is left as it is (these are URL paths, not form data).
std::optional<std::string> percent_decode(std::string_view text);

// Decodes %XX sequences; a "%" not followed by two hex digits is kept as it is written.
std::string percent_decode_lenient(std::string_view text);

// Encodes every byte outside the URI unreserved set (A-Z a-z 0-9 - . _ ~); "/" is kept when
// keep_slash is set.
std::string percent_encode(std::string_view text, bool keep_slash = false);

}  // namespace vorlin::util
