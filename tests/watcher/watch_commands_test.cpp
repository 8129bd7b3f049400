/*
 * Exercises the commands that start and stop watching a project, through their registered
 * handlers. The fixture writes a registry file, puts the registry and a watch state into the
 * managed state and calls handlers directly; the reply and the watch state are then compared. Most
 * cases turn on order: a project is resolved before the old watch is touched, the old watch ends
 * before the new one starts, and the reply waits for the scan.
 */
#include "watcher/watch_commands.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <thread>

#include "support/registry_file.h"
#include "watch_test_support.h"

namespace vorlin::watcher {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

class WatchCommandsTest : public testing::Test {
 protected:
  WatchCommandsTest() {
    add_watch_commands(routes);
    fs::create_directories(dir / "docs");
    const std::string docs = (dir / "docs").string();
    // The disabled project stands first on purpose: a request without an id has to pass over it
    // and settle on p1. The third entry resolves, but its folder does not exist, so it fails only
    // when the watch is started.
    testing_support::write_registry(
        dir / "projects.json",
        OrderedJson::array(
            {{{"id", "off"}, {"name", "Off"}, {"folderPath", docs}, {"enabled", false}},
             {{"id", "p1"}, {"name", "Docs"}, {"folderPath", docs}},
             {{"id", "gone"}, {"name", "Gone"}, {"folderPath", (dir / "missing").string()}}}));
    state.manage(std::make_shared<projects::AppState>(dir / "projects.json"));
    state.manage(watch);
  }

  // Runs the handler on the calling thread, past the dispatcher, so a command's mode has no effect
  // here and an exception reaches the test. The name must be a registered one, as the lookup
  // result is used directly.
  shell::Reply call(const std::string& name, Json args = Json::object()) {
    const shell::CommandCall invocation(name, std::move(args), state, app);
    return routes.find(name)->handler(invocation);
  }

