#pragma once

#include <string_view>

namespace vorlin::projects {

// The text without Unicode white space (the White_Space property) at either end. The text is
// UTF-8; trimming stops at a byte sequence that is not well formed.
std::string_view trim_white_space(std::string_view text);

}  // namespace vorlin::projects
