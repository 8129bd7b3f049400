/*
 * Builds the Content-Security-Policy value for one page while it is served. A copy of the
 * configured policy is extended for scripts, then for styles, and serialised. On the way the page
 * text is rewritten in place, so header and body must come from the same call for their nonces to
 * match.
 */
#include "assets/page_policy.h"

#include <sodium.h>

#include <cstdint>
#include <vector>

namespace vorlin::assets {
namespace {

bool has_source(std::string_view sources, std::string_view wanted) {
  while (!sources.empty()) {
    const std::size_t blank = sources.find(' ');
    // Compares whole sources, so a source that merely contains the wanted text does not count. For
    // the last one blank is npos, which takes the rest.
    if (sources.substr(0, blank) == wanted) return true;
    if (blank == std::string_view::npos) break;
    sources.remove_prefix(blank + 1);
  }
  return false;
}

std::uint64_t random_nonce() {
  // The static runs sodium_init once, even when several threads arrive together.
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  std::uint64_t value = 0;
  randombytes_buf(&value, sizeof value);
  return value;
}

// Replaces every marker in the page by a fresh number and returns the numbers.
std::vector<std::string> replace_markers(std::string& page_text, std::string_view marker) {
  std::vector<std::string> nonces;
  for (std::size_t at = page_text.find(marker); at != std::string::npos;
       at = page_text.find(marker, at)) {
    std::string nonce = std::to_string(random_nonce());
    page_text.replace(at, marker.size(), nonce);
    // Resumes after the inserted number, so text just written is not searched again.
    at += nonce.size();
    nonces.push_back(std::move(nonce));
  }
  return nonces;
}

void extend_directive(config::ContentSecurityPolicy& policy, const config::AppConfig& config,
                      const std::string& directive, std::string_view marker,
                      const std::vector<std::string_view>& hashes, std::string& page_text) {
  // Returns before page_text is touched, so this directive's markers stay in the page.
  if (directive == config.unchanged_csp_directive) return;
  const std::vector<std::string> nonces = replace_markers(page_text, marker);
  // With nothing to add, the directive must not gain a 'self' either.
  if (nonces.empty() && hashes.empty()) return;
  std::string& sources = policy[directive];
  // A directive with sources of its own no longer falls back to default-src, so the page's own
  // origin has to be named in it.
  if (!has_source(sources, "'self'")) sources += sources.empty() ? "'self'" : " 'self'";
  for (const std::string& nonce : nonces) sources += " 'nonce-" + nonce + "'";
  for (const std::string_view hash : hashes) {
    sources += ' ';
    sources += hash;
  }
}

}  // namespace

std::string page_content_security_policy(const EmbeddedTable& table,
                                         const config::AppConfig& config, std::string_view page_key,
                                         std::string& page_text) {
  config::ContentSecurityPolicy policy = config.csp;
  extend_directive(policy, config, "script-src", kScriptNonceMarker,
                   page_script_hashes(table, page_key), page_text);
  // The table holds no style hashes.
  extend_directive(policy, config, "style-src", kStyleNonceMarker, {}, page_text);
  return config::serialize_csp(policy);
}

}  // namespace vorlin::assets
