#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "updater/updater_facility.h"

namespace vorlin::updater {

// The command the package path is appended to.
std::vector<std::string> default_installer_command();

// The package's name inside the private folder: the URL's last path segment when it is a plain
// ".deb" name, else a fixed one.
std::string safe_package_name(std::string_view url);

// Writes the package into a private temporary folder (mode 0700, removed afterwards) and runs
// the command with its path as the last argument. The exit status decides the error kind:
// 126 and 127 (pkexec's refused or failed authentication), any other failure of apt-get, or an
// installer that could not run at all.
std::expected<void, UpdaterError> install_debian_package(const std::vector<std::string>& command,
                                                         std::string_view url,
                                                         std::string_view package);

}  // namespace vorlin::updater
