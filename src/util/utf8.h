#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlin::util {

// True when the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool is_valid_utf8(std::string_view bytes);

// Replaces every maximal invalid subpart with U+FFFD, as the Unicode standard recommends.
std::string lossy_utf8(std::string_view bytes);

// A path's native bytes as text, invalid sequences replaced with U+FFFD.
std::string path_to_text(const std::filesystem::path& path);

}  // namespace vorlin::util
