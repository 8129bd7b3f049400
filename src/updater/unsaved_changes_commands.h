#pragma once

#include "shell/command_routes.h"

namespace vorlin::updater {

// set_unsaved_changes, whose whole body is the flag exchange.
void add_unsaved_changes_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::updater
