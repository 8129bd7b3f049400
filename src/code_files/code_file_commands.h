#pragma once

#include "shell/command_routes.h"

namespace vorlin::code_files {

// read_code_file, resolve_code_refs.
void add_code_file_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::code_files
