#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorlin::shell {

// The web UI's --font-body (client/src/app/styles.css).
inline constexpr std::string_view kBodyFontStack =
    R"(-apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif)";

// Whether the fonts at hand draw a named (unquoted) family other than as a missing one.
using FamilyAtHand = std::function<bool(std::string_view)>;

// The stack without the named families that are not at hand, in the same order; generic families
// always stay.
std::string stack_at_hand(std::string_view stack, const FamilyAtHand& at_hand);

}  // namespace vorlin::shell
