#include "documents/markdown_document.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "documents/beneath.h"
#include "documents/file_io.h"
#include "documents/path_guard.h"
#include "util/atomic_writer.h"
#include "util/byte_size.h"
#include "util/read_to_end.h"
#include "util/utf8.h"

namespace vorlin::documents {
namespace {

shell::CommandError file_not_found() {
  return shell::command_error(404, "File not found");
}

// Byte for byte and case-sensitive: "Notes.MD" and "a.md " are not Markdown paths.
bool is_markdown_path(std::string_view path) {
  return path.ends_with(".md");
}

shell::CommandError access_denied() {
  return shell::command_error(403, "Access denied");
}

// A project file that could not be opened: a link on the way (even one swapped in after the
// guard looked) is refused, a missing one was not found.
shell::CommandError open_failure(const std::error_code& error) {
  if (is_link_refusal(error)) return access_denied();
  if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
    return file_not_found();
  }
  return shell::command_error_from_io(error);
}

// The open file's text and the metadata it was read with.
struct OpenedText {
  std::string text;
  struct stat info;
};

shell::CommandResult<OpenedText> read_open_document(const UniqueFd& fd) {
  // Checked again on the open file: it may have been replaced since the caller looked.
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0)
    return std::unexpected(shell::command_error_from_io(last_os_error()));
  if (!S_ISREG(info.st_mode)) return std::unexpected(file_not_found());
  auto text =
      util::read_to_end(fd.get(), static_cast<std::size_t>(info.st_size), kMaxDocumentBytes);
  if (!text && util::is_too_large(text.error())) {
    return std::unexpected(shell::command_error(
        413, "File is too large to open: the limit is " + util::byte_size_text(kMaxDocumentBytes)));
  }
  if (!text) return std::unexpected(shell::command_error_from_io(text.error()));
  if (!util::is_valid_utf8(*text)) {
    return std::unexpected(shell::command_error(500, "stream did not contain valid UTF-8"));
  }
  return OpenedText{std::move(*text), info};
}

}  // namespace

shell::CommandResult<std::string> read_document_text(const std::filesystem::path& path) {
  auto fd = open_for_reading(path);
  if (!fd) return std::unexpected(shell::command_error_from_io(fd.error()));
  auto opened = read_open_document(*fd);
  if (!opened) return std::unexpected(std::move(opened.error()));
  return std::move(opened->text);
}

shell::CommandResult<FileRecord> read_markdown_file_at(std::string_view root,
                                                       std::string_view path) {
  auto resolved = resolve_project_path(root, path);
  if (!resolved) return std::unexpected(std::move(resolved.error()));
  if (!is_markdown_path(path)) {
    return std::unexpected(shell::command_error(400, "Only .md files are allowed"));
  }
  if (!is_regular_file_at(*resolved)) return std::unexpected(file_not_found());
  // Opened by its canonical path beneath the project folder, following no link: what the guard
  // saw may have been swapped for a link since.
  auto fd = open_project_file(root, path, O_RDONLY | O_NONBLOCK);
  if (!fd) return std::unexpected(open_failure(fd.error()));
  auto opened = read_open_document(*fd);
  if (!opened) return std::unexpected(std::move(opened.error()));
  return build_file_record(path, *resolved, std::move(opened->text), opened->info);
}

shell::CommandResult<std::filesystem::path> check_document_write(
    std::string_view root, std::string_view path, const std::optional<Json>& content) {
  if (is_blank_path(path))
    return std::unexpected(shell::command_error(400, "No file path provided"));
  if (!content || !content->is_string()) {
    return std::unexpected(shell::command_error(400, "Request body must include string content"));
  }
  auto resolved = resolve_project_path(root, path);
  if (!resolved) return std::unexpected(std::move(resolved.error()));
  if (!is_markdown_path(path)) {
    return std::unexpected(shell::command_error(400, "Only .md files are allowed"));
  }
  return resolved;
}

shell::CommandResult<FileRecord> save_markdown_file_at(std::string_view root, std::string_view path,
                                                       const std::optional<Json>& content) {
  auto resolved = check_document_write(root, path, content);
  if (!resolved) return std::unexpected(std::move(resolved.error()));
  if (!is_regular_file_at(*resolved)) return std::unexpected(file_not_found());
  // The canonical target's folder is opened beneath the project folder and the file is written
  // by name inside it: a link inside the project is saved through to its target, a link swapped
  // in after it was resolved is never written through, and no folder is created.
  auto folder = open_project_parent(root, path);
  if (!folder) return std::unexpected(open_failure(folder.error()));
  const char* name = folder->name.c_str();
  struct stat info {};
  if (::fstatat(folder->fd.get(), name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
    return std::unexpected(access_denied());
  }
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): check_document_write refused none
  const auto& text = content->get_ref<const std::string&>();
  if (auto written = util::write_file_atomically_at(folder->fd.get(), folder->name, text);
      !written) {
    return std::unexpected(shell::command_error_from_io(written.error()));
  }
  if (::fstatat(folder->fd.get(), name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return std::unexpected(shell::command_error_from_io(last_os_error()));
  }
  return build_file_record(path, *resolved, text, info);
}

}  // namespace vorlin::documents
