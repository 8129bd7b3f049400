/*
 * Pins the built-in configuration: product identity, main window, content security policy and
 * updater. Most values are compared literally, so a deliberate change to the configuration has to
 * be repeated here. serialize_csp is tried on small policies before the configured one, and the
 * updater key is unpacked with libsodium and checked against its own comment line.
 */
#include "config/app_config.h"

#include <gtest/gtest.h>
#include <re2/re2.h>
#include <sodium.h>

#include <vector>

namespace vorlin::config {
namespace {

// Decoded data is shorter than its base64 text, so a buffer of the text's size is enough. On
// failure it returns a marker that matches neither the pattern nor the length the callers expect,
// so they fail without a separate check.
std::string from_base64(std::string_view text) {
  std::vector<unsigned char> bytes(text.size());
  std::size_t size = 0;
  // No characters are set to be ignored and no end pointer is passed, so a line break or trailing
  // text makes the decoding fail.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &size,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return "<invalid>";
  }
  // The size is passed on because key bytes may include zeros.
  return std::string(reinterpret_cast<const char*>(bytes.data()), size);
}

TEST(AppConfig, ProductAndPackage) {
  const AppConfig& config = app_config();
  EXPECT_EQ(config.product_name, "Vorlin");
  EXPECT_EQ(config.version_text, "0.1.3");
  // The version is held both as text and as numbers, and the two must change together.
  EXPECT_EQ(config.version, (SemanticVersion{0, 1, 3, "", ""}));
  EXPECT_EQ(config.authors, "");
  EXPECT_EQ(config.description, "VORLIN desktop app \xE2\x80\x94 Projects + Docs");
  EXPECT_EQ(config.package_name, "vorlin-desktop");
  EXPECT_EQ(config.identifier, "com.velmora.vorlin");
  // Compares addresses: both calls return the same object, so references to its parts, such as
  // main_window below, stay usable after the call.
  EXPECT_EQ(&config, &app_config());
}

TEST(AppConfig, MainWindow) {
  const WindowConfig& window = app_config().main_window;
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.content, "index.html");
  EXPECT_EQ(window.title, "Vorlin");
  EXPECT_EQ(std::pair(window.width, window.height), std::pair(1400, 900));
  EXPECT_EQ(std::pair(window.min_width, window.min_height), std::pair(900, 600));
  // Every flag in the first group must be off and every flag in the second on. A failure shows the
  // combined result, not the flag that caused it.
  EXPECT_FALSE(window.centered || window.maximized || window.fullscreen || window.zoom_hotkeys ||
               window.private_browsing);
  EXPECT_TRUE(window.resizable && window.decorations && window.drag_drop && window.visible);
}

// The whole map is compared, so an added or missing directive fails as well as a changed one.
TEST(AppConfig, ContentSecurityPolicyHasTheThirteenDirectives) {
  const ContentSecurityPolicy expected = {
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
  EXPECT_EQ(app_config().csp, expected);
  EXPECT_EQ(app_config().unchanged_csp_directive, "style-src");
}

struct CspCase {
  const char* name;
  ContentSecurityPolicy policy;
  const char* text;
};

void PrintTo(const CspCase& c, std::ostream* os) {
  *os << c.name;
}

// Directives come out sorted by name, whatever order they were written in: script-src is given
// before img-src but follows it in the text. A directive without sources is its bare name with no
// space after it, no semicolon follows the last one, and an empty policy gives empty text.
class SerializeCsp : public testing::TestWithParam<CspCase> {};

TEST_P(SerializeCsp, JoinsNameAndSourcesWithSemicolons) {
  EXPECT_EQ(serialize_csp(GetParam().policy), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SerializeCsp,
    testing::Values(CspCase{"empty", {}, ""},
                    CspCase{"one", {{"default-src", "'self'"}}, "default-src 'self'"},
                    CspCase{"several",
                            {{"script-src", "'self' 'sha256-x'"}, {"img-src", "'self' data:"}},
                            "img-src 'self' data:; script-src 'self' 'sha256-x'"},
                    CspCase{"no_sources",
                            {{"upgrade-insecure-requests", ""}, {"a", "b"}},
                            "a b; upgrade-insecure-requests"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SerializeCsp, TheConfiguredPolicy) {
  EXPECT_EQ(
      serialize_csp(app_config().csp),
      "base-uri 'self'; child-src 'none'; connect-src 'self' ipc: http://ipc.localhost; "
      "default-src 'self'; "
      "font-src 'self' data: https://fonts.gstatic.com; form-action 'self'; frame-src 'none'; "
      "img-src 'self' data: blob: https: http: project-asset: http://project-asset.localhost; "
      "media-src 'self' blob: project-asset: http://project-asset.localhost; "
      "object-src 'none'; script-src 'self'; "
      "style-src 'self' 'unsafe-inline' https://fonts.googleapis.com; worker-src 'self' blob:");
}

TEST(AppConfig, UpdaterSettings) {
  const UpdaterConfig& updater = app_config().updater;
  // The host is left open, but the scheme and the path are fixed. FullMatch leaves no room for a
  // query, and the host pattern has no colon, so a port would fail too.
  EXPECT_TRUE(
      RE2::FullMatch(std::string(updater.endpoint), R"(https://[a-z0-9.-]+/vorlin/latest\.json)"))
      << updater.endpoint;
  EXPECT_TRUE(updater.require_signed_version);
  EXPECT_EQ(updater.install_mode, "passive");
}

// The key is wrapped twice: the outer base64 holds two lines of text, and the second of these is
// base64 again, with the actual key bytes.
TEST(AppConfig, UpdaterKeyIsABase64MinisignPublicKey) {
  const std::string_view pubkey = app_config().updater.pubkey;
  ASSERT_EQ(pubkey.size(), 152u);
  const std::string text = from_base64(pubkey);
  std::string key_id, key_line;
  ASSERT_TRUE(RE2::FullMatch(
      text, R"(untrusted comment: minisign public key ([0-9A-F]{16})\n([A-Za-z0-9+/=]+)\n)",
      &key_id, &key_line))
      << text;
  // "Ed", the key id (little-endian, as the comment shows it reversed) and 32 key bytes.
  const std::string key = from_base64(key_line);
  // 2 bytes for the algorithm, 8 for the key id and 32 for the key make 42.
  ASSERT_EQ(key.size(), 42u);
  EXPECT_EQ(key.substr(0, 2), "Ed");
  char shown[17];
  unsigned long long id = 0;
  // Reads bytes 9 down to 2, so the last id byte ends up highest: 01 02 03 04 05 06 07 08 gives
  // 0807060504030201. The cast to unsigned char stops bytes from 0x80 up from being sign-extended
  // over the higher digits.
  for (int i = 9; i >= 2; --i) id = (id << 8) | static_cast<unsigned char>(key[i]);
  // Padding to 16 digits keeps leading zeros, which the comment line shows too; the buffer has one
  // more place for the terminator.
  std::snprintf(shown, sizeof shown, "%016llX", id);
  EXPECT_EQ(key_id, shown);
}

}  // namespace
}  // namespace vorlin::config
