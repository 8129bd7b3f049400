#pragma once

#include <string>
#include <string_view>

#include "assets/embedded_table.h"
#include "config/app_config.h"

namespace vorlin::assets {

// Marker texts a page may carry where a fresh nonce belongs (in a script's or style's nonce
// attribute); each occurrence is replaced when the page is served.
inline constexpr std::string_view kScriptNonceMarker = "__VORLIN_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNonceMarker = "__VORLIN_STYLE_NONCE__";

// The Content-Security-Policy header value for the page with that key: the configured policy
// with "script-src" extended by fresh nonces (written into page_text) and the table's script
// hashes, and directives the configuration leaves unchanged kept exactly as configured.
std::string page_content_security_policy(const EmbeddedTable& table,
                                         const config::AppConfig& config, std::string_view page_key,
                                         std::string& page_text);

}  // namespace vorlin::assets
