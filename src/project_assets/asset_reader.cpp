#include "project_assets/asset_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "documents/beneath.h"
#include "documents/path_guard.h"
#include "project_assets/mime_types.h"

namespace vorlin::project_assets {
namespace {

shell::CommandError not_a_file() {
  return shell::command_error(400, "Requested path is not a file");
}

}  // namespace

shell::CommandResult<AssetFile> read_asset(std::string_view project_folder,
                                           std::string_view requested_path) {
  if (documents::is_blank_path(requested_path)) {
    return std::unexpected(shell::command_error(400, "No asset path provided"));
  }
  auto resolved = documents::resolve_project_path(project_folder, requested_path);
  if (!resolved) return std::unexpected(std::move(resolved.error()));

  // Looked at before opening, so nothing but a regular file is ever opened.
  const auto info = documents::stat_path(*resolved);
  if (!info) return std::unexpected(shell::command_error(404, "Asset not found"));
  if (!S_ISREG(info->st_mode)) return std::unexpected(not_a_file());

  // Opened by its canonical path beneath the project folder following no link: the file looked at
  // may have been swapped for a link since.
  auto fd = documents::open_project_file(project_folder, requested_path, O_RDONLY | O_NONBLOCK);
  if (!fd) {
    if (documents::is_link_refusal(fd.error())) {
      return std::unexpected(shell::command_error(403, "Access denied"));
    }
    if (fd.error() == std::errc::no_such_file_or_directory) {
      return std::unexpected(shell::command_error(404, "Asset not found"));
    }
    return std::unexpected(shell::command_error_from_io(fd.error()));
  }
  // Checked again on the open file: it may have been replaced since it was looked at.
  struct stat opened {};
  if (::fstat(fd->get(), &opened) != 0) {
    return std::unexpected(shell::command_error_from_io(documents::last_os_error()));
  }
  if (!S_ISREG(opened.st_mode)) return std::unexpected(not_a_file());

  return AssetFile{std::move(*fd), static_cast<std::uint64_t>(opened.st_size),
                   asset_mime_type(resolved->native())};
}

std::expected<std::size_t, std::error_code> read_asset_chunk(const AssetFile& file, char* buffer,
                                                             std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(file.fd.get(), buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return std::unexpected(documents::last_os_error());
  }
}

}  // namespace vorlin::project_assets
