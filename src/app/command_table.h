#pragma once

#include "shell/command_routes.h"

namespace vorlin::app {

// Every command, from all areas, in one table.
shell::CommandRoutes all_command_routes();

}  // namespace vorlin::app
