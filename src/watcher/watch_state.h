#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "projects/poisonable_mutex.h"
#include "projects/project.h"
#include "projects/project_watch.h"
#include "shell/app_handle.h"
#include "watcher/debounced_watch.h"
#include "watcher/docs_changed.h"

namespace vorlin::watcher {

// The watch of the one project the page has open.
struct ActiveWatch {
  std::string project_id;
  std::string folder_path;                    // as the project record holds it
  std::vector<std::string> excluded_folders;  // sorted, unique
  std::shared_ptr<RunningWatch> debouncer;    // dropping the last owner stops the watch
};

// How a watch is started; tests put their own in.
using WatchStarter =
    std::function<std::expected<std::unique_ptr<RunningWatch>, std::string>(DebouncedWatchRequest)>;

std::expected<std::unique_ptr<RunningWatch>, std::string> start_watch(
    DebouncedWatchRequest request);

// One lock over the optional active watch. Once an exception has left the lock while held, it
// stays poisoned: nothing counts as watched, watch requests are refused and stops do nothing.
class WatchState final : public projects::ProjectWatch {
 public:
  explicit WatchState(WatchStarter starter = start_watch);
  ~WatchState() override;

  std::optional<std::string> watched_project_id() override;

  // Watches the project's folder, keeping a running watch of the same id, folder text and
  // exclusions. A failure text on failure; nothing is watched then.
  std::optional<std::string> watch_project_dir(shell::AppHandle& app,
                                               const projects::Project& project);

  // For the registry: the same, reporting to the application of the last watch request.
  std::optional<std::string> watch_project_dir(const projects::Project& project) override;

  void stop_watching() override;

  // Who else hears of a new watch and of the changes it reports (the search's texts). Set once,
  // before the first watch.
  struct Observer {
    std::function<void(const projects::Project& project)> started;
    DocsChangedListener changed;
  };
  void set_observer(Observer observer);

  // Waits, without holding the lock, until the active watch covers every folder that existed
  // when it started, so a change made right after a watch request is not missed.
  void wait_until_scanned(std::chrono::milliseconds timeout);

 private:
  std::optional<std::string> watch_locked(shell::AppHandle& app, const projects::Project& project);
  void drop_active();

  WatchStarter starter_;
  projects::PoisonableMutex mutex_;
  shell::AppHandle* app_ = nullptr;
  std::optional<ActiveWatch> active_;
  Observer observer_;
};

}  // namespace vorlin::watcher
