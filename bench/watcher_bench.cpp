// The project watcher: how long watching a large tree takes to start, how long the caller of
// watch_project_dir is held, and how long a write takes to reach "docs-changed".
//   vorlin_bench_watcher_bench [FOLDER] [--writes N]
// Without a folder, a tree of about 22,000 files in 2,300 folders (and a node_modules) is made
// in a temporary folder and removed afterwards.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "shell/app_handle.h"
#include "watcher/debounced_watch.h"
#include "watcher/docs_filter.h"
#include "watcher/watch_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// The temporary stream is closed at the end of the statement, so the text has left the stream's
// buffer when the function returns. The latency measurement relies on this, as it takes its start
// time right after the call.
void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Makes 20 x 10 x 10 = 2,000 page folders with ten files each, three .md and seven .ts. With the
// areas, the topics and the root that is 2,221 folders. The node_modules branch adds 1,000
// packages with one file each.
void make_tree(const fs::path& root) {
  const std::string body(600, 'x');
  for (int a = 0; a < 20; ++a) {
    for (int b = 0; b < 10; ++b) {
      for (int c = 0; c < 10; ++c) {
        const fs::path dir = root / ("area-" + std::to_string(a)) / ("topic-" + std::to_string(b)) /
                             ("page-" + std::to_string(c));
        fs::create_directories(dir);
        for (int f = 0; f < 10; ++f) {
          write_file(dir / (std::to_string(f) + (f < 3 ? ".md" : ".ts")), body);
        }
      }
    }
  }
  for (int p = 0; p < 1000; ++p) {
    const fs::path dir = root / "node_modules" / ("pkg-" + std::to_string(p)) / "lib";
    fs::create_directories(dir);
    write_file(dir / "index.js", body);
  }
}

// The folders a watch covers: every directory outside the skipped names, links not followed.
std::size_t watched_folders(const fs::path& root) {
  // Starts at one for the root, which the iterator itself doesn't yield.
  std::size_t count = 1;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    // The link test is needed as well, because is_directory() follows links and would count a
    // linked folder.
    if (it->is_symlink() || !it->is_directory()) continue;
    if (vorlin::watcher::is_skipped_name(it->path().filename().string())) {
      // Without this the iterator would go down into the skipped folder and count what lies below
      // it.
      it.disable_recursion_pending();
      continue;
    }
    ++count;
  }
  return count;
}

// Discards what it is told, since the start measurement needs a sink but no events.
class NullSink final : public vorlin::watcher::ChangeSink {
 public:
  void on_changes(std::vector<vorlin::watcher::WatchEvent>) override {}
  void on_error(vorlin::watcher::WatchError) override {}
};

// Notes when each "docs-changed" arrives.
class TimingApp final : public vorlin::shell::AppHandle {
 public:
  // The time is taken before the lock, so waiting for the mutex doesn't add to the latency. All
  // paths of one payload share that time. The payload must have "paths", as at() throws without
  // it.
  void emit_to(std::string_view, std::string_view, vorlin::Json payload) override {
    const auto now = Clock::now();
    std::lock_guard lock(mutex_);
    for (const auto& path : payload.at("paths"))
      arrivals_.emplace_back(path.get<std::string>(), now);
    arrived_.notify_all();
  }
  void emit_all(std::string_view, vorlin::Json) override {}
  // Runs the task at once on the calling thread, as this program has no main loop to post to.
  void post_to_main(std::function<void()> task) override { task(); }
  std::expected<void, std::string> open_with_default_handler(const fs::path&) override {
    return {};
  }
  std::expected<void, std::string> reveal_in_file_manager(const fs::path&) override { return {}; }

