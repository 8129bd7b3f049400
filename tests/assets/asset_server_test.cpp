/*
 * Checks how a request path turns into an answer: the table key it ends at, the body, the content
 * type and the content security policy that goes with HTML. A list of cases runs against the
 * embedded fixture files, while small in-memory tables cover a missing start page and the nonces.
 * Policies are split into maps before they are compared, so the order of directives does not
 * matter, but the order of sources within one does.
 */
#include "assets/asset_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "assets/page_policy.h"
#include "support/memory_table.h"
#include "support/temp_dir.h"

namespace vorlin::assets {
namespace {

namespace fs = std::filesystem;

// The key must not be empty. Its leading slash has to go, because joining an absolute path would
// replace the folder on the left: "/index.html" reads index.html inside "web".
std::string read_fixture(std::string_view key) {
  return testing_support::read_file(fs::path(VORLIN_TEST_DATA_DIR) / "web" / key.substr(1));
}

// "a x; b y" → {a: "x", b: "y"}
std::map<std::string, std::string> parse_policy(std::string_view text) {
  std::map<std::string, std::string> policy;
  while (!text.empty()) {
    const std::size_t end = text.find("; ");
    // When no separator is left, end is npos and substr takes all the rest, so the last directive
    // needs no trailing "; ".
    const std::string_view directive = text.substr(0, end);
    const std::size_t blank = directive.find(' ');
    // Only the first blank splits: "script-src 'self' 'sha256-x'" maps script-src to "'self'
    // 'sha256-x'". A directive without a blank maps to an empty text, and a repeated name keeps
    // its last value.
    policy[std::string(directive.substr(0, blank))] =
        blank == std::string_view::npos ? "" : std::string(directive.substr(blank + 1));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  return policy;
}

// The configured policy with "script-src" extended by the table's hashes.
std::map<std::string, std::string> expected_page_policy(const EmbeddedTable& table) {
  // A copy, so the hashes added below do not reach the shared configuration.
  std::map<std::string, std::string> policy(config::app_config().csp.begin(),
                                            config::app_config().csp.end());
  // Each hash is added in table order, repeated ones included, so the served policy has to keep
  // both the order and the duplicates.
  for (const std::string_view hash : table.script_hashes) {
    policy["script-src"] += ' ';
    policy["script-src"] += hash;
  }
  return policy;
}

// The path as asked, the table key that must answer it, and the expected content type. The key
// also names the fixture file that holds the expected body.
struct ServeCase {
  const char* request;
  const char* key;
  const char* type;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. The quotes keep
// the empty request visible.
void PrintTo(const ServeCase& c, std::ostream* os) {
  *os << '"' << c.request << '"';
}

class ServeAppRequest : public testing::TestWithParam<ServeCase> {};

// Pages are compared byte for byte as well, which fits only fixture pages without a script nonce
// marker, since those markers are replaced when a page is served.
TEST_P(ServeAppRequest, AnswersWithTheFallbackKeyItsTypeAndAPolicyForPages) {
  const ServeCase& c = GetParam();
  const std::optional<ServedAsset> served =
      serve_app_request(embedded_table(), config::app_config(), c.request);
  ASSERT_TRUE(served);
  EXPECT_EQ(served->key, c.key);
  EXPECT_EQ(served->body, read_fixture(c.key));
  EXPECT_EQ(served->content_type, c.type);
  // Decided by type, not by key: "/vendor/README.md" and "/data.xyz" count as text/html here and
  // so must carry a policy too.
  if (served->content_type == "text/html") {
    ASSERT_TRUE(served->content_security_policy);
    EXPECT_EQ(parse_policy(*served->content_security_policy),
              expected_page_policy(embedded_table()));
  } else {
    EXPECT_FALSE(served->content_security_policy);
  }
}

// A path is tried as it stands, then with ".html", then with "/index.html" added, before the start
// page answers. So "/guide" gives "/guide.html" and "/docs" gives "/docs/index.html", while
// "/vendor/" has no index and ends at the start page. Case counts, as "/Guide" shows.
INSTANTIATE_TEST_SUITE_P(
    Fixture, ServeAppRequest,
    testing::Values(
        ServeCase{"/", "/index.html", "text/html"}, ServeCase{"", "/index.html", "text/html"},
        ServeCase{"//", "/index.html", "text/html"},
        ServeCase{"/index.html", "/index.html", "text/html"},
        ServeCase{"/index.html/", "/index.html", "text/html"},
        ServeCase{"/index", "/index.html", "text/html"},
        // Routes of the web UI and other unknown names end at the host page.
        ServeCase{"/docs/some/route", "/index.html", "text/html"},
        ServeCase{"/projects", "/index.html", "text/html"},
        ServeCase{"/vendor/", "/index.html", "text/html"},
        ServeCase{"/Guide", "/index.html", "text/html"},
        ServeCase{"/index.html//", "/index.html", "text/html"},
        ServeCase{"/guide", "/guide.html", "text/html"},
        ServeCase{"/docs", "/docs/index.html", "text/html"},
        ServeCase{"/docs/", "/docs/index.html", "text/html"},
        ServeCase{"/assets/index-Fx7aB2cD.js", "/assets/index-Fx7aB2cD.js", "text/javascript"},
        ServeCase{"/assets/chunk-Ab12Cd34.js", "/assets/chunk-Ab12Cd34.js", "text/javascript"},
        ServeCase{"/assets/index-Qw3rT5yU.css", "/assets/index-Qw3rT5yU.css", "text/css"},
        ServeCase{"/favicon.svg", "/favicon.svg", "image/svg+xml"},
        ServeCase{"/images/logo.png", "/images/logo.png", "image/png"},
        ServeCase{"/assets/text-Zz99Yy88.woff2", "/assets/text-Zz99Yy88.woff2", "font/woff2"},
        ServeCase{"/vendor/README.md", "/vendor/README.md", "text/html"},
        ServeCase{"/data.xyz", "/data.xyz", "text/html"},
        ServeCase{"/LICENSE", "/LICENSE", "application/octet-stream"},
        // Percent-decoding comes before the lookup; a malformed escape names no file.
        ServeCase{"/read%20me.txt", "/read me.txt", "text/plain"},
        ServeCase{"/read me.txt", "/read me.txt", "text/plain"},
        ServeCase{"/assets%2Findex-Qw3rT5yU.css", "/assets/index-Qw3rT5yU.css", "text/css"},
        ServeCase{"/%67uide", "/guide.html", "text/html"},
        ServeCase{"/guide%", "/index.html", "text/html"},
        ServeCase{"/guide%2", "/index.html", "text/html"},
        ServeCase{"/gu%zzide", "/index.html", "text/html"},
        ServeCase{"/favicon.svg%00", "/index.html", "text/html"}));

// The fixture start page gets no nonce, so the first hash follows 'self' directly.
TEST(ServeAppRequestPolicy, ScriptSrcGetsSelfAndTheHashesAndStyleSrcStaysAsConfigured) {
  const auto served = serve_app_request(embedded_table(), config::app_config(), "/");
  ASSERT_TRUE(served && served->content_security_policy);
  const auto policy = parse_policy(*served->content_security_policy);
  // Counts all directives of the policy, so adding one to the configuration or removing one
  // changes this number.
  EXPECT_EQ(policy.size(), 13u);
  EXPECT_TRUE(policy.at("script-src").starts_with("'self' 'sha256-"));
  EXPECT_EQ(policy.at("script-src").find("nonce"), std::string::npos);
  EXPECT_EQ(policy.at("style-src"), config::app_config().csp.at("style-src"));
}

// The fallback ends at "/index.html"; without that file even "/" has no answer, and an unknown
// name gets none instead of a page.
TEST(ServeAppRequestPolicy, WithoutIndexHtmlOnlyExistingFilesAreServed) {
  testing_support::MemoryTable memory(testing_support::MemoryTable::Files{{"/app.js", "1;"}});
  EXPECT_TRUE(serve_app_request(memory.table(), config::app_config(), "/app.js"));
  EXPECT_FALSE(serve_app_request(memory.table(), config::app_config(), "/"));
  EXPECT_FALSE(serve_app_request(memory.table(), config::app_config(), "/missing"));
}

// The page has two script markers and one style marker, and the table brings one hash, so the
// order of configured source, 'self', nonces and hash can be checked in a single policy.
TEST(ServeAppRequestPolicy, NoncesReplaceMarkersAndFollowSelfBeforeTheHashes) {
  const std::string page = std::string("<script nonce=\"") + std::string(kScriptNonceMarker) +
                           "\">a()</script><script nonce=\"" + std::string(kScriptNonceMarker) +
                           "\">b()</script><style nonce=\"" + std::string(kStyleNonceMarker) +
                           "\"></style>";
  testing_support::MemoryTable memory(testing_support::MemoryTable::Files{{"/index.html", page}},
                                      {"'sha256-AAAA'"});
  // Changed on a copy, as the other tests use the same configuration.
  config::AppConfig settings = config::app_config();
  settings.csp["script-src"] = "https://cdn.example";  // no 'self': it gets added

  const auto served = serve_app_request(memory.table(), settings, "/");
  ASSERT_TRUE(served && served->content_security_policy);
  EXPECT_EQ(served->body.find(kScriptNonceMarker), std::string::npos);
  // Style markers stay: "style-src" is left unchanged.
  EXPECT_NE(served->body.find(kStyleNonceMarker), std::string::npos);

  const auto policy = parse_policy(*served->content_security_policy);
  const std::string& script_src = policy.at("script-src");
  // The added 'self' comes after the configured source, not before it.
  const std::string prefix = "https://cdn.example 'self' 'nonce-";
  ASSERT_TRUE(script_src.starts_with(prefix)) << script_src;
  EXPECT_TRUE(script_src.ends_with("' 'sha256-AAAA'")) << script_src;
  // Both nonces are in the page.
  std::size_t nonces = 0;
  for (std::size_t at = script_src.find("'nonce-"); at != std::string::npos;
       at = script_src.find("'nonce-", at + 1)) {
    // Skips the seven characters of "'nonce-". For "'nonce-42'" found at 0, start is 7 and the
    // closing quote is at 9, which leaves the two characters "42".
    const std::size_t start = at + 7;
    const std::string number = script_src.substr(start, script_src.find('\'', start) - start);
    EXPECT_NE(served->body.find("nonce=\"" + number + "\""), std::string::npos) << number;
    ++nonces;
  }
  // One nonce for each script tag; the style tag must not add a third.
  EXPECT_EQ(nonces, 2u);
  EXPECT_EQ(policy.at("style-src"), settings.csp.at("style-src"));
}

// Counterpart of the test above: once the setting that keeps a directive unchanged is cleared,
// style-src gets a nonce and the style marker is replaced.
TEST(ServeAppRequestPolicy, AStyleSrcThatMayChangeGetsItsNonces) {
  const std::string page = "<style nonce=\"" + std::string(kStyleNonceMarker) + "\"></style>";
  testing_support::MemoryTable memory(testing_support::MemoryTable::Files{{"/index.html", page}});
  config::AppConfig settings = config::app_config();
  settings.unchanged_csp_directive = "";
  const auto served = serve_app_request(memory.table(), settings, "/");
  ASSERT_TRUE(served && served->content_security_policy);
  const auto policy = parse_policy(*served->content_security_policy);
  // Only the start is compared, because the test cannot know the nonce in advance.
  EXPECT_TRUE(policy.at("style-src").starts_with(settings.csp.at("style-src") + " 'nonce-"));
  EXPECT_EQ(policy.at("script-src"), "'self'");  // nothing collected: unchanged
  EXPECT_EQ(served->body.find(kStyleNonceMarker), std::string::npos);
}

}  // namespace
}  // namespace vorlin::assets
