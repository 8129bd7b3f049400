/*
 * Carries out the project commands: reads or changes the registry, then wraps the record or list
 * as the reply. The three changing commands hold the registry lock from before the record call
 * until they return, so two load-modify-save rounds cannot overlap and lose a change. Update and
 * delete also bring the folder watch in line, but only after the record call has succeeded.
 */
#include "projects/project_commands.h"

#include "projects/project_records.h"
#include "projects/registry.h"

namespace vorlin::projects {
namespace {

using shell::CommandResult;

// Poisoning is never reset, so once a holder has left by an exception, every later create, update
// and delete on this state gets this answer. Listing takes no lock and goes on working.
shell::CommandError lock_poisoned() {
  return shell::command_error(500, "Registry lock poisoned");
}

// False when nothing is watched, so changes to other projects leave the current watch alone.
bool is_watched(ProjectWatch& watch, const std::string& id) {
  const std::optional<std::string> watched = watch.watched_project_id();
  return watched && *watched == id;
}

}  // namespace

CommandResult<ProjectList> list_projects(const AppState& state) {
  auto projects = load_projects(state.registry_path);
  if (!projects) return std::unexpected(std::move(projects.error()));
  return ProjectList{std::move(*projects)};
}

CommandResult<ProjectResponse> create_project(AppState& state, const std::optional<Json>& input) {
  // Held to the end of the function. Returning an error below does not poison the lock; only an
  // exception passing through the guard does.
  auto guard = state.registry_lock.lock();
  if (!guard) return std::unexpected(lock_poisoned());
  auto project = create_project_record(state.registry_path, input.value_or(Json(nullptr)));
  if (!project) return std::unexpected(std::move(project.error()));
  return ProjectResponse{std::move(*project)};
}

CommandResult<ProjectResponse> update_project(AppState& state, ProjectWatch& watch,
                                              const std::string& id,
                                              const std::optional<Json>& input) {
  auto guard = state.registry_lock.lock();
  if (!guard) return std::unexpected(lock_poisoned());
  // An absent input is handed on as JSON null, so the record function alone decides what that
  // means.
  auto project = update_project_record(state.registry_path, id, input.value_or(Json(nullptr)));
  if (!project) return std::unexpected(std::move(project.error()));
  // Still under the lock, so watch changes made here happen in the same order as the saves they
  // follow. A failed update has already returned and leaves the watch as it was.
  if (is_watched(watch, id)) {
    // Watching is started again from the updated record, since its folder or excluded folders may
    // differ from those the running watch was given.
    if (project->enabled) {
      (void)watch.watch_project_dir(*project);  // the update stands even when watching fails
    } else {
      watch.stop_watching();
    }
  }
  return ProjectResponse{std::move(*project)};
}

CommandResult<ProjectResponse> delete_project(AppState& state, ProjectWatch& watch,
                                              const std::string& id) {
  auto guard = state.registry_lock.lock();
  if (!guard) return std::unexpected(lock_poisoned());
  auto project = delete_project_record(state.registry_path, id);
  if (!project) return std::unexpected(std::move(project.error()));
  // The deleted record is still returned, so the caller learns what was removed.
  if (is_watched(watch, id)) watch.stop_watching();
  return ProjectResponse{std::move(*project)};
}

void add_project_commands(shell::CommandRoutes& routes) {
  using shell::CommandCall;
  using shell::CommandMode;
  using shell::Reply;

  routes.add("list_projects", CommandMode::sync, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(state, call.managed<AppState>("state"));
    return shell::reply_from(list_projects(*state));
  });
  routes.add("create_project", CommandMode::sync, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(state, call.managed<AppState>("state"));
    VORLIN_TAKE(input, call.args().any("input"));
    return shell::reply_from(create_project(*state, input));
  });
  routes.add("update_project", CommandMode::sync, [](const CommandCall& call) -> Reply {
    // `app` comes first in the argument order; the watch reaches the application itself.
    VORLIN_TAKE(state, call.managed<AppState>("state"));
    VORLIN_TAKE(watch, call.managed<ProjectWatch>("watch"));
    VORLIN_TAKE(id, call.args().text("id"));
    VORLIN_TAKE(input, call.args().any("input"));
    return shell::reply_from(update_project(*state, *watch, id, input));
  });
  routes.add("delete_project", CommandMode::sync, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(state, call.managed<AppState>("state"));
    VORLIN_TAKE(watch, call.managed<ProjectWatch>("watch"));
    VORLIN_TAKE(id, call.args().text("id"));
    return shell::reply_from(delete_project(*state, *watch, id));
  });
}

}  // namespace vorlin::projects
