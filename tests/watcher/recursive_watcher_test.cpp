/*
 * Drives the recursive folder watcher against real inotify events in temporary folders. The
 * fixture builds a tree, starts a watcher on it and waits for the first scan; a test then changes
 * the tree and waits for an event with an exact kind and exact paths. Proving that something was
 * not reported takes one more step: a sentinel file is written and awaited first, and only then is
 * the recorded list searched. The overflow and start tests do without the fixture, because they
 * need a blocking sink or a start that fails.
 */
#include "watcher/recursive_watcher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>

#include "watch_test_support.h"

namespace vorlin::watcher {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_watch::names;
using testing_watch::RecordingSink;
using testing_watch::TempDir;
using testing_watch::write_file;
using K = EventKind;

// Skips in two ways: node_modules by its last name at any depth, guide/old only by its whole path
// from the root. So docs/node_modules is skipped because its name matches, while docs/guide/old
// would be watched, since its relative path is not exactly guide/old.
bool skip_node_modules(std::string_view relative, std::string_view name) {
  return name == "node_modules" || relative == "guide/old";
}

class RecursiveWatcherTest : public testing::Test {
 protected:
  void start(WatcherOptions options = {}) {
    // The default filter is filled in only when the caller set none, so a test that passes options
    // just to replace add_watch still skips node_modules.
    if (!options.skip_directory) options.skip_directory = skip_node_modules;
    auto started = RecursiveWatcher::start(dir.path(), sink, std::move(options));
    ASSERT_TRUE(started) << started.error();
    watcher = std::move(*started);
    // Without this wait, a file written right after the start could be taken for part of the tree
    // that was already there, and its creation would not be reported.
    ASSERT_TRUE(watcher->wait_until_scanned(testing_watch::kDeadline));
  }

  // Makes a change the watcher must see and waits for it, so whatever was done before it has
  // been reported by then.
  void sync_with_sentinel() {
    // Meant for one call per test: on a second call the file already exists, so writing it again
    // is not a creation.
    write_file(dir / "sentinel.md");
    ASSERT_TRUE(sink.wait_for_event(names(K::create, {dir / "sentinel.md"})));
  }

  // The added slash limits the match to things inside the folder. For guide/old, the path
  // guide/old/x.md counts, but neither guide/older/x.md nor an event about guide/old itself does;
  // the tests rely on this, because the parent is watched and may report the folder's own creation
  // or rename.
  bool reported_under(const fs::path& folder) {
    for (const auto& event : sink.events()) {
      for (const auto& path : event.paths) {
        if (path.native().starts_with(folder.native() + "/")) return true;
      }
    }
    return false;
  }

  // Members are destroyed in reverse order, so the watcher goes first, while the sink it reports
  // to and the folder it watches still exist. Keep the watcher last.
  TempDir dir;
  RecordingSink sink;
  std::unique_ptr<RecursiveWatcher> watcher;
};

TEST_F(RecursiveWatcherTest, ReportsChangesInFoldersThatExistedAtTheStart) {
  fs::create_directories(dir / "guide/intro");
  write_file(dir / "guide/intro/old.md");
  start();

  write_file(dir / "guide/intro/new.md");
  // A new file is expected as two events, one for its creation and one for the write.
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "guide/intro/new.md"})));
  EXPECT_TRUE(sink.wait_for_event(names(K::modify, {dir / "guide/intro/new.md"})));
  write_file(dir / "guide/intro/old.md", "changed");
  EXPECT_TRUE(sink.wait_for_event(names(K::modify, {dir / "guide/intro/old.md"})));
  fs::remove(dir / "guide/intro/old.md");
  EXPECT_TRUE(sink.wait_for_event(names(K::remove, {dir / "guide/intro/old.md"})));
  // What was there before the start is not reported as new.
  sync_with_sentinel();
  // The sentinel has arrived by now, so a late create event for old.md would already be in the
  // list; without the sync this loop could pass merely by being early.
  for (const auto& event : sink.events()) {
    EXPECT_FALSE(event.kind == K::create && event.paths.front() == dir / "guide/intro/old.md");
  }
}

TEST_F(RecursiveWatcherTest, AFileMadeRightAfterItsNewFolderIsReported) {
  start();
  // Made faster than the watcher can add the new folders' watches: the listing of each new
  // folder must find what the watch missed.
  fs::create_directories(dir / "guide/new/deeper");
  write_file(dir / "guide/new/deeper/x.md");
  write_file(dir / "guide/new/y.md");
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "guide/new/deeper/x.md"})));
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "guide/new/y.md"})));
  // The folder itself must be reported as well, even if it was made before its parent had a watch.
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "guide/new/deeper"})));

  // And the new folders are watched from then on.
  write_file(dir / "guide/new/deeper/later.md");
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "guide/new/deeper/later.md"})));
}