  // Waits up to ten seconds for a path. The condition is checked under the mutex before the first
  // wait, so an arrival that came before this call counts too. The first match is taken, which is
  // why each write needs its own file name; when is set only on success.
  bool wait_for(const std::string& path, Clock::time_point& when) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(10), [&] {
      for (const auto& [name, time] : arrivals_) {
        if (name == path) {
          when = time;
          return true;
        }
      }
      return false;
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::pair<std::string, Clock::time_point>> arrivals_;
};

// Sorts a copy and rounds to the nearest rank. For 20 values p = 0.95 gives 0.95 * 19 + 0.5 =
// 18.55, so index 18, the second largest. The list must not be empty, because size() - 1 would
// wrap around.
double percentile(std::vector<double> values, double p) {
  std::ranges::sort(values);
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

}  // namespace

int main(int argc, char** argv) {
  fs::path folder;
  int writes = 20;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--writes") == 0 && i + 1 < argc) {
      // At least one write keeps the latencies from being empty for percentile and max_element;
      // atoi turns text that isn't a number into 0.
      writes = std::max(1, std::atoi(argv[++i]));
    } else {
      folder = fs::absolute(argv[i]).lexically_normal();
    }
  }
  // Stays empty when the caller names a folder, and so decides at the end whether the whole tree
  // is deleted.
  fs::path made;
  if (folder.empty()) {
    made = fs::temp_directory_path() / ("vorlin-watch-bench-" + std::to_string(::getpid()));
    make_tree(made);
    folder = made;
  }
  // Made before the count and before any watch starts, so the probe folders belong to the tree
  // from the beginning and no write has to wait for a new folder to be picked up.
  const fs::path probe_dir = folder / "vorlin-watch-bench-probe" / "nested";
  fs::create_directories(probe_dir);

  const std::size_t folders = watched_folders(folder);
  std::printf("tree: %s, %zu folders to watch\n", folder.c_str(), folders);

  // Starting: the whole tree's watches, and the part the caller waits for.
  std::vector<double> full;
  std::vector<double> caller;
  for (int run = 0; run < 5; ++run) {
    // Declared before the watcher so that it is destroyed after it, and the watcher never outlives
    // its sink.
    NullSink sink;
    vorlin::watcher::WatcherOptions options;
    options.skip_directory = [](std::string_view, std::string_view name) {
      return vorlin::watcher::is_skipped_name(name);
    };
    const auto start = Clock::now();
    auto watcher = vorlin::watcher::RecursiveWatcher::start(folder, sink, options);
    // The start returns while the scan may still be going on. This moment ends the caller's share,
    // and wait_until_scanned below gives the time for the whole tree.
    const auto returned = Clock::now();
    if (!watcher || !(*watcher)->wait_until_scanned(std::chrono::seconds(60))) {
      std::fprintf(stderr, "watch failed: %s\n", watcher ? "timeout" : watcher.error().c_str());
      return 1;
    }
    full.push_back(Millis(Clock::now() - start).count());
    caller.push_back(Millis(returned - start).count());
  }
  std::printf(
      "start watching: median %.1f ms for the whole tree (%.1f us per folder); "
      "the caller is held %.3f ms\n",
      percentile(full, 0.5), percentile(full, 0.5) * 1000.0 / static_cast<double>(folders),
      percentile(caller, 0.5));

  // Latency: a write in a nested folder to its "docs-changed", through the watch state.
  TimingApp app;
  // Borrowed: the watch state gets the ownership. The pointer is kept to reach the scan wait and
  // the tick rate, and is set once the factory has started a watch.
  vorlin::watcher::DebouncedWatch* running = nullptr;
  vorlin::watcher::WatchState state(
      [&](vorlin::watcher::DebouncedWatchRequest request)
          -> std::expected<std::unique_ptr<vorlin::watcher::RunningWatch>, std::string> {
        auto watch = vorlin::watcher::DebouncedWatch::start(std::move(request));
        if (!watch) return std::unexpected(watch.error());
        // Has to be read before the move below, which leaves the unique_ptr empty.
        running = watch->get();
        return std::unique_ptr<vorlin::watcher::RunningWatch>(std::move(*watch));
      });
  vorlin::projects::Project project;
  project.id = "bench";
  project.folder_path = folder.string();
  const auto call = Clock::now();
  if (const auto failure = state.watch_project_dir(app, project)) {
    std::fprintf(stderr, "watch failed: %s\n", failure->c_str());
    return 1;
  }
  const double held = Millis(Clock::now() - call).count();
  // Waiting for the scan keeps the start's work out of the write latencies.
  running->watcher().wait_until_scanned(std::chrono::seconds(60));
  const double tick = static_cast<double>(running->tick_rate().count());

  // Writes at random points of the debouncer's tick, so the spread shows the whole range.
  std::mt19937 random(7);
  // The tick is in milliseconds and the pause in microseconds: a tick of 75 gives pauses from 0 to
  // 75,000.
  std::uniform_int_distribution<int> pause_us(0, static_cast<int>(tick * 1000.0));
  std::vector<double> latencies;
  for (int i = 0; i < writes; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
    const std::string name = "note-" + std::to_string(i) + ".md";
    write_file(probe_dir / name, "# note\n");
    const auto written = Clock::now();
    Clock::time_point arrived;
    if (!app.wait_for("vorlin-watch-bench-probe/nested/" + name, arrived)) {
      std::fprintf(stderr, "no docs-changed for %s\n", name.c_str());
      return 1;
    }
    latencies.push_back(Millis(arrived - written).count());
  }
  // The 300 ms window plus one tick. With a tick of 75 ms the target is 375 ms, and the verdict is
  // "met" up to 377 ms.
  const double target = 300.0 + tick;
  const double slack = 2.0;  // the scheduler's wake-up delay
  const double worst = *std::ranges::max_element(latencies);
  std::printf("watch_project_dir holds its caller %.3f ms\n", held);
  std::printf(
      "write to docs-changed (%d writes): median %.1f ms, p95 %.1f ms, max %.1f ms; "
      "target <= %.0f ms (window + one tick, %.0f ms wake-up slack): %s\n",
      writes, percentile(latencies, 0.5), percentile(latencies, 0.95), worst, target, slack,
      worst <= target + slack ? "met" : "MISSED");

  // Stopped before the clean-up, so that deleting the probe files isn't watched as well.
  state.stop_watching();
  std::error_code ignored;
  fs::remove_all(folder / "vorlin-watch-bench-probe", ignored);
  // A folder named by the caller loses only the probe folder; the whole tree goes only if it was
  // made here.
  if (!made.empty()) fs::remove_all(made, ignored);
  return 0;
}
