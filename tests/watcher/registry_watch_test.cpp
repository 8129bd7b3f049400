/*
 * Checks that changing or deleting a project in the registry carries through to the running watch.
 * The fixture registers two projects in a temporary registry file and watches one of them; each
 * test then updates or deletes a project, with the watch state passed along, and looks at how many
 * watches were started and which project is still watched.
 */
#include <gtest/gtest.h>

#include "projects/project_commands.h"
#include "projects/registry.h"
#include "watch_test_support.h"
#include "watcher/watch_state.h"

namespace vorlin::watcher {
namespace {

namespace fs = std::filesystem;
using testing_watch::CountingStarter;
using testing_watch::TempDir;

// The registry's update and delete, run against the real watch state.
class WatchFollowsRegistry : public testing::Test {
 protected:
  void SetUp() override {
    docs = dir.make_dir("docs");
    dir.make_dir("docs/old");
    dir.make_dir("other");
    watched = create(docs);
    unwatched = create(dir / "other");
    // The project is read back from the registry file, so the watch starts from the stored form
    // that later updates are compared with.
    auto project = projects::resolve_project(registry.registry_path, watched);
    ASSERT_TRUE(project);
    ASSERT_EQ(watch.watch_project_dir(app, *project), std::nullopt);
  }

  // Returns an empty id on failure, since a fatal assertion needs a void function; the failure is
  // still recorded.
  std::string create(const fs::path& folder) {
    auto made = projects::create_project(
        registry, Json{{"name", folder.filename().string()}, {"folderPath", folder.string()}});
    EXPECT_TRUE(made) << made.error().message;
    return made ? made->project.id : "";
  }

  void update(const std::string& id, Json input) {
    auto updated = projects::update_project(registry, watch, id, std::move(input));
    ASSERT_TRUE(updated) << updated.error().message;
  }

  // dir comes first because the registry path is built from it.
  TempDir dir;
  fs::path docs;
  projects::AppState registry{dir / "projects.json"};
  testing_watch::WaitingAppHandle app;
  CountingStarter starter;
  WatchState watch{starter};
  std::string watched;
  std::string unwatched;
};

TEST_F(WatchFollowsRegistry, ANewExclusionReplacesTheWatchAndARenameKeepsIt) {
  // The name has no part in what is watched, so the count stays at the one start from SetUp; the
  // exclusion does, and brings it to two.
  update(watched, {{"name", "renamed"}});
  EXPECT_EQ(*starter.starts, 1);
  update(watched, {{"excludedMarkdownFolders", {"old"}}});
  EXPECT_EQ(*starter.starts, 2);
  EXPECT_EQ(watch.watched_project_id(), watched);
}

TEST_F(WatchFollowsRegistry, ChangesToAnotherProjectLeaveTheWatchAlone) {
  update(unwatched, {{"enabled", false}});
  ASSERT_TRUE(projects::delete_project(registry, watch, unwatched));
  EXPECT_EQ(*starter.starts, 1);
  EXPECT_EQ(watch.watched_project_id(), watched);
}

TEST_F(WatchFollowsRegistry, DisablingOrDeletingTheWatchedProjectStopsTheWatch) {
  update(watched, {{"enabled", false}});
  EXPECT_EQ(watch.watched_project_id(), std::nullopt);

  update(watched, {{"enabled", true}});
  EXPECT_EQ(watch.watched_project_id(), std::nullopt);  // enabling does not start a watch
  auto project = projects::resolve_project(registry.registry_path, watched);
  ASSERT_TRUE(project);
  // Watched again by hand, so that the delete below has a running watch to stop.
  ASSERT_EQ(watch.watch_project_dir(app, *project), std::nullopt);
  ASSERT_TRUE(projects::delete_project(registry, watch, watched));
  EXPECT_EQ(watch.watched_project_id(), std::nullopt);
}

}  // namespace
}  // namespace vorlin::watcher
