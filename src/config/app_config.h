#pragma once

#include <map>
#include <string>
#include <string_view>

namespace vorlin::config {

struct SemanticVersion {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
};

struct WindowConfig {
  std::string_view label;    // "main"
  std::string_view content;  // "index.html"
  std::string_view title;
  int width = 0;  // inner size, logical pixels
  int height = 0;
  int min_width = 0;
  int min_height = 0;
};

struct UpdaterConfig {
  std::string_view endpoint;  // https, path "/vorlin/latest.json"
  std::string_view pubkey;    // Base64 of a minisign public-key text
  bool require_signed_version = true;
  std::string_view install_mode;  // "passive"
};

// Directive name → its sources, single blanks between them.
using ContentSecurityPolicy = std::map<std::string, std::string>;

struct AppConfig {
  std::string_view product_name;
  std::string_view version_text;
  SemanticVersion version;
  std::string_view description;
  std::string_view package_name;
  std::string_view identifier;  // names the application data folder
  WindowConfig main_window;
  ContentSecurityPolicy csp;
  std::string_view unchanged_csp_directive;  // "style-src"
  UpdaterConfig updater;
};

// Built once on first use, immutable afterwards.
const AppConfig& app_config();

// "name sources; name sources; …".
std::string serialize_csp(const ContentSecurityPolicy& policy);

}  // namespace vorlin::config
