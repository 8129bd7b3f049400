#include "updater/debian_installer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "updater/update_flow.h"

extern char** environ;

namespace vorlin::updater {
namespace {

constexpr std::string_view kFallbackPackageName = "vorlin-update.deb";

// A folder only this user can enter, removed with its content when it goes.
class PrivateFolder {
 public:
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base == '/' ? base : "/tmp") + "/vorlin-update-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool write_new_file(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    ok = written > 0;
    if (ok) bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  ok = ::fsync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

UpdaterError installer_error(UpdaterErrorKind kind, std::string text) {
  return {kind, std::move(text)};
}

}  // namespace

std::vector<std::string> default_installer_command() {
  return {"pkexec", "apt-get", "install", "-y"};
}

std::string safe_package_name(std::string_view url) {
  const std::string name = package_file_name(url);
  const bool plain = !name.empty() && name.front() != '.' && name.front() != '-' &&
                     name.size() <= 200 && name.ends_with(".deb") &&
                     name.find_first_not_of(
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._+~-") ==
                         std::string::npos;
  return plain ? name : std::string(kFallbackPackageName);
}

std::expected<void, UpdaterError> install_debian_package(const std::vector<std::string>& command,
                                                         std::string_view url,
                                                         std::string_view package) {
  if (command.empty()) {
    return std::unexpected(
        installer_error(UpdaterErrorKind::installer_package, "No package installer is set up."));
  }
  PrivateFolder folder;
  if (folder.path().empty()) {
    return std::unexpected(installer_error(
        UpdaterErrorKind::io, "The update could not be saved: no private temporary folder."));
  }
  const std::filesystem::path file = folder.path() / safe_package_name(url);
  if (!write_new_file(file, package)) {
    return std::unexpected(
        installer_error(UpdaterErrorKind::io,
                        "The update could not be saved: " + std::string(std::strerror(errno))));
  }

  std::vector<std::string> arguments = command;
  arguments.push_back(file.string());
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    return std::unexpected(installer_error(UpdaterErrorKind::installer_package,
                                           "The package installer " + command.front() +
                                               " could not start: " + std::strerror(spawned)));
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return std::unexpected(
          installer_error(UpdaterErrorKind::installer_package, "The package installer was lost."));
    }
  }
  if (WIFSIGNALED(status)) {
    return std::unexpected(installer_error(
        UpdaterErrorKind::installer_package,
        "The package installer was stopped by signal " + std::to_string(WTERMSIG(status)) + "."));
  }
  const int code = WEXITSTATUS(status);
  if (code == 0) return {};
  if (code == 126) {
    return std::unexpected(installer_error(UpdaterErrorKind::installer_authentication,
                                           "The administrator authentication was cancelled."));
  }
  if (code == 127) {
    return std::unexpected(installer_error(UpdaterErrorKind::installer_authentication,
                                           "The administrator authentication failed."));
  }
  return std::unexpected(installer_error(
      UpdaterErrorKind::installer_debian_package,
      "Installing the Debian package failed (exit status " + std::to_string(code) + ")."));
}

}  // namespace vorlin::updater
