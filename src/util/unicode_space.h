#pragma once

#include <string_view>

namespace vorlin::util {

// Unicode White_Space (the property, not just ASCII blanks).
bool is_unicode_white_space(char32_t code_point);

// The text without leading and trailing Unicode White_Space.
std::string_view trim_unicode_white_space(std::string_view text);

bool contains_unicode_white_space(std::string_view text);

}  // namespace vorlin::util
