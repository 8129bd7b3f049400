/*
 * Forks two processes that add projects to one registry file at the same moment, then checks that
 * no record was lost. The parent makes all the folders first, holds the children at a pipe,
 * releases them together and waits for both before reading. Each child has its own AppState, so a
 * lock held inside one process cannot order their saves.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "projects/project_commands.h"
#include "projects/registry.h"
#include "support/temp_dir.h"

namespace vorlin::projects {
namespace {

using testing_support::TempDir;

constexpr int kProcesses = 2;
constexpr int kProjectsEach = 25;

// Serves as both folder and project name, unique to each process and index, so the final check can
// rebuild every expected name.
std::string folder_name(int process, int index) {
  return "p" + std::to_string(process) + "/f" + std::to_string(index);
}

// What each running instance does: its own state and lock, the shared registry file.
[[noreturn]] void create_projects(const TempDir& dir, int process, int start_signal) {
  char ignored = 0;
  (void)::read(start_signal, &ignored, 1);  // returns when the parent closes its end
  AppState state(dir / "data" / "projects.json");
  for (int index = 0; index < kProjectsEach; ++index) {
    const std::string folder = (dir / folder_name(process, index)).string();
    if (!create_project(state,
                        Json{{"name", folder_name(process, index)}, {"folderPath", folder}})) {
      ::_exit(1);
    }
  }
  ::_exit(0);
}

TEST(RegistryAcrossProcesses, ProjectsCreatedByTwoInstancesAtOnceAreAllKept) {
  TempDir dir;
  for (int process = 0; process < kProcesses; ++process) {
    for (int index = 0; index < kProjectsEach; ++index) dir.make_dir(folder_name(process, index));
  }
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (int process = 0; process < kProcesses; ++process) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must close its own copy of the write end, or its read would never see the end of
    // the pipe.
    if (child == 0) {
      ::close(start[1]);
      // Does not return: the child leaves by _exit, which skips destructors, so it cannot remove
      // the shared TempDir.
      create_projects(dir, process, start[0]);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);  // both children start now
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  const auto projects = load_projects(dir / "data" / "projects.json");
  ASSERT_TRUE(projects) << projects.error().message;
  std::set<std::string> names;
  std::set<std::string> ids;
  for (const Project& project : *projects) {
    names.insert(project.name);
    ids.insert(project.id);
  }
  // Two times 25 makes 50; a save based on a stale read would leave fewer.
  EXPECT_EQ(projects->size(), std::size_t{kProcesses * kProjectsEach});
  EXPECT_EQ(ids.size(), projects->size());
  for (int process = 0; process < kProcesses; ++process) {
    for (int index = 0; index < kProjectsEach; ++index) {
      EXPECT_TRUE(names.contains(folder_name(process, index))) << folder_name(process, index);
    }
  }
}

}  // namespace
}  // namespace vorlin::projects
