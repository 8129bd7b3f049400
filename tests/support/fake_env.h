/*
 * Turns a map into an environment lookup that owns its copy of the values. An absent name gives
 * nullopt, while a variable set to empty text gives that empty text.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "shell/startup.h"

namespace vorlin::testing_support {

// An environment holding only these variables.
inline shell::EnvLookup fake_env(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

}  // namespace vorlin::testing_support
