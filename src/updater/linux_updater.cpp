/*
 * Fetches a release manifest over https, compares its version with the running one, downloads the
 * package it names and hands the bytes to the Debian installer. The facility holds the settings
 * and checks them before it builds an updater, so a configuration error surfaces before the first
 * request. The calls then run in the order check, download, install, with the record from check
 * passed to the other two. The signature is verified at the end of download, and install does not
 * repeat that step.
 */
#include "updater/linux_updater.h"

#include "updater/debian_installer.h"
#include "updater/diagnostics.h"
#include "updater/https_client.h"
#include "updater/release_manifest.h"
#include "updater/version_order.h"

namespace vorlin::updater {
namespace {

// Must not outlive the facility that made it, because it reads the limits, endpoint and installer
// command through a reference to that object's settings.
class LinuxUpdater final : public Updater {
 public:
  LinuxUpdater(const LinuxUpdaterSettings& settings, MinisignPublicKey key,
               config::SemanticVersion running)
      : settings_(settings), key_(key), running_(std::move(running)) {
    // Built once, so the manifest and package requests use the same CA file and user agent.
    options_.ca_file = settings.ca_file;
    options_.user_agent = "Vorlin/" + settings.running_version;
  }

  std::expected<std::optional<UpdateRecord>, UpdaterError> check() override {
    HttpsLimits limits;
    limits.max_bytes = settings_.max_manifest_bytes;
    limits.total_timeout = std::chrono::seconds(60);
    auto text = https_get(settings_.endpoint, options_, limits);
    if (!text) return std::unexpected(std::move(text.error()));
    auto manifest = parse_release_manifest(*text);
    if (!manifest) {
      return std::unexpected(UpdaterError{
          UpdaterErrorKind::manifest,
          strip_control_characters("The release manifest cannot be used: " + manifest.error() +
                                   ".")});
    }
    // Compares parsed versions, not text. An equal or older release gives nullopt, which the
    // update flow reports as being up to date, so a manifest can't cause a downgrade.
    if (compare_versions(manifest->version, running_) <= 0) return std::nullopt;
    return UpdateRecord{manifest->version_text, settings_.running_version, manifest->notes,
                        manifest->url, manifest->signature};
  }

  std::expected<std::string, UpdaterError> download(const UpdateRecord& update,
                                                    const ChunkCallback& on_chunk,
                                                    const FinishCallback& on_finish) override {
    HttpsLimits limits;
    limits.max_bytes = settings_.max_package_bytes;
    limits.total_timeout = std::chrono::hours(1);
    auto package = https_get(update.download_url, options_, limits, on_chunk);
    if (!package) return std::unexpected(std::move(package.error()));
    // Runs once the bytes have arrived but before they are verified, so the caller may announce
    // the install phase and still get a signature error.
    if (on_finish) on_finish();
    if (auto verified =
            verify_update_package(key_, update, *package, settings_.require_signed_version);
        !verified) {
      return std::unexpected(std::move(verified.error()));
    }
    return std::move(*package);
  }

  // Pass only bytes that download() returned for the same record; nothing here checks the
  // signature again.
  std::expected<void, UpdaterError> install(const UpdateRecord& update,
                                            const std::string& package) override {
    return install_debian_package(settings_.installer_command, update.download_url, package);
  }

 private:
  const LinuxUpdaterSettings& settings_;
  MinisignPublicKey key_;
  config::SemanticVersion running_;
  HttpsOptions options_;
};

}  // namespace

std::expected<void, UpdaterError> verify_update_package(const MinisignPublicKey& key,
                                                        const UpdateRecord& update,
                                                        std::string_view package,
                                                        bool require_signed_version) {
  auto trusted = verify_minisign(key, update.signature, package);
  if (!trusted) {
    return std::unexpected(UpdaterError{UpdaterErrorKind::signature,
                                        "The update is not trusted: " + trusted.error() + "."});
  }
  // Without the version requirement a valid signature is enough, and the version in the trusted
  // comment is not looked at.
  if (!require_signed_version) return {};
  const auto version = signed_version(*trusted);
  if (!version)
    return std::unexpected(UpdaterError{UpdaterErrorKind::signature, kUnsignedVersionMessage});
  // Ties the package to the version the user was offered: a validly signed 1.2.0 package listed as
  // 1.5.0 stops here. The comparison is exact text, and the manifest parser has already dropped a
  // leading "v", so a comment saying "version:v1.5.0" does not match "1.5.0".
  if (*version != update.version) {
    return std::unexpected(
        UpdaterError{UpdaterErrorKind::signature,
                     strip_control_characters("The update was signed for version " + *version +
                                              ", not for " + update.version + ".")});
  }
  return {};
}

LinuxUpdaterSettings updater_settings(const config::AppConfig& config, bool automation,
                                      const shell::EnvLookup& env) {
  LinuxUpdaterSettings settings;
  settings.endpoint = std::string(config.updater.endpoint);
  settings.pubkey = std::string(config.updater.pubkey);
  settings.require_signed_version = config.updater.require_signed_version;
  settings.running_version = std::string(config.version_text);
  settings.installer_command = default_installer_command();
  if (!automation) return settings;
  // An endpoint or key variable that is set but empty still replaces the build's value, so an
  // empty endpoint leads to the no_endpoint error. The CA and installer variables count only when
  // they hold text.
  if (auto endpoint = env(kUpdateEndpointVariable)) settings.endpoint = *endpoint;
  if (auto pubkey = env(kUpdatePubkeyVariable)) settings.pubkey = *pubkey;
  if (auto ca = env(kUpdateCaVariable); ca && !ca->empty()) settings.ca_file = *ca;
  if (auto installer = env(kUpdateInstallerVariable); installer && !installer->empty()) {
    settings.installer_command = {{}, {*installer}};
  }
  return settings;
}

std::expected<std::unique_ptr<Updater>, UpdaterError> LinuxUpdaterFacility::updater() {
  // Has its own error kind because the update flow treats a build without an endpoint as a normal
  // outcome, not a failure.
  if (settings_.endpoint.empty()) {
    return std::unexpected(
        UpdaterError{UpdaterErrorKind::no_endpoint, "No update endpoint is configured."});
  }
  if (!is_https_url(settings_.endpoint)) {
    return std::unexpected(
        UpdaterError{UpdaterErrorKind::settings, "The update endpoint is not an https address."});
  }
  auto key = parse_minisign_public_key(settings_.pubkey);
  if (!key) return std::unexpected(UpdaterError{UpdaterErrorKind::settings, key.error() + "."});
  auto running = config::parse_semantic_version(settings_.running_version);
  if (!running) {
    return std::unexpected(
        UpdaterError{UpdaterErrorKind::settings, "The running version is not a semantic version."});
  }
  return std::make_unique<LinuxUpdater>(settings_, *key, std::move(*running));
}

}  // namespace vorlin::updater
