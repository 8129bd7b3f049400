#include "config/app_config.h"

#include <stdexcept>

namespace vorlin::config {
namespace {

constexpr std::string_view kVersionText = "0.1.3";

// Base64 of the minisign public-key text (a comment line with the key id, then the key).
constexpr std::string_view kUpdaterPubkey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRTg1ODk2OUU3RjBFNDVCNwpSV1MzUlE1L25w"
    "Wlk2QTN4VCtjTi8xSys0NitabkdGSGNxWTYyRXB5Q0g3d0Q1YmVudmRWMzd1Vgo=";

WindowConfig main_window() {
  WindowConfig window;
  window.label = "main";
  window.content = "index.html";
  window.title = "Vorlin";
  window.width = 1400;
  window.height = 900;
  window.min_width = 900;
  window.min_height = 600;
  return window;
}

ContentSecurityPolicy content_security_policy() {
  // The custom schemes are reached as <scheme>://localhost/ here; "ipc:" and "project-asset:"
  // allow those, the http://*.localhost forms are kept as well. No frame may load: a frame of the
  // app's origin could reach the command channel, which cannot tell frames apart.
  return {
      {"base-uri", "'self'"},
      {"child-src", "'none'"},
      {"connect-src", "'self' ipc: http://ipc.localhost"},
      {"default-src", "'self'"},
      {"font-src", "'self' data: https://fonts.gstatic.com"},
      {"form-action", "'self'"},
      {"frame-src", "'none'"},
      {"img-src", "'self' data: blob: https: http: project-asset: http://project-asset.localhost"},
      {"media-src", "'self' blob: project-asset: http://project-asset.localhost"},
      {"object-src", "'none'"},
      {"script-src", "'self'"},
      {"style-src", "'self' 'unsafe-inline' https://fonts.googleapis.com"},
      {"worker-src", "'self' blob:"},
  };
}

UpdaterConfig updater() {
  UpdaterConfig settings;
  settings.endpoint = "https://releases.velmora.dev/vorlin/latest.json";
  settings.pubkey = kUpdaterPubkey;
  settings.require_signed_version = true;
  settings.install_mode = "passive";
  return settings;
}

AppConfig build_config() {
  AppConfig config;
  config.main_window = main_window();
  config.csp = content_security_policy();
  config.unchanged_csp_directive = "style-src";
  config.dev_url = "http://localhost:1420/";
  config.frontend_dist = "client/dist";
  config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                         "icons/256x256.png"};
  config.updater = updater();
  config.product_name = "Vorlin";
  config.version_text = kVersionText;
  const std::optional<SemanticVersion> version = parse_semantic_version(kVersionText);
  if (!version) throw std::logic_error("the built-in version is not a semantic version");
  config.version = *version;
  config.authors = "";
  config.description = "VORLIN desktop app \u2014 Projects + Docs";
  config.package_name = "vorlin-desktop";
  config.identifier = "com.velmora.vorlin";
  return config;
}

}  // namespace

const AppConfig& app_config() {
  static const AppConfig config = build_config();
  return config;
}

std::string serialize_csp(const ContentSecurityPolicy& policy) {
  std::string text;
  for (const auto& [directive, sources] : policy) {
    if (!text.empty()) text += "; ";
    text += directive;
    if (!sources.empty()) text += ' ' + sources;
  }
  return text;
}

}  // namespace vorlin::config
