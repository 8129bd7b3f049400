#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "shell/startup.h"
#include "updater/debian_installer.h"
#include "updater/minisign.h"
#include "updater/updater_facility.h"

namespace vorlin::updater {

// Test-only settings, read only when the program runs with --automation.
inline constexpr const char* kUpdateEndpointVariable = "VORLIN_UPDATE_ENDPOINT";
inline constexpr const char* kUpdatePubkeyVariable = "VORLIN_UPDATE_PUBKEY";
inline constexpr const char* kUpdateCaVariable = "VORLIN_UPDATE_CA";
inline constexpr const char* kUpdateInstallerVariable = "VORLIN_UPDATE_INSTALLER";

inline constexpr std::size_t kMaxManifestBytes = std::size_t{1024} * 1024;
inline constexpr std::size_t kMaxPackageBytes = std::size_t{512} * 1024 * 1024;

struct LinuxUpdaterSettings {
  std::string endpoint;  // empty: updates are not configured
  std::string pubkey;    // Base64 of the minisign public-key text
  bool require_signed_version = true;
  std::string running_version;
  std::optional<std::string> ca_file;
  InstallerCommand installer_command;
  std::size_t max_manifest_bytes = kMaxManifestBytes;
  std::size_t max_package_bytes = kMaxPackageBytes;
};

// The build's settings; with automation, the test variables replace theirs.
LinuxUpdaterSettings updater_settings(const config::AppConfig& config, bool automation,
                                      const shell::EnvLookup& env = shell::process_env);

inline constexpr const char* kUnsignedVersionMessage =
    "The update signature does not specify the version it was signed for, which "
    "`requireSignedVersion` requires. Re-sign and re-publish this release, or disable "
    "`requireSignedVersion`.";

// The package's minisign signature against the key and, when required, the signed version.
std::expected<void, UpdaterError> verify_update_package(const MinisignPublicKey& key,
                                                        const UpdateRecord& update,
                                                        std::string_view package,
                                                        bool require_signed_version);

// The release manifest over https, a minisign-signed Debian package, apt-get through pkexec.
class LinuxUpdaterFacility final : public UpdaterFacility {
 public:
  explicit LinuxUpdaterFacility(LinuxUpdaterSettings settings) : settings_(std::move(settings)) {}
  std::expected<std::unique_ptr<Updater>, UpdaterError> updater() override;

 private:
  LinuxUpdaterSettings settings_;
};

}  // namespace vorlin::updater
