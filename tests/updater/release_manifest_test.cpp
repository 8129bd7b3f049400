/*
 * Covers the step from a published manifest to a usable updater: how versions are ordered, what a
 * manifest must hold, which settings apply and when an updater can be had at all. Most tests walk
 * a table of cases and compare exact error texts or kinds, so a changed message has to be changed
 * here as well. The settings tests build on the program's own configuration.
 */
#include "updater/release_manifest.h"

#include <gtest/gtest.h>

#include "updater/linux_updater.h"
#include "updater/version_order.h"

namespace vorlin::updater {
namespace {

// value() throws on text that is not a semantic version, so a typing error in a case fails the
// test.
config::SemanticVersion v(std::string_view text) {
  return config::parse_semantic_version(text).value();
}

TEST(VersionOrder, SemanticPrecedence) {
  // Each is lower than the next (the semver.org example chain and a few more).
  const std::vector<std::string_view> ascending{
      "0.1.2",      "0.1.3-alpha",  "0.1.3-alpha.1", "0.1.3-alpha.beta",
      "0.1.3-beta", "0.1.3-beta.2", "0.1.3-beta.11", "0.1.3-rc.1",
      "0.1.3",      "0.1.4",        "0.2.0",         "0.10.0",
      "1.0.0",      "10.0.0"};
  // Compares neighbours in both directions. Numeric parts count as numbers, so "beta.2" is below
  // "beta.11" and 0.2.0 below 0.10.0, which a comparison as text would turn round.
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_LT(compare_versions(v(ascending[i]), v(ascending[i + 1])), 0) << ascending[i];
    EXPECT_GT(compare_versions(v(ascending[i + 1]), v(ascending[i])), 0) << ascending[i];
  }
  // Build metadata after the "+" takes no part in the order.
  EXPECT_EQ(compare_versions(v("0.1.3+build.5"), v("0.1.3")), 0);
}

TEST(ReleaseManifest, Reads) {
  const auto manifest = parse_release_manifest(R"({
    "version": "v0.2.0", "notes": "Faster", "pub_date": "2026-01-01T00:00:00Z",
    "platforms": {"linux-x86_64": {"url": "https://h/vorlin_0.2.0_amd64.deb", "signature": "c2ln"},
                  "windows-x86_64": {"url": "https://h/x.msi", "signature": "x"}}})");
  ASSERT_TRUE(manifest) << manifest.error();
  // The leading "v" of "v0.2.0" is dropped.
  EXPECT_EQ(manifest->version_text, "0.2.0");
  EXPECT_EQ(manifest->notes, "Faster");
  // The address comes from the linux-x86_64 entry; the Windows entry beside it does not disturb
  // the reading.
  EXPECT_EQ(manifest->url, "https://h/vorlin_0.2.0_amd64.deb");
  EXPECT_EQ(manifest->signature, "c2ln");
}

TEST(ReleaseManifest, Refuses) {
  // The order of the checks shows in these cases. The third lacks both a version and a Linux entry
  // and is refused for the version; the fourth is refused for "0.2" before its empty platforms
  // matter. An https address with a space in it gets the same answer as an http one.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"[]", "it is not a JSON object"},
      {"{", "it is not a JSON object"},
      {R"({"platforms": {}})", "it has no text \"version\""},
      {R"({"version": "0.2", "platforms": {}})", "its version is not a semantic version"},
      {R"({"version": "0.2.0"})", "it has no \"platforms\" object"},
      {R"({"version": "0.2.0", "platforms": {"darwin-aarch64": {}}})",
       "it has no entry for linux-x86_64"},
      {R"({"version": "0.2.0", "platforms": {"linux-x86_64": {"signature": "s"}}})",
       "it has no text \"url\" for linux-x86_64"},
      {R"({"version": "0.2.0", "platforms": {"linux-x86_64": {"url": "http://h/a.deb", "signature": "s"}}})",
       "its package address is not https"},
      {R"({"version": "0.2.0", "platforms": {"linux-x86_64": {"url": "https://h/a b.deb", "signature": "s"}}})",
       "its package address is not https"},
      {R"({"version": "0.2.0", "platforms": {"linux-x86_64": {"url": "https://h/a.deb"}}})",
       "it has no text \"signature\" for linux-x86_64"},
  };
  for (const auto& [text, error] : cases) {
    const auto manifest = parse_release_manifest(text);
    // Fatal, because error() may not be read from a manifest that parsed.
    ASSERT_FALSE(manifest) << text;
    EXPECT_EQ(manifest.error(), error) << text;
  }
}

TEST(UpdaterSettings, TestVariablesOnlyWithAutomation) {
  // Answers for all four variables, so the two calls below differ only in the automation flag.
  const shell::EnvLookup env = [](const char* name) -> std::optional<std::string> {
    const std::string key(name);
    if (key == kUpdateEndpointVariable) return "https://127.0.0.1:1/latest.json";
    if (key == kUpdatePubkeyVariable) return "a2V5";
    if (key == kUpdateCaVariable) return "/tmp/ca.pem";
    if (key == kUpdateInstallerVariable) return "/tmp/installer";
    return std::nullopt;
  };
  const auto& config = config::app_config();
  // Without automation the variables are set but have no effect: a user's environment cannot
  // redirect the updates or swap the key or the installer.
  const auto normal = updater_settings(config, false, env);
  EXPECT_EQ(normal.endpoint, config.updater.endpoint);
  EXPECT_EQ(normal.pubkey, config.updater.pubkey);
  EXPECT_EQ(normal.ca_file, std::nullopt);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(normal.installer_command, (InstallerCommand{{"pkexec"}, {"apt-get", "install", "-y"}}));
  // A new program version has to be entered here too.
  EXPECT_EQ(normal.running_version, "0.1.3");
  const auto automated = updater_settings(config, true, env);
  EXPECT_EQ(automated.endpoint, "https://127.0.0.1:1/latest.json");
  EXPECT_EQ(automated.pubkey, "a2V5");
  EXPECT_EQ(automated.ca_file, "/tmp/ca.pem");
  // The replacement installer runs without an elevation command, so an automated run needs no
  // password prompt.
  EXPECT_EQ(automated.installer_command, (InstallerCommand{{}, {"/tmp/installer"}}));
}

TEST(LinuxUpdaterFacility, ObtainingTheUpdater) {
  LinuxUpdaterSettings settings = updater_settings(config::app_config(), false);
  // The unchanged settings give an updater, so each refusal below comes from the one field its
  // case changes.
  EXPECT_TRUE(LinuxUpdaterFacility(settings).updater());

  struct Case {
    std::function<void(LinuxUpdaterSettings&)> change;
    UpdaterErrorKind kind;
  };
  const std::vector<Case> cases{
      {[](auto& s) { s.endpoint.clear(); }, UpdaterErrorKind::no_endpoint},
      {[](auto& s) { s.endpoint = "http://releases.example/latest.json"; },
       UpdaterErrorKind::settings},
      {[](auto& s) { s.pubkey = "!!"; }, UpdaterErrorKind::settings},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so the changes do not add up.
    LinuxUpdaterSettings changed = settings;
    c.change(changed);
    const auto updater = LinuxUpdaterFacility(changed).updater();
    ASSERT_FALSE(updater);
    // An empty endpoint has a kind of its own, while an endpoint without https and an unreadable
    // key both count as bad settings.
    EXPECT_EQ(updater.error().kind, c.kind);
  }
}

}  // namespace
}  // namespace vorlin::updater
