/*
 * Puts a deleted document back on disk and answers with its record. A request first passes the
 * shared write check, then a test of its parent folders by name, and only then a walk down those
 * folders by descriptor. The file is created relative to the last descriptor, so the later steps
 * depend on the earlier ones having accepted both the path and the content.
 */
#include "documents/recreate_document.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "documents/file_io.h"
#include "documents/markdown_document.h"
#include "documents/markdown_listing.h"
#include "util/atomic_writer.h"

namespace vorlin::documents {
namespace {

shell::CommandError access_denied() {
  return shell::command_error(403, "Access denied");
}

// The guard has passed: only plain names and "." are left.
std::vector<std::string> path_components(std::string_view path) {
  std::vector<std::string> components;
  std::string current;
  // Empty and "." components are dropped, so "a//./b.md" gives "a" and "b.md", and a path such as
  // "./" gives nothing.
  auto finish = [&] {
    if (!current.empty() && current != ".") components.push_back(current);
    current.clear();
  };
  for (const char c : path) {
    if (c == '/' || c == '\\') {
      finish();
    } else {
      current.push_back(c);
    }
  }
  // The last component has no separator after it to finish it.
  finish();
  return components;
}

}  // namespace

shell::CommandResult<FileRecord> recreate_markdown_file_at(
    std::string_view root, std::string_view path, const std::optional<Json>& content,
    const std::vector<std::string>& excluded) {
  auto resolved = check_document_write(root, path, content);
  if (!resolved) return std::unexpected(std::move(resolved.error()));
  const std::vector<std::string> components = path_components(path);
  // The loops and back() below need at least one component.
  if (components.empty()) return std::unexpected(access_denied());

  // For "a/b/c.md" the prefix is "a", then "a/b". Skipped names therefore match at any depth,
  // while an excluded entry matches only as a whole path from the project folder, joined with "/".
  // The file name itself is not tested.
  std::string prefix;
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    prefix += (i == 0 ? "" : "/") + components[i];
    if (is_skipped_directory_name(components[i]) ||
        std::ranges::find(excluded, prefix) != excluded.end()) {
      return std::unexpected(
          shell::command_error(400, "Documents cannot be re-created in an excluded folder"));
    }
  }

  // Folder by folder from the project folder, following no link, so the checks and the write
  // are about the same folders whatever changes meanwhile.
  const std::string root_text(root);
  // Opened without O_NOFOLLOW, so the project folder itself may be a link; the folders below it
  // may not.
  UniqueFd folder(::open(root_text.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return std::unexpected(shell::command_error(404, "The project folder is missing"));
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    UniqueFd next(::openat(folder.get(), components[i].c_str(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next) {
      if (errno == ENOENT) {
        return std::unexpected(shell::command_error(404, "The document's folder no longer exists"));
      }
      // O_NOFOLLOW and O_DIRECTORY make openat fail with one of these codes when a link or a plain
      // file stands in the folder's place.
      if (errno == ELOOP || errno == ENOTDIR) return std::unexpected(access_denied());
      return std::unexpected(shell::command_error_from_io(last_os_error()));
    }
    folder = std::move(next);
  }

  const std::string& name = components.back();
  struct stat info {};
  // AT_SYMLINK_NOFOLLOW makes a dangling link count as present. Any failure here goes on to the
  // create, which reports its own error.
  if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode)) return std::unexpected(access_denied());
    return std::unexpected(shell::command_error(409, "File already exists"));
  }
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): check_document_write refused none
  const auto& text = content->get_ref<const std::string&>();
  if (auto written = util::create_file_atomically_at(folder.get(), name, text); !written) {
    // The name can appear between the test above and the create; both cases get the same 409.
    if (written.error() == std::errc::file_exists) {
      return std::unexpected(shell::command_error(409, "File already exists"));
    }
    return std::unexpected(shell::command_error_from_io(written.error()));
  }
  return build_file_record(path, *resolved, text);
}

}  // namespace vorlin::documents