  TempDir dir;
  shell::CommandRoutes routes;
  shell::ManagedState state;
  testing_support::FakeAppHandle app;
  // Shared with the managed state, so tests can look at the very object the commands use. A test
  // that manages another WatchState makes later calls use that one instead.
  std::shared_ptr<WatchState> watch = std::make_shared<WatchState>();
};

// Starting waits for a scan of the whole tree, which must not hold up the caller's thread.
TEST_F(WatchCommandsTest, WatchIsAsynchronousAndUnwatchRunsInline) {
  EXPECT_EQ(routes.find("watch_project")->mode, shell::CommandMode::async);
  EXPECT_EQ(routes.find("unwatch_project")->mode, shell::CommandMode::sync);
}

TEST_F(WatchCommandsTest, WatchesTheResolvedProjectAndUnwatchStopsIt) {
  EXPECT_EQ(call("watch_project", {{"projectId", nullptr}}), Json(nullptr));
  EXPECT_EQ(watch->watched_project_id(), "p1");
  EXPECT_EQ(call("unwatch_project"), Json(nullptr));
  EXPECT_EQ(watch->watched_project_id(), std::nullopt);
  EXPECT_EQ(call("unwatch_project"), Json(nullptr));  // nothing watched: still null
}

TEST_F(WatchCommandsTest, AnswersOnlyOnceEveryExistingFolderIsWatched) {
  // Enough folders that the watcher thread is still adding watches when a hasty answer goes out.
  for (int i = 0; i < 3000; ++i) {
    // Spreads 3000 folders over 50 parents. The last one, i = 2999, lands in d49 because 2999 % 50
    // is 49, and that is where the file is written below.
    fs::create_directories(dir / "docs" / ("d" + std::to_string(i % 50)) /
                           ("e" + std::to_string(i)));
  }
  ASSERT_EQ(call("watch_project", {{"projectId", "p1"}}), Json(nullptr));
  testing_watch::write_file(dir / "docs" / "d49" / "e2999" / "x.md");

  const auto deadline = std::chrono::steady_clock::now() + testing_watch::kDeadline;
  bool reported = false;
  while (!reported && std::chrono::steady_clock::now() < deadline) {
    // Looks at everything received so far on each round. The path is relative to the project
    // folder, and the batch must name this file alone.
    for (const auto& event : app.events_snapshot()) {
      reported = reported || (event.name == "docs-changed" &&
                              event.payload.at("paths") == Json::array({"d49/e2999/x.md"}));
    }
    if (!reported) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(reported);
}

// Each watch costs 20 ms, so a scan's length can be set by the number of folders.
int slow_add_watch(int fd, const char* path, std::uint32_t mask) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return ::inotify_add_watch(fd, path, mask);
}

// Quitting while a watch is starting: stopping the watch ends the request's wait for the scan
// at once instead of after the scan (or its ten-second bound).
TEST_F(WatchCommandsTest, StoppingEndsAWatchRequestStillWaitingForItsScan) {
  // With the project folder that is 201 watches at 20 ms, about four seconds of scanning, well
  // above the 500 ms allowed at the end.
  for (int i = 0; i < 200; ++i) fs::create_directories(dir / "docs" / ("d" + std::to_string(i)));
  auto slow = std::make_shared<WatchState>([](DebouncedWatchRequest request) {
    WatcherOptions options;
    options.add_watch = slow_add_watch;
    auto started = DebouncedWatch::start(std::move(request), std::move(options));
    // Both returns spell out the full type, because a lambda without a declared return type needs
    // them to agree; the second also turns the concrete watch into its base.
    if (!started)
      return std::expected<std::unique_ptr<RunningWatch>, std::string>(
          std::unexpected(started.error()));
    return std::expected<std::unique_ptr<RunningWatch>, std::string>(std::move(*started));
  });
  state.manage(slow);
  // On a thread of its own, since the call blocks until the scan ends or the watch is stopped.
  // Being stopped is no error: the reply is still null.
  std::jthread request([&] {
    EXPECT_EQ(call("watch_project", {{"projectId", "p1"}}), Json(nullptr));
  });
  while (!slow->watched_project_id()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The id shows up while the scan is still running; the pause lets the request get into its wait,
  // with only a few of the 201 watches added.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto stopped_at = std::chrono::steady_clock::now();
  slow->stop_watching();
  // Joined before the clock is read, so the time measured is how long the request took to end, not
  // just the stop.
  request.join();
  EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, std::chrono::milliseconds(500));
}

struct FailureCase {
  const char* name;
  Json args;
  int status;           // 0: the dispatcher's own plain-text rejection
  const char* mention;  // a text the message must contain
  bool still_watched;   // the earlier watch survives
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FailureCase& row, std::ostream* out) {
  *out << row.name;
}

class WatchProjectFailure : public WatchCommandsTest,
                            public testing::WithParamInterface<FailureCase> {};

TEST_P(WatchProjectFailure, AnswersTheErrorAndKeepsOrEndsTheWatch) {
  const FailureCase& c = GetParam();
  // Every case begins with p1 watched, or the check for a surviving watch would mean nothing.
  ASSERT_EQ(call("watch_project", {{"projectId", "p1"}}), Json(nullptr));
  const auto reply = call("watch_project", c.args);
  ASSERT_FALSE(reply);
  if (c.status == 0) {
    // A wrongly typed argument is refused as a bare JSON string; the other failures answer an
    // object with status and error.
    ASSERT_TRUE(reply.error().is_string());
    EXPECT_NE(reply.error().get<std::string>().find(c.mention), std::string::npos);
  } else {
    EXPECT_EQ(reply.error().at("status"), c.status);
    EXPECT_NE(reply.error().at("error").get<std::string>().find(c.mention), std::string::npos)
        << reply.error();
  }
  EXPECT_EQ(watch->watched_project_id(),
            c.still_watched ? std::optional<std::string>("p1") : std::nullopt);
}

// The last argument names each test after its row, so row names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, WatchProjectFailure,
    testing::Values(
        // Resolution fails first: answered unchanged, the watch untouched.
        FailureCase{"unknown", {{"projectId", "nope"}}, 404, "Project not found: nope", true},
        FailureCase{"disabled", {{"projectId", "off"}}, 400, "Project is disabled: off", true},
        FailureCase{"wrong_type", {{"projectId", 7}}, 0, "projectId", true},
        // The old watch was stopped before the new one failed.
        FailureCase{
            "folder_removed", {{"projectId", "gone"}}, 500, "No such file or directory", false}),
    [](const testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

TEST_F(WatchCommandsTest, APoisonedLockIsAnsweredOnlyByWatch) {
  auto poisoned = std::make_shared<WatchState>(
      [](DebouncedWatchRequest) -> std::expected<std::unique_ptr<RunningWatch>, std::string> {
        throw std::runtime_error("no more threads");
      });
  state.manage(poisoned);
  // The starter throws while the state's lock is held, which marks the lock as poisoned. The
  // second call therefore no longer throws but answers an error, and unwatching still answers
  // null.
  EXPECT_THROW(call("watch_project"), std::runtime_error);  // the dispatcher answers it as 500
  EXPECT_EQ(call("watch_project").error(),
            (Json{{"error", "Watcher lock poisoned"}, {"status", 500}}));
  EXPECT_EQ(call("unwatch_project"), Json(nullptr));
}

}  // namespace
}  // namespace vorlin::watcher
