/*
 * Exercises resolve_project from a registry file on disk to the chosen record or the error. The
 * table covers the choice itself: by id when one is given, otherwise the first enabled record. Two
 * separate tests cover a registry that cannot be accepted and the clean-up applied to a record's
 * fields.
 */
#include <gtest/gtest.h>

#include "projects/registry.h"
#include "support/temp_dir.h"

namespace vorlin::projects {
namespace {

using testing_support::TempDir;

struct ResolveCase {
  const char* name;
  std::optional<std::string> file;  // none: no registry file
  std::optional<std::string> id;
  const char* resolved_name;  // the record picked, or nullptr for a failure
  // Compared only when resolved_name is null, as is status; rows that succeed fill them with ""
  // and 0.
  const char* message;
  std::uint16_t status;
};

class ResolveProject : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveProject, PicksTheRecordOrFails) {
  const ResolveCase& c = GetParam();
  TempDir dir;
  if (c.file) dir.write_file("projects.json", *c.file);
  const auto resolved = resolve_project(dir / "projects.json", c.id);
  if (c.resolved_name != nullptr) {
    ASSERT_TRUE(resolved) << resolved.error().message;
    EXPECT_EQ(resolved->name, c.resolved_name);
  } else {
    ASSERT_FALSE(resolved);
    EXPECT_EQ(resolved.error().message, c.message);
    EXPECT_EQ(resolved.error().status, c.status);
  }
}

// The disabled record comes first, so a lookup without an id has to skip it to reach "second".
constexpr const char* kTwo =
    R"([{"id": "a", "name": " first ", "enabled": false}, {"id": "b", "name": "second"}])";
// The enabled duplicate comes last. A lookup that moved on past the disabled match would return
// "second" instead of failing.
constexpr const char* kSameId =
    R"([{"id": "a", "name": "first", "enabled": false}, {"id": "a", "name": "second"}])";

// An empty id acts like no id, but a blank one is searched for untrimmed: two blanks after
// "Project not found: " give three in the message. An unknown id answers 404, while a disabled
// record or a registry with none enabled answers 400.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveProject,
    testing::Values(
        ResolveCase{"no_file_no_id", std::nullopt, std::nullopt, nullptr,
                    "No enabled projects available", 400},
        ResolveCase{"no_file_with_id", std::nullopt, "a", nullptr, "Project not found: a", 404},
        ResolveCase{"no_id_first_enabled", kTwo, std::nullopt, "second", "", 0},
        ResolveCase{"empty_id_is_no_id", kTwo, "", "second", "", 0},
        ResolveCase{"by_id", kTwo, "b", "second", "", 0},
        ResolveCase{"disabled", kTwo, "a", nullptr, "Project is disabled: a", 400},
        ResolveCase{"blank_id_is_looked_up", kTwo, "  ", nullptr, "Project not found:   ", 404},
        ResolveCase{"letter_case_matters", kTwo, "B", nullptr, "Project not found: B", 404},
        ResolveCase{"first_of_same_id_wins", kSameId, "a", nullptr, "Project is disabled: a", 400},
        ResolveCase{"all_disabled", R"([{"enabled": false}])", std::nullopt, nullptr,
                    "No enabled projects available", 400}),
    [](const auto& p) { return std::string(p.param.name); });

// The bad "enabled" value has to be reported before any lookup; the record has no id "a", so
// searching first would answer 404 instead of 500.
TEST(ResolveProjectFailure, AMalformedRegistryIsAnsweredUnchanged) {
  TempDir dir;
  dir.write_file("projects.json", R"([{"enabled": "yes"}])");
  const auto resolved = resolve_project(dir / "projects.json", "a");
  ASSERT_FALSE(resolved);
  EXPECT_EQ(resolved.error().status, 500);
  EXPECT_TRUE(resolved.error().message.starts_with("Invalid projects config: "));
}

// Surrounding blanks go, but "/w/./x/" keeps its dot segment and final slash, so code comparing
// folder_path must normalise it first. The exclusions do lose their slashes and get sorted.
TEST(ResolveProjectRecord, ComesBackTidiedButNotNormalised) {
  TempDir dir;
  dir.write_file("projects.json",
                 R"([{"id": "a", "name": " n ", "folderPath": " /w/./x/ ",
                      "excludedMarkdownFolders": ["b/", "a"]}])");
  const auto resolved = resolve_project(dir / "projects.json", "a");
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->name, "n");
  EXPECT_EQ(resolved->folder_path, "/w/./x/");
  EXPECT_EQ(resolved->excluded_markdown_folders, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace vorlin::projects
