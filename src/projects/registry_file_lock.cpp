/*
 * Lets one holder at a time work on a registry, through an exclusive flock on a file beside it.
 * acquire creates the folder and lock file if needed, waits for the lock and returns an object
 * that owns the descriptor until its destructor closes it.
 */
#include "projects/registry_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace vorlin::projects {
namespace {

shell::CommandError last_error() {
  return shell::command_error_from_io(std::error_code(errno, std::system_category()));
}

}  // namespace

// Gives "projects.json.lock" for "projects.json". The registry itself cannot carry the lock: a
// save replaces that file by rename, and a waiter would end up locking the old one.
std::filesystem::path registry_lock_file_path(const std::filesystem::path& registry_path) {
  std::filesystem::path lock_path = registry_path;
  lock_path += ".lock";
  return lock_path;
}

shell::CommandResult<RegistryFileLock> RegistryFileLock::acquire(
    const std::filesystem::path& registry_path) {
  const std::filesystem::path lock_path = registry_lock_file_path(registry_path);
  if (const auto folder = lock_path.parent_path(); !folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return std::unexpected(shell::command_error_from_io(error));
  }
  int fd = -1;
  do {
    fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::unexpected(last_error());
  // Waits without a time limit. Each acquire opens the file anew, so a second one for the same
  // registry blocks while the first is held, even on the same thread.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // Read before the close, which may change errno.
    auto error = last_error();
    ::close(fd);
    return std::unexpected(std::move(error));
  }
  return RegistryFileLock(fd);
}

RegistryFileLock::~RegistryFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace vorlin::projects
