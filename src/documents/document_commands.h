#pragma once

#include "shell/command_routes.h"

namespace vorlin::documents {

// list_markdown_files, read_markdown_file, save_markdown_file, inspect_dropped_path,
// reveal_markdown_file, open_markdown_file_externally.
void add_document_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::documents
