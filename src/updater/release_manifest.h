#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "config/semantic_version.h"

namespace vorlin::updater {

inline constexpr std::string_view kManifestPlatform = "linux-x86_64";

// {"version", "notes", "pub_date", "platforms": {"linux-x86_64": {"url", "signature"}}}
struct ReleaseManifest {
  std::string version_text;
  config::SemanticVersion version;
  std::optional<std::string> notes;
  std::string url;        // https only
  std::string signature;  // Base64 of the minisign signature file's text
};

// The error is a readable one-line text.
std::expected<ReleaseManifest, std::string> parse_release_manifest(std::string_view text);

// An absolute https URL with a host and no blanks or control characters.
bool is_https_url(std::string_view url);

}  // namespace vorlin::updater
