/*
 * Creates the program's shared objects and registers them in two stages, first those that need no
 * path and then those that go with the registry. The first stage also connects the watcher to the
 * quick search texts, so that the cache hears of started watches and changed files.
 */
#include "app/run_state.h"

#include <memory>

#include "documents/start_listing.h"
#include "export/preview_state.h"
#include "projects/app_state.h"
#include "projects/project_watch.h"
#include "quick_search/content_cache.h"
#include "updater/update_state.h"
#include "watcher/watch_state.h"

namespace vorlin::app {

void manage_run_state(shell::ManagedState& state) {
  auto watch = std::make_shared<watcher::WatchState>();
  auto search_texts = std::make_shared<quick_search::ContentCache>();
  // The callbacks hold their own shared_ptr, so the cache lives at least as long as they do.
  watch->set_observer({[search_texts](const projects::Project& project) {
                         search_texts->note_watch_started(project);
                       },
                       [search_texts](const watcher::DocsChangedPayload& payload) {
                         search_texts->note_changes(payload.project_id, payload.paths);
                       }});
  state.manage(watch);
  state.manage(search_texts);
  // The same object under its interface type, so both lookups reach one watch.
  state.manage_as<projects::ProjectWatch>(watch);
  state.manage(std::make_shared<updater::UpdateState>());
  state.manage(std::make_shared<exports::PreviewState>());
}

void manage_setup_state(shell::ManagedState& state, const std::filesystem::path& registry_path) {
  state.manage(std::make_shared<projects::AppState>(registry_path));
  state.manage(std::make_shared<documents::StartListing>());
}

}  // namespace vorlin::app
