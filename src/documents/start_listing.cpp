#include "documents/start_listing.h"

#include <sched.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "documents/compact_listing.h"
#include "documents/markdown_listing.h"
#include "projects/registry.h"

namespace vorlin::documents {
namespace {

// Whatever changes what a folder lists: entries added, removed or renamed, a document written
// or touched, the folder itself moved or removed.
constexpr std::uint32_t kListingChanges = IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                          IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                          IN_MOVE_SELF | IN_ONLYDIR;

bool same_listing(const projects::Project& a, const projects::Project& b) {
  return a.id == b.id && a.folder_path == b.folder_path &&
         a.excluded_markdown_folders == b.excluded_markdown_folders;
}

// An event waiting (an overflow among them), or a failure to tell.
bool any_change(int changes) {
  std::array<char, 4096> events{};
  const auto read = ::read(changes, events.data(), events.size());
  return read >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

}  // namespace

StartListing::~StartListing() = default;

void StartListing::prepare(std::filesystem::path registry_path, std::size_t threads) {
  const std::lock_guard lock(mutex_);
  if (preparing_ || done_) return;
  preparing_ = true;
  thread_ = std::jthread(
      [this, registry_path = std::move(registry_path), threads](const std::stop_token& stop) {
        // The threads the walk and the writing start take this policy too.
        const sched_param none{};
        ::sched_setscheduler(0, SCHED_IDLE, &none);
        std::optional<Prepared> prepared;
        try {
          auto project = projects::resolve_project(registry_path, std::nullopt);
          UniqueFd changes(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
          if (project && changes) {
            std::atomic<bool> watched{true};
            const FolderVisit watch = [&](const std::string& path) {
              if (::inotify_add_watch(changes.get(), path.c_str(), kListingChanges) < 0) {
                watched.store(false);
              }
            };
            auto entries = collect_markdown_files_visiting(
                project->folder_path, project->excluded_markdown_folders, watch, stop, threads);
            if (watched.load() && !stop.stop_requested()) {
              prepared =
                  Prepared{std::move(*project), to_compact_json_text(entries), std::move(changes)};
            }
          }
        } catch (...) {
          prepared.reset();  // the page's request walks instead
        }
        {
          const std::lock_guard done(mutex_);
          done_ = true;
          if (!taken_) prepared_ = std::move(prepared);
        }
        ended_.notify_all();
      });
}

void StartListing::wait_until_prepared() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return !preparing_ || done_; });
}

std::optional<std::string> StartListing::take(const projects::Project& project) {
  std::optional<Prepared> prepared;
  {
    const std::lock_guard lock(mutex_);
    if (!preparing_ || taken_) return std::nullopt;
    taken_ = true;
    // Not waited for: a walk on idle cores may not get one for a long time.
    if (!done_) {
      thread_.request_stop();
      return std::nullopt;
    }
    prepared = std::move(prepared_);
    prepared_.reset();
  }
  if (!prepared || !same_listing(prepared->project, project) ||
      any_change(prepared->changes.get())) {
    return std::nullopt;
  }
  return std::move(prepared->text);
}

}  // namespace vorlin::documents
