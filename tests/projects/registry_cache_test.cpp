#include "projects/registry_cache.h"

#include <gtest/gtest.h>

#include "projects/registry.h"
#include "support/temp_dir.h"

namespace vorlin::projects {
namespace {

Project record(std::string id, std::string folder) {
  Project project;
  project.id = std::move(id);
  project.name = "Docs";
  project.folder_path = std::move(folder);
  return project;
}

// Each request reads the records it last read until the registry changes, whoever changes it.
TEST(RegistryCache, FollowsEverySaveOfTheRegistry) {
  testing_support::TempDir dir;
  const auto registry = dir / "projects.json";
  RegistryCache cache(registry);
  EXPECT_EQ(cache.resolve(std::nullopt).error().message, "No enabled projects available");

  ASSERT_TRUE(save_projects(registry, ProjectRegistry{{record("p1", "/a")}, {}}));
  EXPECT_EQ(cache.resolve("p1")->folder_path, "/a");
  // The same size, made at once: the save is seen all the same.
  ASSERT_TRUE(save_projects(registry, ProjectRegistry{{record("p1", "/b")}, {}}));
  EXPECT_EQ(cache.resolve("p1")->folder_path, "/b");
  // Another process's save: a new file at the path.
  testing_support::write_bytes(dir / "other.json",
                               registry_file_text(ProjectRegistry{{record("p2", "/c")}, {}}));
  std::filesystem::rename(dir / "other.json", registry);
  EXPECT_EQ(cache.resolve("p1").error().status, 404);
  EXPECT_EQ(cache.resolve(std::nullopt)->id, "p2");
}

}  // namespace
}  // namespace vorlin::projects
