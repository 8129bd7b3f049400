#pragma once

#include <optional>
#include <string>

#include "projects/app_state.h"
#include "shell/app_handle.h"
#include "shell/command_error.h"
#include "shell/command_routes.h"
#include "watcher/watch_state.h"

namespace vorlin::watcher {

// watch_project: watches the resolved project (the first enabled one without an id).
shell::CommandResult<void> watch_project(shell::AppHandle& app, const projects::AppState& state,
                                         WatchState& watch,
                                         const std::optional<std::string>& project_id);

// unwatch_project: stops any watch; never fails.
void unwatch_project(WatchState& watch);

// watch_project, unwatch_project.
void add_watch_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::watcher