// inotify tells of a move in two halves, one for the old name and one for the new. Inside the tree
// the watcher must join them into a single modify event with the old path first, not a remove and
// a create.
TEST_F(RecursiveWatcherTest, ARenameCarriesBothNames) {
  write_file(dir / "a.md");
  start();
  fs::rename(dir / "a.md", dir / "b.md");
  EXPECT_TRUE(sink.wait_for_event(names(K::modify, {dir / "a.md", dir / "b.md"})));
}

// An inotify watch belongs to the directory, not to its path, so it survives a rename. The file is
// written in sub, which gets no move event of its own: if only the entry for guide were renamed,
// x.md would be reported as guide/sub/x.md.
TEST_F(RecursiveWatcherTest, ARenamedFolderIsWatchedUnderItsNewName) {
  fs::create_directories(dir / "guide/sub");
  start();
  fs::rename(dir / "guide", dir / "manual");
  ASSERT_TRUE(sink.wait_for_event(names(K::modify, {dir / "guide", dir / "manual"})));
  write_file(dir / "manual/sub/x.md");
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "manual/sub/x.md"})));
  // Renamed into a skipped name: no longer watched.
  fs::rename(dir / "manual", dir / "node_modules");
  // The rename is still reported, because it happens in the watched root; only what lies below the
  // skipped name must stay quiet. This event names node_modules without a trailing slash, so
  // reported_under does not count it.
  ASSERT_TRUE(sink.wait_for_event(names(K::modify, {dir / "manual", dir / "node_modules"})));
  write_file(dir / "node_modules/sub/y.md");
  sync_with_sentinel();
  EXPECT_FALSE(reported_under(dir / "node_modules"));
}

// Only one half of such a move happens inside the watched tree, so there is no second name to pair
// it with: leaving looks like a remove and arriving like a create.
TEST_F(RecursiveWatcherTest, MovesOutOfAndIntoTheTreeAreRemovesAndCreates) {
  // Both temporary folders have to be on the same file system, since fs::rename fails across
  // devices.
  TempDir outside;
  fs::create_directories(outside / "incoming/deep");
  write_file(outside / "incoming/deep/in.md");
  write_file(dir / "leaving.md");
  fs::create_directories(dir / "gone");
  start();

  fs::rename(dir / "leaving.md", outside / "leaving.md");
  EXPECT_TRUE(sink.wait_for_event(names(K::remove, {dir / "leaving.md"})));
  fs::rename(dir / "gone", outside / "gone");
  EXPECT_TRUE(sink.wait_for_event(names(K::remove, {dir / "gone"})));

  fs::rename(outside / "incoming", dir / "incoming");
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "incoming"})));
  // Moving a folder in raises one event for its top only. The file deep inside was written before
  // the move, so nothing but a listing of the arrived folder can find it.
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "incoming/deep/in.md"})));
  write_file(dir / "incoming/deep/later.md");
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "incoming/deep/later.md"})));

  // The folder that left is no longer watched.
  write_file(outside / "gone/after.md");
  sync_with_sentinel();
  EXPECT_FALSE(reported_under(outside.path()));
}

TEST_F(RecursiveWatcherTest, SkippedAndExcludedFoldersAreNotWatched) {
  fs::create_directories(dir / "node_modules/pkg");
  fs::create_directories(dir / "guide/old");
  start();
  write_file(dir / "node_modules/pkg/x.md");
  write_file(dir / "guide/old/x.md");
  // Made after the start, so the filter has to hold for folders discovered later too, not just in
  // the first scan. Here the name matches two levels down.
  fs::create_directories(dir / "docs/node_modules/deep");
  write_file(dir / "docs/node_modules/deep/y.md");
  sync_with_sentinel();
  EXPECT_FALSE(reported_under(dir / "node_modules"));
  EXPECT_FALSE(reported_under(dir / "guide/old"));
  EXPECT_FALSE(reported_under(dir / "docs/node_modules"));
}

