#pragma once

#include <optional>
#include <string>
#include <vector>

#include "code_files/code_refs.h"
#include "documents/file_record.h"
#include "projects/app_state.h"
#include "shell/command_error.h"
#include "shell/command_routes.h"

namespace vorlin::code_files {

// read_code_file's body.
shell::CommandResult<documents::FileRecord> read_code_file(
    const projects::AppState& state, const std::optional<std::string>& project_id,
    const std::string& path);

// resolve_code_refs's body: a missing refs array fails before the project is looked at.
shell::CommandResult<CodeRefMap> resolve_code_refs(
    const projects::AppState& state, const std::optional<std::string>& project_id,
    const std::optional<std::string>& from, const std::optional<std::vector<std::string>>& refs);

// read_code_file, resolve_code_refs.
void add_code_file_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::code_files
