#pragma once

#include "shell/command_routes.h"

namespace vorlin::shell {

// set_unsaved_changes, whose whole body is the flag exchange.
void add_shell_commands(CommandRoutes& routes);

}  // namespace vorlin::shell