TEST_F(RecursiveWatcherTest, ARemovedRootIsReportedAndAFolderMadeAgainThereIsWatched) {
  fs::create_directories(dir / "guide");
  write_file(dir / "guide/a.md");
  start();
  fs::remove_all(dir.path());
  EXPECT_TRUE(sink.wait_for_event(names(K::remove, {dir.path()})));
  // Fatal on purpose: front() below must not be called on an empty list.
  ASSERT_TRUE(sink.wait_for_error());
  EXPECT_NE(sink.errors().front().message.find("removed or moved"), std::string::npos);
  EXPECT_FALSE(sink.errors().front().changes_missed);
  EXPECT_TRUE(watcher->root_lost());

  // Brings back the root and guide in one call. The file below may be written before the watcher
  // notices the root again, so a listing has to find it.
  fs::create_directories(dir / "guide");
  write_file(dir / "guide/again.md");
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "guide/again.md"})));
  write_file(dir / "guide/later.md");
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "guide/later.md"})));
  EXPECT_FALSE(watcher->root_lost());
  const auto errors = sink.errors();
  // Exactly two messages, the loss and the return: the watcher must not repeat the loss while the
  // root stays away.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors.back().message.find("is back"), std::string::npos);
  // The loss itself hid nothing, since the root was reported as removed. The return differs: what
  // happened before the new watches were in place may have gone unseen.
  EXPECT_TRUE(errors.back().changes_missed);
  watcher.reset();  // stops and joins; would hang if the thread were stuck
}

TEST_F(RecursiveWatcherTest, ARootMovedAwayAndBackIsWatchedAgain) {
  TempDir outside;
  fs::create_directories(dir / "guide");
  write_file(dir / "guide/a.md");
  start();
  // The directory lives on under another path, and its inotify watches with it, yet for the
  // watched path this counts as a loss: a remove of the root and an error.
  fs::rename(dir.path(), outside / "moved");
  EXPECT_TRUE(sink.wait_for_error());
  EXPECT_TRUE(sink.wait_for_event(names(K::remove, {dir.path()})));
  // Written while away: reported when the folder is back, as everything in it is.
  write_file(outside / "moved/guide/a.md", "edited while away");
  fs::rename(outside / "moved", dir.path());
  EXPECT_TRUE(sink.wait_for_event(names(K::create, {dir / "guide/a.md"})));
  // And the next write is reported as it happens.
  write_file(dir / "guide/a.md", "edited after");
  EXPECT_TRUE(sink.wait_for_event(names(K::modify, {dir / "guide/a.md"})));
}

