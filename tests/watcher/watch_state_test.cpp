/*
 * Tests the watch state together with the debounced watch and the filter behind it, from a change
 * on disk to the event the page receives. The fixture's starter counts starts and exposes the
 * latest watch, so tests can tell a kept watch from a replaced one and wait for its scan. Absence
 * is again shown by a sentinel file that must arrive first. Two parts run without real watching:
 * one hands errors to the change handler, the other uses a fake watch and a starter that throws.
 */
#include "watcher/watch_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "watcher/docs_changed.h"

#include "watch_test_support.h"

namespace vorlin::watcher {
namespace {

namespace fs = std::filesystem;
using testing_watch::CountingStarter;
using testing_watch::TempDir;
using testing_watch::WaitingAppHandle;
using testing_watch::write_file;
using Event = testing_support::FakeAppHandle::Event;

// The id is always p1, so two projects made here differ only in folder and exclusions unless a
// test changes more.
projects::Project project_in(const fs::path& folder, std::vector<std::string> excluded = {}) {
  projects::Project project;
  project.id = "p1";
  project.name = "Docs";
  project.folder_path = folder.string();
  project.excluded_markdown_folders = std::move(excluded);
  return project;
}

std::vector<std::string> paths_of(const Event& event) {
  return event.payload.at("paths").get<std::vector<std::string>>();
}

// Compares whole relative paths, so a file deep in a folder does not count as naming the folder.
bool names_path(const Event& event, const std::string& path) {
  const auto paths = paths_of(event);
  return std::ranges::find(paths, path) != paths.end();
}

class WatchStateTest : public testing::Test {
 protected:
  void watch(std::vector<std::string> excluded = {}) {
    ASSERT_EQ(state.watch_project_dir(app, project_in(dir.path(), std::move(excluded))),
              std::nullopt);
    // When the request changed nothing, latest is still the running watch and this returns as soon
    // as its scan is done.
    ASSERT_TRUE((*starter.latest)->watcher().wait_until_scanned(testing_watch::kDeadline));
  }

  bool wait_for_path(const std::string& path) {
    return app.wait_for([&](const Event& event) { return names_path(event, path); });
  }

  // Waits for a change made after everything before it, so all earlier batches are in.
  void sync_with_sentinel(const std::string& name) {
    // Give each call a name not used before in the test, or an earlier event could satisfy the
    // wait.
    write_file(dir / name);
    ASSERT_TRUE(wait_for_path(name));
  }

  std::vector<std::string> all_paths() {
    std::vector<std::string> out;
    for (const auto& event : app.events_snapshot()) {
      for (auto& path : paths_of(event)) out.push_back(std::move(path));
    }
    return out;
  }

