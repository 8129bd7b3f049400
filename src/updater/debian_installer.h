#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "updater/updater_facility.h"

namespace vorlin::updater {

// How the package is installed: `install` with the package's path appended, run through
// `elevate` (pkexec; nothing in tests).
struct InstallerCommand {
  std::vector<std::string> elevate;
  std::vector<std::string> install;
  bool operator==(const InstallerCommand&) const = default;
};

InstallerCommand default_installer_command();

// The package's name inside the private folder: the URL's last path segment when it is a plain
// ".deb" name, else a fixed one.
std::string safe_package_name(std::string_view url);

// Hands the package to the elevated side in a sealed memory file on its standard input. There,
// as root, a hand-over script copies it into a fresh folder only root can write, checks its
// SHA-256 against the verified package's and only then runs the installer on that copy, so no
// process of this user can swap what gets installed. The exit status decides the error kind:
// 126 and 127 (pkexec's refused or failed authentication), a copy that differs, any other
// failure of apt-get, or an installer that could not run at all.
std::expected<void, UpdaterError> install_debian_package(const InstallerCommand& command,
                                                         std::string_view url,
                                                         std::string_view package);

}  // namespace vorlin::updater
