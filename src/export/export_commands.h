#pragma once

#include "shell/command_routes.h"

namespace vorlin::exports {

// save_export_html and print_export_html.
void add_export_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::exports