  // The state is declared last and so destroyed first, which ends the watch while the application
  // it reports to and the folder still exist.
  TempDir dir;
  WaitingAppHandle app;
  CountingStarter starter;
  WatchState state{starter};
};

// The observer hears of each new watch, and of each change before the page does.
TEST_F(WatchStateTest, TellsTheObserverOfNewWatchesAndOfChangesFirst) {
  std::atomic<int> started{0};
  // Starts at a value no run should produce, so the zero expected below proves that the callback
  // ran and saw no event yet.
  std::atomic<std::size_t> events_when_told{99};
  std::vector<std::string> told;
  std::mutex told_lock;
  state.set_observer({[&](const projects::Project& project) {
                        EXPECT_EQ(project.id, "p1");
                        ++started;
                      },
                      [&](const DocsChangedPayload& payload) {
                        const std::lock_guard lock(told_lock);
                        events_when_told = app.events_snapshot().size();
                        told = payload.paths;
                      }});
  watch();
  // The same request again: the running watch is kept, so the observer hears of one start, not
  // two.
  watch();
  EXPECT_EQ(started, 1);
  write_file(dir / "a.md", "new");
  ASSERT_TRUE(wait_for_path("a.md"));
  // The observer is called from another thread, so the test takes the same lock to read what it
  // stored.
  const std::lock_guard lock(told_lock);
  EXPECT_EQ(told, std::vector<std::string>{"a.md"});
  EXPECT_EQ(events_when_told, 0u);
}

TEST_F(WatchStateTest, AnAtomicSaveGivesOneEventNamingTheDocument) {
  write_file(dir / "a.md", "old");
  watch();
  write_file(dir / ".a.md.123.456.tmp", "new text");
  // The save touches a temporary file and then renames it over the document. The rename carries
  // both names, but only a.md may reach the page, since the temporary name is not a document.
  fs::rename(dir / ".a.md.123.456.tmp", dir / "a.md");
  ASSERT_TRUE(wait_for_path("a.md"));
  sync_with_sentinel("z.md");

  const auto events = app.events_snapshot();
  // One event for the whole save and one for the sentinel. Had the save been split, the extra
  // event would have come before z.md and made this three.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].window, "main");
  EXPECT_EQ(events[0].name, "docs-changed");
  EXPECT_EQ(events[0].payload, (Json{{"projectId", "p1"}, {"paths", {"a.md"}}}));
}

TEST_F(WatchStateTest, ARenameNamesBothDocuments) {
  write_file(dir / "a.md");
  watch();
  fs::rename(dir / "a.md", dir / "b.md");
  ASSERT_TRUE(wait_for_path("b.md"));
  const auto events = app.events_snapshot();
  // Both names have to come in one batch, so the page can treat the rename as a single change.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(paths_of(events[0]), (std::vector<std::string>{"a.md", "b.md"}));
}

TEST_F(WatchStateTest, ANewNestedFolderAndItsFileAreReported) {
  fs::create_directories(dir / "guide");
  watch();
  fs::create_directories(dir / "guide/new");
  write_file(dir / "guide/new/x.md");
  ASSERT_TRUE(wait_for_path("guide/new/x.md"));
  // The folder counts as a change of its own, whether it comes in the same batch as the file or
  // another.
  EXPECT_TRUE(wait_for_path("guide/new"));
}

TEST_F(WatchStateTest, SkippedAndExcludedFoldersStayQuiet) {
  fs::create_directories(dir / "node_modules/pkg");
  fs::create_directories(dir / "guide/old");
  // Shares its first letters with the excluded guide/old, so an exclusion matched as bare text
  // instead of by whole folder names would silence it too.
  fs::create_directories(dir / "guide/older");
  watch({"guide/old"});
  write_file(dir / "node_modules/pkg/x.md");
  write_file(dir / "guide/old/x.md");
  // Made while the watch runs, so skipping is tested on a new folder as well. The text file next
  // to it is in a watched folder but is no document, and must stay quiet too.
  fs::create_directories(dir / "build/out");
  write_file(dir / "build/out/y.md");
  write_file(dir / "notes.txt");
  write_file(dir / "guide/older/x.md");
  ASSERT_TRUE(wait_for_path("guide/older/x.md"));
  sync_with_sentinel("z.md");
  for (const auto& path : all_paths()) {
    EXPECT_TRUE(path == "guide/older/x.md" || path == "z.md") << path;
  }
}

TEST_F(WatchStateTest, AnUnchangedRequestKeepsTheRunningWatch) {
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  watch({"b", "a"});
  watch({"a", "b", "a"});  // the same exclusions, sorted and unique
  EXPECT_EQ(*starter.starts, 1);
  EXPECT_EQ(state.watched_project_id(), "p1");

  // From here each request differs in one respect, and each must start a new watch: fewer
  // exclusions make 2, the added slash 3, the other id 4. Folders are compared as text, so the
  // same folder written differently counts as a change.
  watch({"a"});
  EXPECT_EQ(*starter.starts, 2);
  auto moved = project_in(dir.path(), {"a"});
  moved.folder_path += "/";  // another folder text for the same folder
  EXPECT_EQ(state.watch_project_dir(app, moved), std::nullopt);
  EXPECT_EQ(*starter.starts, 3);
  auto other = project_in(dir.path(), {"a"});
  other.id = "p2";
  EXPECT_EQ(state.watch_project_dir(app, other), std::nullopt);
  EXPECT_EQ(*starter.starts, 4);
  EXPECT_EQ(state.watched_project_id(), "p2");
}

TEST_F(WatchStateTest, TheRegistrysRequestReportsToTheSameApplication) {
  fs::create_directories(dir / "a");
  watch();
  // Through this interface a request has no application argument; the state uses the one from the
  // earlier call, so something must have been watched before.
  projects::ProjectWatch& registry_view = state;
  ASSERT_EQ(registry_view.watch_project_dir(project_in(dir.path(), {"a"})), std::nullopt);
  EXPECT_EQ(*starter.starts, 2);
  ASSERT_TRUE((*starter.latest)->watcher().wait_until_scanned(testing_watch::kDeadline));
  write_file(dir / "a/hidden.md");
  sync_with_sentinel("shown.md");
  // Proves two things: the replacement reports to the same application, and it applies the new
  // exclusion.
  EXPECT_EQ(all_paths(), std::vector<std::string>{"shown.md"});
}

// The old watch is stopped before the new one is tried, so a failure leaves nothing watched
// instead of falling back to the old folder.
TEST_F(WatchStateTest, AFolderThatCannotBeWatchedLeavesNothingWatched) {
  watch();
  const auto failure = state.watch_project_dir(app, project_in(dir / "missing"));
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("No such file or directory"), std::string::npos);
  EXPECT_EQ(state.watched_project_id(), std::nullopt);
}

TEST_F(WatchStateTest, TheSameRequestForAWatchThatLostItsFolderStartsAfresh) {
  fs::create_directories(dir / "folder");
  const auto project = project_in(dir / "folder");
  ASSERT_EQ(state.watch_project_dir(app, project), std::nullopt);
  // A plain pointer to an object the state owns. It is good only until the next request replaces
  // the watch, so it is not used after that.
  DebouncedWatch* first = *starter.latest;
  ASSERT_TRUE(first->watcher().wait_until_scanned(testing_watch::kDeadline));
  fs::remove_all(dir / "folder");
  const auto deadline = std::chrono::steady_clock::now() + testing_watch::kDeadline;
  // The watcher's thread notices the loss some time after the removal, so the test polls, with a
  // deadline.
  while (!first->watcher().root_lost() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(first->watcher().root_lost());
  // The folder is still gone: a fresh watch cannot start, and nothing stays watched.
  EXPECT_TRUE(state.watch_project_dir(app, project).has_value());
  EXPECT_EQ(state.watched_project_id(), std::nullopt);
  // Back again: the next request watches it.
  fs::create_directories(dir / "folder");
  EXPECT_EQ(state.watch_project_dir(app, project), std::nullopt);
  // The failed attempt counts as well: the first watch, the one without a folder, and this one.
  EXPECT_EQ(*starter.starts, 3);
  EXPECT_EQ(state.watched_project_id(), "p1");
}

// Changes that may have gone unseen make the page read every top-level document and folder
// again, which covers whatever it has open.
TEST_F(WatchStateTest, AnErrorThatMissedChangesNamesTheTopLevelEntries) {
  fs::create_directories(dir / "guide/deep");
  fs::create_directories(dir / "node_modules");
  write_file(dir / "README.md");
  write_file(dir / "notes.txt");
  // Built by hand, so the handler runs on this thread and no watcher is needed.
  HandlerContext context{&app, "p1", DocsFilter{watch_roots(dir.path()), {}}};
  // An error that missed nothing needs no reread, so the page is not told.
  on_docs_changed(context, DebouncedBatch(std::vector<WatchError>{{"limit", false}}));
  EXPECT_TRUE(app.events_snapshot().empty());
  on_docs_changed(context, DebouncedBatch(std::vector<WatchError>{{"overflow", true}}));
  const auto events = app.events_snapshot();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front().name, "docs-changed");
  // Of the four things at the top, node_modules is skipped and notes.txt is no document.
  // guide/deep is left out because only the top level is listed; rereading guide covers it.
  EXPECT_EQ(paths_of(events.front()), (std::vector<std::string>{"README.md", "guide"}));
}

TEST_F(WatchStateTest, StoppingEndsTheWatch) {
  state.stop_watching();  // nothing watched: nothing to do
  watch();
  state.stop_watching();
  EXPECT_EQ(state.watched_project_id(), std::nullopt);
  // Written between two watches: the next one finds it already there and does not report it, so
  // after.md could show up below only if the stopped watch were still alive.
  write_file(dir / "after.md");
  // Nothing may arrive; a fresh watch proves the old one is gone rather than slow.
  watch();
  sync_with_sentinel("z.md");
  EXPECT_EQ(all_paths(), std::vector<std::string>{"z.md"});
}

// Stands in for a running watch; says when it is dropped.
struct FakeWatch final : RunningWatch {
  // The counter is shared, so it can still be read after the watch that raised it is gone.
  explicit FakeWatch(std::shared_ptr<std::atomic<int>> drops) : drops_(std::move(drops)) {}
  ~FakeWatch() override { ++*drops_; }
  std::shared_ptr<std::atomic<int>> drops_;
};

TEST(WatchStatePoisoned, AFailureInsideTheLockPoisonsItForGood) {
  auto drops = std::make_shared<std::atomic<int>>(0);
  auto throw_next = std::make_shared<bool>(false);
  // The starter is handed over to the state, so the flag is shared by pointer; the test can then
  // switch the failure on and off from outside.
  WatchState state([drops, throw_next](DebouncedWatchRequest)
                       -> std::expected<std::unique_ptr<RunningWatch>, std::string> {
    if (*throw_next) throw std::runtime_error("out of threads");
    return std::make_unique<FakeWatch>(drops);
  });
  WaitingAppHandle app;
  TempDir dir;
  ASSERT_EQ(state.watch_project_dir(app, project_in(dir.path())), std::nullopt);
  *throw_next = true;
  // The exclusion makes this a different request. An identical one would keep the running watch
  // and never reach the starter.
  EXPECT_THROW(state.watch_project_dir(app, project_in(dir.path(), {"x"})), std::runtime_error);
  EXPECT_EQ(*drops, 1);  // the old watch was stopped first

  *throw_next = false;
  // The starter would work again by now, yet the request is refused: poisoning does not wear off.
  // Through the registry's interface the answer is the same.
  EXPECT_EQ(state.watch_project_dir(app, project_in(dir.path())), "Watcher lock poisoned");
  projects::ProjectWatch& registry_view = state;
  EXPECT_EQ(registry_view.watch_project_dir(project_in(dir.path())), "Watcher lock poisoned");
  // Reading the id and stopping do not throw on a poisoned lock; the id is simply empty, since the
  // old watch was dropped before the failure.
  EXPECT_EQ(state.watched_project_id(), std::nullopt);
  state.stop_watching();
}

}  // namespace
}  // namespace vorlin::watcher
