#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "config/semantic_version.h"

namespace vorlin::config {

struct WindowConfig {
  std::string_view label;    // "main"
  std::string_view content;  // "index.html"
  std::string_view title;
  int width = 0;  // inner size, logical pixels
  int height = 0;
  int min_width = 0;  // no maximum
  int min_height = 0;
  bool centered = false;  // the window system places it
  bool visible = true;
  bool focused = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool maximized = false;
  bool fullscreen = false;
  bool decorations = true;
  bool transparent = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool drag_drop = true;          // dropped files and folders reach the page with their paths
  bool zoom_hotkeys = false;      // the page-zoom shortcuts do nothing
  bool private_browsing = false;  // local storage survives a restart
};

struct UpdaterConfig {
  std::string_view endpoint;  // https, path "/vorlin/latest.json"
  std::string_view pubkey;    // Base64 of a minisign public-key text
  bool require_signed_version = true;
  // "passive": install without questions, showing progress. On Linux the release is a Debian
  // package installed through pkexec and apt-get.
  std::string_view install_mode;
};

// Directive name → its sources, single blanks between them.
using ContentSecurityPolicy = std::map<std::string, std::string>;

struct AppConfig {
  std::string_view product_name;
  std::string_view version_text;
  SemanticVersion version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
  std::string_view identifier;  // names the application data folder and the desktop icon
  WindowConfig main_window;
  ContentSecurityPolicy csp;
  std::string_view unchanged_csp_directive;  // "style-src": gets no nonces and no hashes
  std::string_view dev_url;                  // development builds only
  std::string_view frontend_dist;            // below the source root; embedded at build time
  std::array<std::string_view, 4> bundle_icons;
  UpdaterConfig updater;
};

// Built once on first use, immutable afterwards.
const AppConfig& app_config();

// "name sources; name sources; …" in the map's order.
std::string serialize_csp(const ContentSecurityPolicy& policy);

}  // namespace vorlin::config