// Holds the watcher's thread in its first report until released, so changes pile up unread.
class StallingSink final : public ChangeSink {
 public:
  void on_changes(std::vector<WatchEvent> events) override {
    std::unique_lock lock(mutex_);
    stalled_ = true;
    changed_.notify_all();
    // The wait gives up the mutex, so wait_until_stalled and release can take it meanwhile.
    // released_ is not set back, so later reports pass straight through.
    changed_.wait(lock, [&] { return released_; });
    inner.on_changes(std::move(events));
  }
  // Errors are not held back; the overflow can be reported only once the watcher's thread has left
  // on_changes.
  void on_error(WatchError error) override { inner.on_error(std::move(error)); }
  bool wait_until_stalled() {
    std::unique_lock lock(mutex_);
    // Bounded by the deadline, so a watcher that never reports fails the test instead of hanging
    // it. stalled_ stays set, so calling this after the stall began returns at once.
    return changed_.wait_for(lock, testing_watch::kDeadline, [&] { return stalled_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  RecordingSink inner;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stalled_ = false;
  bool released_ = false;
};

TEST(RecursiveWatcherOverflow, AFullEventQueueIsReportedAndTheTreeReadAgain) {
  TempDir dir;
  StallingSink sink;
  auto watcher = RecursiveWatcher::start(dir.path(), sink);
  ASSERT_TRUE(watcher) << watcher.error();
  ASSERT_TRUE((*watcher)->wait_until_scanned(testing_watch::kDeadline));
  // This one change parks the watcher's thread inside the sink; from here on nothing reads the
  // inotify queue.
  write_file(dir / "first.md");
  ASSERT_TRUE(sink.wait_until_stalled());
  // More changes than the kernel queues; two files in turn, since the kernel folds a repeat of
  // the last event into it.
  long queued = 16384;
  // If the file cannot be opened, the extraction leaves the variable alone and the 16384 stands.
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
  const int a = ::open((dir / "a.md").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const int b = ::open((dir / "b.md").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // Alternating a, b, a, b keeps neighbouring events different, so each takes its own place in the
  // queue. With a limit of 16384 this makes 16434 writes, enough to overflow; the same number to
  // one file would fold into very few events.
  for (long i = 0; i < queued + 50; ++i) ASSERT_EQ(::write(i % 2 == 0 ? a : b, "x", 1), 1);
  // A folder made during the flood: its own creation is lost with the rest.
  fs::create_directories(dir / "flood/deep");
  write_file(dir / "flood/deep/made.md");
  for (long i = 0; i < queued + 50; ++i) ASSERT_EQ(::write(i % 2 == 0 ? a : b, "x", 1), 1);
  ::close(a);
  ::close(b);
  sink.release();
  ASSERT_TRUE(sink.inner.wait_for_error());
  EXPECT_NE(sink.inner.errors().front().message.find("overflowed"), std::string::npos);
  EXPECT_TRUE(sink.inner.errors().front().changes_missed);
  // The rescan reports what the flood hid, and the new folder is watched from then on.
  EXPECT_TRUE(sink.inner.wait_for_event(names(K::create, {dir / "flood/deep/made.md"})));
  write_file(dir / "flood/deep/after.md");
  EXPECT_TRUE(sink.inner.wait_for_event(names(K::create, {dir / "flood/deep/after.md"})));
}

// The failure comes back as a value from start, not later through the sink, and its text must give
// both the folder and the system's reason.
TEST(RecursiveWatcherStart, AMissingFolderFailsAtOnce) {
  RecordingSink sink;
  const auto started = RecursiveWatcher::start("/no/such/vorlin/folder", sink);
  ASSERT_FALSE(started);
  EXPECT_NE(started.error().find("/no/such/vorlin/folder"), std::string::npos);
  EXPECT_NE(started.error().find("No such file or directory"), std::string::npos);
}

TEST(RecursiveWatcherStart, AFileIsNotAFolderToWatch) {
  TempDir dir;
  write_file(dir / "file.md");
  RecordingSink sink;
  EXPECT_FALSE(RecursiveWatcher::start(dir / "file.md", sink));
}

TEST(RecursiveWatcherStart, RunningOutOfFilesIsAnErrorNotACrash) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // Use up every descriptor the lowered limit allows.
  rlimit lowered = saved;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be restored without
  // privileges.
  lowered.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  std::vector<int> taken;
  // Duplicates standard input until dup fails. If only descriptors 0 to 2 were open, this takes 3
  // to 63, which is 61 of them, and leaves none for the watcher.
  for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) taken.push_back(fd);
  RecordingSink sink;
  const auto started = RecursiveWatcher::start(fs::temp_directory_path(), sink);
  // Descriptors and limit are restored before the result is checked, because a fatal assertion
  // leaves the test at once and would pass the shortage on to later tests.
  for (const int fd : taken) ::close(fd);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  ASSERT_FALSE(started);
  EXPECT_NE(started.error().find("too many open files"), std::string::npos) << started.error();
}

// Lets the root and one more folder be watched, then acts as if the system limit were reached.
int add_watch_until_limit(int fd, const char* path, std::uint32_t mask) {
  // The option takes a plain function, which cannot carry state, so the count is static and
  // outlives a test. It is atomic because the watcher's thread counts while the test's thread
  // resets.
  static std::atomic<int> calls{0};
  // A null path is the test's own signal to start counting afresh; send it before starting a
  // watcher.
  if (path == nullptr) {
    calls = 0;
    return 0;
  }
  // Calls one and two go through to inotify; from the third on the answer is ENOSPC, the error the
  // kernel gives when the user's watch limit is reached.
  if (++calls > 2) {
    errno = ENOSPC;
    return -1;
  }
  return ::inotify_add_watch(fd, path, mask);
}

TEST_F(RecursiveWatcherTest, TheWatchLimitIsReportedOnceNotSilently) {
  // The root and five folders would need six watches and only two are granted, so the first scan
  // already meets the limit.
  for (int i = 0; i < 5; ++i) fs::create_directories(dir / ("folder" + std::to_string(i)));
  add_watch_until_limit(-1, nullptr, 0);
  start(WatcherOptions{{}, &add_watch_until_limit});
  ASSERT_TRUE(sink.wait_for_error());
  // One more folder needs a watch after the limit was reported; the single error expected below
  // shows that the message is not repeated. The sentinel still arrives because the root got its
  // watch first.
  fs::create_directories(dir / "one-more");
  sync_with_sentinel();
  const auto errors = sink.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().message.find("max_user_watches"), std::string::npos);
}

}  // namespace
}  // namespace vorlin::watcher
