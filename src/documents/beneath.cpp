/*
 * Opens files below an open folder without following links, and resolves project paths whose links
 * may lead elsewhere inside the project. A path is split into names; open_parts refuses ".." and
 * NUL, then tries openat2 and falls back to a walk of one openat per name when that call is turned
 * away. The project functions run realpath first, compare its result with the canonical root, and
 * give the resolved path to the same link-refusing open, so a change between the check and the
 * open makes the open fail. The only state shared between calls is the atomic flag openat2_works.
 */
#include "documents/beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace vorlin::documents {
namespace {

// openat2 refuses O_PATH together with any flag but these few.
int with_defaults(int flags) {
  return (flags & O_PATH) != 0 ? flags | O_CLOEXEC : flags | O_CLOEXEC | O_NOCTTY;
}

// Cleared once the kernel (or a sandbox's filter) turns openat2 away.
std::atomic<bool> openat2_works{true};

// Splits at both kinds of slash and drops empty and "." pieces, so "/a//.\b" gives {"a", "b"} and
// a leading slash does not make the path absolute. ".." is kept, for is_plain to refuse.
std::vector<std::string> components_of(std::string_view relative) {
  std::vector<std::string> parts;
  std::string current;
  auto finish = [&] {
    if (!current.empty() && current != ".") parts.push_back(std::move(current));
    // A moved-from string holds an unspecified value and a skipped "." is still in place, so both
    // cases need the clear.
    current.clear();
  };
  for (const char c : relative) {
    if (c == '/' || c == '\\') {
      finish();
    } else {
      current.push_back(c);
    }
  }
  finish();
  return parts;
}

// The first `count` names with slashes between them. None gives ".", because the kernel answers an
// empty path with ENOENT.
std::string joined(const std::vector<std::string>& parts, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) path.push_back('/');
    path += parts[i];
  }
  return path.empty() ? std::string(".") : path;
}

// The mode is 0, so a file made through O_CREAT would start with no permission bits.
int open_retrying(int dir_fd, const char* name, int flags) {
  int fd = -1;
  do {
    fd = ::openat(dir_fd, name, flags, 0);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// ENOTDIR for an O_PATH open of a link as a folder; report it as the link it is.
std::error_code walk_error(int dir_fd, const std::string& name) {
  // Taken first, because fstatat below may overwrite errno.
  const std::error_code error = last_os_error();
  struct stat info {};
  // Only a name that is itself a link becomes ELOOP; a regular file used as a folder keeps
  // ENOTDIR.
  if (error == std::errc::not_a_directory &&
      ::fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
  }
  return error;
}

// ".." never leads anywhere a project path may go; a NUL would cut the name short.
bool is_plain(const std::vector<std::string>& parts, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (parts[i] == ".." || parts[i].find('\0') != std::string::npos) return false;
  }
  return true;
}

// EXDEV is also what openat2 answers under RESOLVE_BENEATH for a path that leaves the folder, so
// is_link_refusal can test one code for both.
std::error_code outside() {
  return std::make_error_code(std::errc::cross_device_link);
}

// Expects names that passed is_plain, since openat would follow "..". For {"a", "b", "c"} it opens
// a from dir_fd, b from a, then c from b with the caller's flags. Each open names a single
// component, which matters because O_NOFOLLOW guards only the last component of a path.
std::expected<UniqueFd, std::error_code> walk(int dir_fd, const std::vector<std::string>& parts,
                                              std::size_t count, int flags) {
  if (count == 0) {
    const int fd = open_retrying(dir_fd, ".", with_defaults(flags));
    if (fd < 0) return std::unexpected(last_os_error());
    return UniqueFd(fd);
  }
  UniqueFd folder;
  int current = dir_fd;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    UniqueFd next(
        open_retrying(current, parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next) return std::unexpected(walk_error(current, parts[i]));
    // The next folder is already open, so the one it was reached through is no longer needed.
    // `current` only borrows the descriptor that `folder` owns.
    folder = std::move(next);
    current = folder.get();
  }
  const std::string& last = parts[count - 1];
  UniqueFd file(open_retrying(current, last.c_str(), with_defaults(flags | O_NOFOLLOW)));
  if (!file) return std::unexpected(walk_error(current, last));
  // With O_PATH, O_NOFOLLOW opens a link itself instead of refusing it.
  struct stat info {};
  if ((flags & O_PATH) != 0 && ::fstat(file.get(), &info) == 0 && S_ISLNK(info.st_mode)) {
    return std::unexpected(std::make_error_code(std::errc::too_many_symbolic_link_levels));
  }
  return file;
}

std::expected<UniqueFd, std::error_code> open_parts(int dir_fd,
                                                    const std::vector<std::string>& parts,
                                                    std::size_t count, int flags) {
  // Checked ahead of both ways so that they agree: openat2 alone would accept "a/../b", which
  // stays inside the folder.
  if (!is_plain(parts, count)) return std::unexpected(outside());
  if (openat2_works.load(std::memory_order_relaxed)) {
    const std::string path = joined(parts, count);
    // Zeroed throughout, because openat2 fails with EINVAL when a mode is given without a flag
    // that creates a file.
    open_how how{};
    how.flags = static_cast<std::uint64_t>(with_defaults(flags));
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    long fd = -1;
    // EAGAIN means a rename or mount elsewhere got in the way of the lookup; the same call can
    // succeed when repeated.
    do {
      fd = ::syscall(SYS_openat2, dir_fd, path.c_str(), &how, sizeof how);
    } while (fd < 0 && (errno == EINTR || errno == EAGAIN));
    if (fd >= 0) return UniqueFd(static_cast<int>(fd));
    // ENOENT, ELOOP and the like are answers about the path and are returned. ENOSYS and EPERM are
    // taken as a refusal of the call itself, so this open and later ones use the walk.
    if (errno != ENOSYS && errno != EPERM) return std::unexpected(last_os_error());
    openat2_works.store(false, std::memory_order_relaxed);
  }
  return walk(dir_fd, parts, count, flags);
}

}  // namespace

