#pragma once

#include "shell/command_routes.h"

namespace vorlin::watcher {

// watch_project, unwatch_project.
void add_watch_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::watcher
