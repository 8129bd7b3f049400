#include "code_files/code_preview.h"

#include <sys/stat.h>

#include <cstring>

#include "documents/path_guard.h"
#include "util/regular_file.h"
#include "util/time.h"
#include "util/utf8.h"

namespace vorlin::code_files {
namespace {

shell::CommandError not_a_file() {
  return shell::command_error(400, "Requested path is not a file");
}
shell::CommandError too_large() {
  return shell::command_error(413, "File is too large to preview");
}

shell::CommandResult<documents::FileRecord> file_record(std::string_view requested,
                                                        const std::filesystem::path& resolved,
                                                        std::string content) {
  std::error_code error;
  const auto size = std::filesystem::file_size(resolved, error);
  if (error) return std::unexpected(shell::command_error_from_io(error));
  const auto modified = std::filesystem::last_write_time(resolved, error);
  if (error) return std::unexpected(shell::command_error_from_io(error));
  return documents::FileRecord{std::string(requested), util::path_to_text(resolved.filename()),
                               std::move(content), size, util::file_time_rfc3339_millis(modified)};
}

}  // namespace

shell::CommandResult<documents::FileRecord> read_code_preview(std::string_view folder,
                                                              std::string_view path) {
  auto guarded = documents::resolve_project_path(folder, path);
  if (!guarded) return std::unexpected(std::move(guarded.error()));
  // The system would stop reading the path at a NUL byte and open some other file.
  if (path.find('\0') != std::string_view::npos) {
    return std::unexpected(shell::command_error(403, "Access denied"));
  }
  const std::filesystem::path& resolved = *guarded;

  struct stat info {};
  if (::stat(resolved.c_str(), &info) != 0) {
    return std::unexpected(shell::command_error(404, "File not found"));
  }
  if (!S_ISREG(info.st_mode)) return std::unexpected(not_a_file());
  if (static_cast<std::uint64_t>(info.st_size) > kMaxPreviewBytes) {
    return std::unexpected(too_large());
  }

  // One byte past the limit shows a file that grew after it was measured.
  auto bytes = util::read_regular_file(resolved, kMaxPreviewBytes + 1);
  if (!bytes) {
    if (bytes.error().not_regular) return std::unexpected(not_a_file());
    return std::unexpected(shell::command_error_from_io(bytes.error().error));
  }
  if (bytes->size() > kMaxPreviewBytes) return std::unexpected(too_large());
  if (std::memchr(bytes->data(), 0, std::min(bytes->size(), kBinaryProbeBytes)) != nullptr) {
    return std::unexpected(shell::command_error(415, "Binary files cannot be previewed"));
  }
  std::string text = util::is_valid_utf8(*bytes) ? std::move(*bytes) : util::lossy_utf8(*bytes);
  return file_record(path, resolved, std::move(text));
}

}  // namespace vorlin::code_files
