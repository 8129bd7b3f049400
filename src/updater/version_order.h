#pragma once

#include "config/semantic_version.h"

namespace vorlin::updater {

// Semantic version precedence: negative, zero or positive as a is lower than, equal to or
// higher than b. Build metadata does not count.
int compare_versions(const config::SemanticVersion& a, const config::SemanticVersion& b);

}  // namespace vorlin::updater
