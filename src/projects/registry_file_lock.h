#pragma once

#include <filesystem>

#include "shell/command_error.h"

namespace vorlin::projects {

// An exclusive advisory lock (flock) on "<registry>.lock" beside the registry file, held for a
// whole load-modify-save so that several running instances do not overwrite each other's
// changes. The lock file is created when missing and never removed; the registry file itself is
// not locked, so readers and the file format stay as they are.
class RegistryFileLock {
 public:
  // Waits until no other holder has the lock.
  static shell::CommandResult<RegistryFileLock> acquire(const std::filesystem::path& registry_path);

  RegistryFileLock(RegistryFileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  RegistryFileLock& operator=(RegistryFileLock&&) = delete;
  ~RegistryFileLock();

 private:
  explicit RegistryFileLock(int fd) : fd_(fd) {}
  int fd_;
};

std::filesystem::path registry_lock_file_path(const std::filesystem::path& registry_path);

}  // namespace vorlin::projects
