#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlin::config {

// A semantic version (semver.org 2.0.0): MAJOR.MINOR.PATCH[-PRE-RELEASE][+BUILD].
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // without the "-"; empty when there is none
  std::string build;        // without the "+"; empty when there is none

  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// nullopt unless the whole text is a valid semantic version (no leading zeros, no "v" prefix).
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

}  // namespace vorlin::config
