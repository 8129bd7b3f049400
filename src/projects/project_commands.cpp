#include "projects/project_commands.h"

namespace vorlin::projects {

void add_project_commands(shell::CommandRoutes& /*routes*/) {}

}  // namespace vorlin::projects
