#include "code_files/code_preview.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "documents/beneath.h"
#include "documents/file_io.h"
#include "documents/path_guard.h"
#include "util/utf8.h"

namespace vorlin::code_files {
namespace {

shell::CommandError not_a_file() {
  return shell::command_error(400, "Requested path is not a file");
}
shell::CommandError too_large() {
  return shell::command_error(413, "File is too large to preview");
}

// At most `limit` bytes from the open file, however much it holds by now.
std::expected<std::string, std::error_code> read_at_most(int fd, std::size_t size_hint,
                                                         std::size_t limit) {
  std::string bytes(std::min(size_hint + 1, limit), '\0');
  std::size_t used = 0;
  while (used < limit) {
    if (used == bytes.size()) bytes.resize(std::min(limit, bytes.size() * 2 + 4096));
    const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(documents::last_os_error());
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace

shell::CommandResult<documents::FileRecord> read_code_preview(std::string_view folder,
                                                              std::string_view path) {
  // The guard also refuses a NUL byte, at which the system would cut the path short.
  auto guarded = documents::resolve_project_path(folder, path);
  if (!guarded) return std::unexpected(std::move(guarded.error()));
  const std::filesystem::path& resolved = *guarded;

  const auto measured = documents::stat_path(resolved);
  if (!measured) return std::unexpected(shell::command_error(404, "File not found"));
  if (!S_ISREG(measured->st_mode)) return std::unexpected(not_a_file());
  const auto size = static_cast<std::uint64_t>(measured->st_size);
  if (size > kMaxPreviewBytes) return std::unexpected(too_large());

  // Opened by its canonical path beneath the project folder following no link: the file measured
  // may have been swapped for a link since.
  auto fd = documents::open_project_file(folder, path, O_RDONLY | O_NONBLOCK);
  if (!fd) {
    if (documents::is_link_refusal(fd.error())) {
      return std::unexpected(shell::command_error(403, "Access denied"));
    }
    if (fd.error() == std::errc::no_such_file_or_directory) {
      return std::unexpected(shell::command_error(404, "File not found"));
    }
    return std::unexpected(shell::command_error_from_io(fd.error()));
  }
  // Checked again on what was opened: a FIFO or device put in its place is never read.
  struct stat opened {};
  if (::fstat(fd->get(), &opened) != 0) {
    return std::unexpected(shell::command_error_from_io(documents::last_os_error()));
  }
  if (!S_ISREG(opened.st_mode)) return std::unexpected(not_a_file());
  if (static_cast<std::uint64_t>(opened.st_size) > kMaxPreviewBytes) {
    return std::unexpected(too_large());
  }
  // One byte past the limit shows a file that grew after it was measured.
  auto bytes = read_at_most(fd->get(), static_cast<std::size_t>(size), kMaxPreviewBytes + 1);
  if (!bytes) return std::unexpected(shell::command_error_from_io(bytes.error()));
  if (bytes->size() > kMaxPreviewBytes) return std::unexpected(too_large());

  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): looks for a zero byte, copies nothing
  if (std::memchr(bytes->data(), 0, std::min(bytes->size(), kBinaryProbeBytes)) != nullptr) {
    return std::unexpected(shell::command_error(415, "Binary files cannot be previewed"));
  }
  std::string text = util::is_valid_utf8(*bytes) ? std::move(*bytes) : util::lossy_utf8(*bytes);
  return documents::build_file_record(path, resolved, std::move(text), opened);
}

}  // namespace vorlin::code_files
