#pragma once

#include <string_view>

namespace vorlin::desktop {

// Whether fontconfig draws the family with a font of its own: false when it resolves the family
// to the very font it gives a family that does not exist.
bool fontconfig_has_family(std::string_view family);

}  // namespace vorlin::desktop
