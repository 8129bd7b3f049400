/*
 * Checks a dropped path and describes it for the page. The path must be absolute and free of NUL;
 * a single stat then both shows that it exists and tells a folder from anything else, without
 * opening it.
 */
#include "documents/dropped_path.h"

#include <sys/stat.h>

#include <system_error>

#include "documents/file_io.h"
#include "documents/path_guard.h"

namespace vorlin::documents {
namespace {

// Replaces whatever status the error came with and keeps the rest, so a missing path is answered
// with 400 as well.
shell::CommandError bad_request(shell::CommandError error) {
  error.status = 400;
  return error;
}

}  // namespace

OrderedJson to_json(const DroppedPathInfo& info) {
  OrderedJson value = OrderedJson::object();
  value["path"] = info.path;
  value["name"] = info.name;
  value["isDirectory"] = info.is_directory;
  return value;
}

shell::CommandResult<DroppedPathInfo> inspect_dropped_path_at(std::string_view path) {
  if (!path.starts_with('/')) {
    return std::unexpected(shell::command_error(400, "Dropped path must be absolute"));
  }
  // The system would read the path only up to a NUL and answer for another file.
  if (path.find('\0') != std::string_view::npos) {
    return std::unexpected(bad_request(
        shell::command_error_from_io(std::make_error_code(std::errc::invalid_argument))));
  }
  const auto info = stat_path(std::filesystem::path(path));
  if (!info) return std::unexpected(bad_request(shell::command_error_from_io(info.error())));
  return DroppedPathInfo{name_text(path), final_component_text(path), S_ISDIR(info->st_mode)};
}

}  // namespace vorlin::documents