std::expected<UniqueFd, std::error_code> open_beneath(int dir_fd, std::string_view relative,
                                                      int flags) {
  const auto parts = components_of(relative);
  return open_parts(dir_fd, parts, parts.size(), flags);
}

std::expected<UniqueFd, std::error_code> open_beneath_by_walk(int dir_fd, std::string_view relative,
                                                              int flags) {
  const auto parts = components_of(relative);
  // walk does not check the names, and this entry goes around open_parts, which would have done
  // it.
  if (!is_plain(parts, parts.size())) return std::unexpected(outside());
  return walk(dir_fd, parts, parts.size(), flags);
}

// Passing true only permits another try: where the kernel turns openat2 away, the next open clears
// the flag again.
void allow_openat2(bool allowed) {
  openat2_works.store(allowed, std::memory_order_relaxed);
}

std::expected<ParentFolder, std::error_code> open_parent_beneath(int dir_fd,
                                                                 std::string_view relative) {
  auto parts = components_of(relative);
  // Also keeps size() - 1 below from wrapping around at zero.
  if (parts.empty()) return std::unexpected(std::make_error_code(std::errc::invalid_argument));
  // A single name leaves a count of 0, which opens the folder again through ".", so the caller
  // gets a descriptor of its own and not dir_fd.
  auto folder = open_parts(dir_fd, parts, parts.size() - 1, O_RDONLY | O_DIRECTORY);
  if (!folder) return std::unexpected(folder.error());
  return ParentFolder{std::move(*folder), std::move(parts.back())};
}

std::expected<UniqueFd, std::error_code> open_folder(std::string_view path) {
  // Copied because a string_view need not end in the NUL that openat reads up to.
  const std::string text(path);
  const int fd = open_retrying(AT_FDCWD, text.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_os_error());
  return UniqueFd(fd);
}

std::expected<UniqueFd, std::error_code> open_in_folder(std::string_view folder,
                                                        std::string_view relative, int flags) {
  auto root = open_folder(folder);
  if (!root) return std::unexpected(root.error());
  // The result outlives `root`, which closes on return: an open descriptor does not depend on the
  // folder it was reached from.
  return open_beneath(root->get(), relative, flags);
}

namespace {

// Given a null buffer, realpath allocates one with malloc, hence the free deleter. It fails unless
// every component exists, which is how canonical_target notices a missing target.
std::expected<std::string, std::error_code> real_path(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  if (!resolved) return std::unexpected(last_os_error());
  return std::string(resolved.get());
}

// `canonical` below `root` compared by whole components: the part after it ("" for the root
// itself), or none.
std::optional<std::string> below(const std::string& canonical, const std::string& root) {
  // "/" already ends in the slash that the test below looks for: "/a" would show 'a' at that place
  // and count as outside.
  if (root == "/") return canonical.substr(1);
  if (!canonical.starts_with(root)) return std::nullopt;
  if (canonical.size() == root.size()) return std::string();
  // With root "/srv/doc", "/srv/docs/a" shares the prefix but has 's' here and is another folder,
  // while "/srv/doc/a" passes and gives "a".
  if (canonical[root.size()] != '/') return std::nullopt;
  return canonical.substr(root.size() + 1);
}

std::string with_parts(const std::string& root, const std::vector<std::string>& parts,
                       std::size_t count) {
  std::string path = root;
  for (std::size_t i = 0; i < count; ++i) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    path += parts[i];
  }
  return path;
}

}  // namespace

