#pragma once

#include <filesystem>
#include <string_view>

#include "shell/app_handle.h"
#include "shell/command_error.h"

namespace vorlin::documents {

// Any regular file inside the project folder `root` (not only Markdown): the guard's answer,
// then "File not found" (404) for a missing path, a folder or a special file.
shell::CommandResult<std::filesystem::path> resolve_existing_file_at(std::string_view root,
                                                                     std::string_view path);

// Shows the file selected in the file manager; a failure is a 500 with the desktop's text.
shell::CommandResult<void> reveal_file_at(shell::AppHandle& app, std::string_view root,
                                          std::string_view path);

// Opens the file with the desktop's default application for it. A file the desktop would run
// is refused with kOpeningWouldRun (403) unless the user has agreed (`confirmed_run`).
shell::CommandResult<void> open_file_externally_at(shell::AppHandle& app, std::string_view root,
                                                   std::string_view path,
                                                   bool confirmed_run = false);

}  // namespace vorlin::documents
