/*
 * Resolves a file inside a project folder and hands it to the desktop, to be shown in the file
 * manager or opened with its default application. Both actions go through the same lookup first,
 * so the desktop is called only after the path has resolved to a regular file. Errors of the
 * lookup are passed on unchanged, while the desktop's text becomes a command error.
 */
#include "documents/file_manager.h"

#include "documents/file_io.h"
#include "documents/path_guard.h"
#include "documents/runnable_file.h"

namespace vorlin::documents {
namespace {

shell::CommandResult<void> desktop_result(std::expected<void, std::string> result) {
  if (!result) return std::unexpected(shell::command_error(500, std::move(result.error())));
  return {};
}

}  // namespace

shell::CommandResult<std::filesystem::path> resolve_existing_file_at(std::string_view root,
                                                                     std::string_view path) {
  // The guard comes first, so a path it refuses gets the guard's own error, never the 404 below.
  auto resolved = resolve_project_path(root, path);
  if (!resolved) return std::unexpected(std::move(resolved.error()));
  if (!is_regular_file_at(*resolved)) {
    return std::unexpected(shell::command_error(404, "File not found"));
  }
  return resolved;
}

shell::CommandResult<void> reveal_file_at(shell::AppHandle& app, std::string_view root,
                                          std::string_view path) {
  auto resolved = resolve_existing_file_at(root, path);
  if (!resolved) return std::unexpected(std::move(resolved.error()));
  return desktop_result(app.reveal_in_file_manager(*resolved));
}

shell::CommandResult<void> open_file_externally_at(shell::AppHandle& app, std::string_view root,
                                                   std::string_view path, bool confirmed_run) {
  auto resolved = resolve_existing_file_at(root, path);
  if (!resolved) return std::unexpected(std::move(resolved.error()));
  // Asked of the resolved path, the same one the desktop is given. The refusal comes before the
  // desktop is called, so nothing has been opened yet and the caller can repeat the call with
  // `confirmed_run` set.
  if (!confirmed_run && desktop_would_run(*resolved)) {
    return std::unexpected(shell::command_error(403, kOpeningWouldRun));
  }
  return desktop_result(app.open_with_default_handler(*resolved));
}

}  // namespace vorlin::documents