std::expected<ProjectRoot, std::error_code> open_project_root(std::string_view folder) {
  // The resolved spelling is kept because `below` compares text, and the paths it is given come
  // from realpath too.
  auto canonical = real_path(std::string(folder));
  if (!canonical) return std::unexpected(canonical.error());
  auto fd = open_folder(*canonical);
  if (!fd) return std::unexpected(fd.error());
  return ProjectRoot{std::move(*fd), std::move(*canonical)};
}

std::expected<CanonicalTarget, std::error_code> canonical_target(const ProjectRoot& root,
                                                                 std::string_view relative) {
  const auto parts = components_of(relative);
  // Refused before realpath, which would resolve ".." on its own and stop reading at a NUL.
  if (!is_plain(parts, parts.size())) return std::unexpected(outside());
  auto canonical = real_path(with_parts(root.canonical, parts, parts.size()));
  if (canonical) {
    auto inside = below(*canonical, root.canonical);
    if (!inside) return std::unexpected(outside());
    // "docs/a.md" splits into folder "docs" and name "a.md". The root itself gives two empty
    // strings, which open_project_parent turns into EINVAL.
    const std::size_t slash = inside->rfind('/');
    if (slash == std::string::npos) return CanonicalTarget{"", std::move(*inside), true};
    return CanonicalTarget{inside->substr(0, slash), inside->substr(slash + 1), true};
  }
  const std::error_code error = canonical.error();
  // ENOENT, or ENOTDIR for "a.md/b", can mean that only the last name is missing, so the parent is
  // tried next. With no parts the root itself failed and there is no parent to try; other errors,
  // such as EACCES, are returned as they are.
  if (parts.empty() ||
      (error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)) {
    return std::unexpected(error);
  }
  const auto missing = std::make_error_code(std::errc::no_such_file_or_directory);
  auto folder = real_path(with_parts(root.canonical, parts, parts.size() - 1));
  if (!folder) return std::unexpected(missing);
  auto inside = below(*folder, root.canonical);
  if (!inside) return std::unexpected(missing);
  // The last name is kept as asked for, not resolved. It may be a link whose target is gone, and
  // opening it then fails with ELOOP.
  return CanonicalTarget{std::move(*inside), parts.back(), false};
}

std::expected<UniqueFd, std::error_code> open_project_file(const ProjectRoot& root,
                                                           std::string_view relative, int flags) {
  auto target = canonical_target(root, relative);
  if (!target) return std::unexpected(target.error());
  if (target->exists) {
    // An empty folder makes this "/a.md"; components_of drops the empty piece, so the path still
    // starts at the root's descriptor.
    return open_beneath(root.fd.get(), target->folder + "/" + target->name, flags);
  }
  auto folder = open_beneath(root.fd.get(), target->folder, O_PATH | O_DIRECTORY);
  if (!folder) return std::unexpected(folder.error());
  return open_beneath(folder->get(), target->name, flags);
}

std::expected<UniqueFd, std::error_code> open_project_file(std::string_view folder,
                                                           std::string_view relative, int flags) {
  auto root = open_project_root(folder);
  if (!root) return std::unexpected(root.error());
  return open_project_file(*root, relative, flags);
}

std::expected<ParentFolder, std::error_code> open_project_parent(std::string_view folder,
                                                                 std::string_view relative) {
  auto root = open_project_root(folder);
  if (!root) return std::unexpected(root.error());
  auto target = canonical_target(*root, relative);
  if (!target) return std::unexpected(target.error());
  if (target->name.empty())
    return std::unexpected(std::make_error_code(std::errc::invalid_argument));
  auto opened = open_beneath(root->fd.get(), target->folder, O_RDONLY | O_DIRECTORY);
  if (!opened) return std::unexpected(opened.error());
  // The name need not exist yet: for a new file it is the last name as asked for.
  return ParentFolder{std::move(*opened), std::move(target->name)};
}

// Comparing with std::errc matches by meaning, so codes of the system category and of the generic
// one both count.
bool is_link_refusal(const std::error_code& error) {
  return error == std::errc::too_many_symbolic_link_levels || error == std::errc::cross_device_link;
}

}  // namespace vorlin::documents
