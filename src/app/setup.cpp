/*
 * Finds the application's folders and registers the state that depends on them. A missing data
 * folder ends the set-up with the lookup's error before anything is registered, while a missing
 * cache folder is tolerated.
 */
#include "app/setup.h"

#include <memory>

#include "app/run_state.h"
#include "projects/registry.h"
#include "start_screen/screen_store.h"

namespace vorlin::app {

std::expected<void, std::string> setup_app(shell::ManagedState& state,
                                           const config::AppConfig& config,
                                           const shell::EnvLookup& env) {
  auto data_dir = shell::app_data_dir(config.identifier, env);
  if (!data_dir) return std::unexpected(std::move(data_dir.error()));
  manage_setup_state(state, projects::projects_config_path(*data_dir));
  // Without a cache folder no screen is kept: each start draws its own.
  if (auto cache_dir = shell::app_cache_dir(config.identifier, env)) {
    // Registered only in this case, so users of the store must allow for its absence.
    state.manage(std::make_shared<start_screen::ScreenStore>(*cache_dir / "start-screen.json"));
  }
  return {};
}

}  // namespace vorlin::app
