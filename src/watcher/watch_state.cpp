/*
 * Keeps at most one project folder watched and replaces that watch when a request differs from it.
 * A request takes the mutex, and watch_locked then either keeps the running watch or stops it and
 * starts another through starter_. Waiting for the scan happens outside the mutex, on a shared
 * pointer to the watch, so a stop can get in meanwhile.
 */
#include "watcher/watch_state.h"

#include <algorithm>
#include <unordered_set>

#include "util/utf8.h"
#include "watcher/docs_changed.h"

namespace vorlin::watcher {
namespace {

constexpr const char* kPoisoned = "Watcher lock poisoned";

// Makes exclusion lists comparable whatever their order: {"b", "a", "b"} becomes {"a", "b"}.
// std::unique drops only equal neighbours, so the sort must come first.
std::vector<std::string> sorted_unique(std::vector<std::string> folders) {
  std::ranges::sort(folders);
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  return folders;
}

}  // namespace

std::expected<std::unique_ptr<RunningWatch>, std::string> start_watch(
    DebouncedWatchRequest request) {
  auto watch = DebouncedWatch::start(std::move(request));
  if (!watch) return std::unexpected(std::move(watch.error()));
  return std::unique_ptr<RunningWatch>(std::move(*watch));
}

WatchState::WatchState(WatchStarter starter) : starter_(std::move(starter)) {}

WatchState::~WatchState() = default;

std::optional<std::string> WatchState::watched_project_id() {
  const auto guard = mutex_.lock();
  if (!guard || !active_) return std::nullopt;
  return active_->project_id;
}

std::optional<std::string> WatchState::watch_project_dir(shell::AppHandle& app,
                                                         const projects::Project& project) {
  const auto guard = mutex_.lock();
  if (!guard) return kPoisoned;
  return watch_locked(app, project);
}

std::optional<std::string> WatchState::watch_project_dir(const projects::Project& project) {
  const auto guard = mutex_.lock();
  if (!guard) return kPoisoned;
  // app_ is set by watch_locked, so this overload works only after the other one has got that far
  // once.
  if (app_ == nullptr) return "Nothing is watched yet to report changes to";
  return watch_locked(*app_, project);
}

std::optional<std::string> WatchState::watch_locked(shell::AppHandle& app,
                                                    const projects::Project& project) {
  // Stored before anything can fail: even a request whose start fails leaves the application for
  // the overload without one.
  app_ = &app;
  auto excluded = sorted_unique(project.excluded_markdown_folders);
  // A watch whose folder went away is not kept: the request starts over.
  if (active_ && active_->project_id == project.id && active_->folder_path == project.folder_path &&
      active_->excluded_folders == excluded && !active_->debouncer->root_lost()) {
    return std::nullopt;
  }
  // The old watch ends before the new one starts, so a failed start leaves nothing watched.
  drop_active();

  const std::filesystem::path folder(project.folder_path);
  auto context = std::make_shared<HandlerContext>(HandlerContext{
      &app, project.id, DocsFilter{watch_roots(folder), {excluded.begin(), excluded.end()}},
      observer_.changed});

  DebouncedWatchRequest request;
  request.folder = folder;
  request.window = std::chrono::milliseconds(300);
  // The name check applies at any depth, while exclusions match the whole relative path: excluding
  // "a/b" does not exclude "c/b".
  request.skip_directory = [context](std::string_view relative, std::string_view name) {
    return is_skipped_name(name) || context->filter.excluded.contains(util::lossy_utf8(relative));
  };
  request.handler = [context](const DebouncedBatch& batch) { on_docs_changed(*context, batch); };

  auto started = starter_(std::move(request));
  if (!started) return std::move(started.error());
  active_ = ActiveWatch{project.id, project.folder_path, std::move(excluded), std::move(*started)};
  // Runs with mutex_ still held and active_ already set.
  if (observer_.started) observer_.started(project);
  return std::nullopt;
}

void WatchState::wait_until_scanned(std::chrono::milliseconds timeout) {
  std::shared_ptr<RunningWatch> running;
  {
    const auto guard = mutex_.lock();
    if (!guard || !active_) return;
    // This second owner keeps the watch alive if active_ is dropped during the wait.
    running = active_->debouncer;
  }
  running->wait_until_scanned(timeout);
}

void WatchState::set_observer(Observer observer) {
  const auto guard = mutex_.lock();
  if (guard) observer_ = std::move(observer);
}

void WatchState::stop_watching() {
  const auto guard = mutex_.lock();
  if (guard) drop_active();
}

void WatchState::drop_active() {
  // A watch request still waiting for the scan holds the watch too: it lets go at once.
  if (active_) active_->debouncer->request_stop();
  active_.reset();
}

}  // namespace vorlin::watcher
