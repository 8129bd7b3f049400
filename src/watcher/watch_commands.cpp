/*
 * Handles the page's two requests to start and to stop watching a project folder. Starting looks
 * the project up in the registry, passes it to the shared WatchState and then waits for the first
 * scan before answering; stopping drops whatever watch is active.
 */
#include "watcher/watch_commands.h"

#include "projects/registry.h"

namespace vorlin::watcher {
namespace {

// Bounds the wait on a huge tree; the watch goes on covering it afterwards.
constexpr std::chrono::seconds kInitialScanTimeout{10};

}  // namespace

shell::CommandResult<void> watch_project(shell::AppHandle& app, const projects::AppState& state,
                                         WatchState& watch,
                                         const std::optional<std::string>& project_id) {
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  // The optional carries a failure text, so a value here means failure and an empty one success.
  if (auto failure = watch.watch_project_dir(app, *project)) {
    return std::unexpected(shell::command_error(500, std::move(*failure)));
  }
  // Answer only once the tree is covered: the page may change a file right after.
  watch.wait_until_scanned(kInitialScanTimeout);
  // The wait returns nothing, so a scan that outlasts the timeout still answers success.
  return {};
}

void unwatch_project(WatchState& watch) {
  watch.stop_watching();
}

void add_watch_commands(shell::CommandRoutes& routes) {
  // This handler can block for the whole scan timeout, so it must not run where such a wait would
  // hold up other work.
  routes.add("watch_project", shell::CommandMode::async,
             [](const shell::CommandCall& call) -> shell::Reply {
               VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
               VORLIN_TAKE(watch, call.managed<WatchState>("watch"));
               VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
               return shell::reply_from(watch_project(call.app(), *state, *watch, project_id));
             });
  routes.add("unwatch_project", shell::CommandMode::sync,
             [](const shell::CommandCall& call) -> shell::Reply {
               VORLIN_TAKE(watch, call.managed<WatchState>("watch"));
               unwatch_project(*watch);
               return Json(nullptr);
             });
}

}  // namespace vorlin::watcher
