/*
 * Creates the shared state objects and registers them by type in the ManagedState it is given, in
 * two steps because AppState needs the registry path.
 */
#include "shell/run_state.h"

#include <memory>

#include "export/preview_state.h"
#include "projects/app_state.h"
#include "projects/project_watch.h"
#include "updater/update_state.h"
#include "watcher/watch_state.h"

namespace vorlin::shell {

void manage_run_state(ManagedState& state) {
  auto watch = std::make_shared<watcher::WatchState>();
  state.manage(watch);
  // The same object under a second type, so both lookups reach one watch state.
  state.manage_as<projects::ProjectWatch>(watch);
  state.manage(std::make_shared<updater::UpdateState>());
  state.manage(std::make_shared<exports::PreviewState>());
}

void manage_setup_state(ManagedState& state, const std::filesystem::path& registry_path) {
  state.manage(std::make_shared<projects::AppState>(registry_path));
}

}  // namespace vorlin::shell
