#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/app_handle.h"
#include "util/json.h"

namespace vorlin::exports {

// Where the export went: the written file, or nothing when the user cancelled.
struct ExportSaveResult {
  std::optional<std::string> path;
};

// {"path": text or null}
OrderedJson to_json(const ExportSaveResult& result);

// The dialog's location as a file path: a path as it is, a file URL decoded, anything else
// refused with "URL is not a valid path".
std::expected<std::filesystem::path, std::string> location_path(std::string_view location);

// Asks where to save the page (the suggested name unchanged) and writes it there with the atomic
// writer.
std::expected<ExportSaveResult, std::string> save_export(shell::AppHandle& app,
                                                         std::string file_name,
                                                         std::string_view html);

}  // namespace vorlin::exports
