/*
 * Installs a downloaded Debian package through an elevated shell script. The bytes go into a
 * sealed memory file that becomes the child's standard input, while their SHA-256 and a file name
 * travel as arguments; the script compares its own copy with that hash before it starts the
 * installer. The calling thread blocks until the child ends, and its exit status, the only answer
 * that comes back, is turned into success or an UpdaterError.
 */
#include "updater/debian_installer.h"

#include <fcntl.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "updater/update_flow.h"
#include "util/unique_fd.h"

namespace vorlin::updater {
namespace {

using util::UniqueFd;

constexpr std::string_view kFallbackPackageName = "vorlin-update.deb";

// Runs as root under pkexec: $1 the package's SHA-256, $2 its file name, then the installer.
// As root the folder is made in the sticky /tmp, so only root can change or swap the copy.
constexpr const char* kHandOverScript = R"sh(hash=$1 name=$2
shift 2
[ "$(id -u)" -ne 0 ] || unset TMPDIR
command -v "$1" > /dev/null || exit 67
dir=$(mktemp -d) || exit 65
status=66
if cat > "$dir/$name" && [ "$(sha256sum < "$dir/$name")" = "$hash  -" ]; then
  "$@" "$dir/$name"
  status=$?
fi
rm -rf "$dir"
exit $status
)sh";

// These three must match the numbers written out in kHandOverScript, which cannot refer to them.
constexpr int kCopyFailed = 65;
// The script's initial status, so it stands both for a failed cat and for a hash that does not
// match.
constexpr int kCopyDiffers = 66;
constexpr int kNoInstaller = 67;

// Gives 64 lowercase hex digits, the form sha256sum prints; the script compares the two as text.
// The extra byte in the buffer is for the terminator sodium_bin2hex writes.
std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

// The package in a memory file that nobody can change any more, read from its start.
std::expected<UniqueFd, std::string> sealed_copy(std::string_view bytes) {
  // Without MFD_ALLOW_SEALING the file could not take the seals added below. MFD_CLOEXEC keeps
  // this descriptor out of started programs; the installer gets a duplicate.
  UniqueFd fd(::memfd_create("vorlin-update", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd) return std::unexpected(std::string(std::strerror(errno)));
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd.get(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return std::unexpected(std::string(std::strerror(errno)));
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  constexpr int kSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
  // The seals fix both content and size, and F_SEAL_SEAL fixes the set of seals. The writes left
  // the offset at the end, and the child shares that offset, so without the rewind cat would read
  // nothing.
  if (::fcntl(fd.get(), F_ADD_SEALS, kSeals) != 0 || ::lseek(fd.get(), 0, SEEK_SET) != 0) {
    return std::unexpected(std::string(std::strerror(errno)));
  }
  return fd;
}

UpdaterError installer_error(UpdaterErrorKind kind, std::string text) {
  return {kind, std::move(text)};
}

}  // namespace

InstallerCommand default_installer_command() {
  // The -y matters because nobody can answer a question: standard input is the package, already
  // read to its end by the script.
  return {{"pkexec"}, {"apt-get", "install", "-y"}};
}

std::string safe_package_name(std::string_view url) {
  const std::string name = package_file_name(url);
  // The name becomes part of a path and an argument in a root shell, hence the short list of
  // characters. "tool_1.2_amd64.deb" passes; "-x.deb", ".deb" and "a%20b.deb" get the fallback
  // name.
  const bool plain = !name.empty() && name.front() != '.' && name.front() != '-' &&
                     name.size() <= 200 && name.ends_with(".deb") &&
                     name.find_first_not_of(
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._+~-") ==
                         std::string::npos;
  return plain ? name : std::string(kFallbackPackageName);
}

std::expected<void, UpdaterError> install_debian_package(const InstallerCommand& command,
                                                         std::string_view url,
                                                         std::string_view package) {
  // The script needs a program as its first argument after the shift, and a message below uses
  // install.front().
  if (command.install.empty()) {
    return std::unexpected(
        installer_error(UpdaterErrorKind::installer_package, "No package installer is set up."));
  }
  auto copy = sealed_copy(package);
  if (!copy) {
    return std::unexpected(
        installer_error(UpdaterErrorKind::io, "The update could not be saved: " + copy.error()));
  }

  // With the default command this becomes: pkexec /bin/sh -c SCRIPT vorlin-update HASH NAME
  // apt-get install -y. The word after the script is its $0, so the hash is $1 and the name $2;
  // after "shift 2" the installer's words are "$@".
  std::vector<std::string> arguments = command.elevate;
  for (std::string argument :
       {std::string("/bin/sh"), std::string("-c"), std::string(kHandOverScript),
        std::string("vorlin-update"), sha256_hex(package), safe_package_name(url)}) {
    arguments.push_back(std::move(argument));
  }
  arguments.insert(arguments.end(), command.install.begin(), command.install.end());
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // These pointers reach into the strings of arguments, which must not change or go away before
  // the spawn.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicate on standard input does not inherit close-on-exec, so it survives into the child.
  posix_spawn_file_actions_adddup2(&actions, copy->get(), STDIN_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself and does not report through errno. What fails
  // here is the first word, pkexec by default; a missing apt-get shows up only as status 67.
  if (spawned != 0) {
    return std::unexpected(installer_error(UpdaterErrorKind::installer_package,
                                           "The package installer " + arguments.front() +
                                               " could not start: " + std::strerror(spawned)));
  }
  int status = 0;
  // A signal handled in this process can interrupt the wait while the child is still running, so
  // EINTR waits again.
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
  // From here the status is the script's or pkexec's own. The reserved codes are tested first;
  // what is left is taken as the installer's failure.
  if (code == 0) return {};
  if (code == 126) {
    return std::unexpected(installer_error(UpdaterErrorKind::installer_authentication,
                                           "The administrator authentication was cancelled."));
  }
  if (code == 127) {
    return std::unexpected(installer_error(UpdaterErrorKind::installer_authentication,
                                           "The administrator authentication failed."));
  }
  if (code == kNoInstaller) {
    return std::unexpected(
        installer_error(UpdaterErrorKind::installer_package,
                        "The package installer " + command.install.front() + " could not start."));
  }
  if (code == kCopyFailed || code == kCopyDiffers) {
    return std::unexpected(installer_error(
        UpdaterErrorKind::installer_package,
        code == kCopyFailed ? "The update could not be copied for the installer."
                            : "The update changed on its way to the installer; nothing was "
                              "installed."));
  }
  return std::unexpected(installer_error(
      UpdaterErrorKind::installer_debian_package,
      "Installing the Debian package failed (exit status " + std::to_string(code) + ")."));
}

}  // namespace vorlin::updater
