#pragma once

#include <optional>
#include <string>

#include "projects/app_state.h"
#include "projects/project.h"
#include "projects/project_watch.h"
#include "shell/command_error.h"
#include "shell/command_routes.h"
#include "util/json.h"

namespace vorlin::projects {

// Every record; the file's other members are not part of the answer. Takes no lock.
shell::CommandResult<ProjectList> list_projects(const AppState& state);

// An absent input counts as null. The watch is not touched.
shell::CommandResult<ProjectResponse> create_project(AppState& state,
                                                     const std::optional<Json>& input);

// After a successful save the watch follows the record: re-watched while enabled (a failure to
// watch is not reported), stopped once disabled.
shell::CommandResult<ProjectResponse> update_project(AppState& state, ProjectWatch& watch,
                                                     const std::string& id,
                                                     const std::optional<Json>& input);

// After a successful save the watch of the removed project stops.
shell::CommandResult<ProjectResponse> delete_project(AppState& state, ProjectWatch& watch,
                                                     const std::string& id);

// list_projects, create_project, update_project, delete_project.
void add_project_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::projects
