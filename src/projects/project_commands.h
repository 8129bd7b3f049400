#pragma once

#include "shell/command_routes.h"

namespace vorlin::projects {

// list_projects, create_project, update_project, delete_project.
void add_project_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::projects
