#pragma once

#include <filesystem>

#include "util/json.h"

namespace vorlin::testing_support {

// Writes a registry file {"projects": records} (creating its folder), as the program stores it.
void write_registry(const std::filesystem::path& path, const OrderedJson& records);

}  // namespace vorlin::testing_support
