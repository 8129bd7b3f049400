#include "quick_search/content_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vorlin::quick_search {
namespace {

namespace fs = std::filesystem;

class ContentCacheTest : public testing::Test {
 protected:
  projects::Project project(std::vector<std::string> excluded = {}) const {
    projects::Project record;
    record.id = "p1";
    record.folder_path = dir.path().string();
    record.excluded_markdown_folders = std::move(excluded);
    return record;
  }

  std::vector<std::string> found(const std::string& text, const projects::Project& record) {
    std::vector<std::string> paths;
    cache.with_index(record, [&](SearchIndex& index) {
      for (const auto& hit : index.search(text, {}, 2)) paths.push_back(hit.document->entry.path);
    });
    return paths;
  }
  std::vector<std::string> found(const std::string& text) { return found(text, project()); }

  testing_support::TempDir dir;
  ContentCache cache;
};

using Paths = std::vector<std::string>;

TEST_F(ContentCacheTest, ReadsOnceAndThenOnlyWhatTheWatcherReports) {
  dir.write_file("a.md", "alpha");
  dir.write_file("b.md", "beta");
  dir.write_file("sub/c.md", "gamma");
  dir.write_file("latin.md", "caf\xe9 alpha");  // not UTF-8: left out, as the listing does
  EXPECT_EQ(found("alpha"), Paths{"a.md"});

  // Unreported changes are not read: the texts are held.
  dir.write_file("a.md", "delta");
  EXPECT_EQ(found("delta"), Paths{});

  // A report for another project changes nothing.
  cache.note_changes("p2", {"a.md"});
  EXPECT_EQ(found("delta"), Paths{});

  dir.write_file("d.md", "beta too");
  fs::remove(dir / "b.md");
  cache.note_changes("p1", {"a.md", "b.md", "d.md"});
  EXPECT_EQ(found("delta"), Paths{"a.md"});
  EXPECT_EQ(found("alpha"), Paths{});
  EXPECT_EQ(found("beta"), Paths{"d.md"});

  // A folder named: the listing finds what changed inside it.
  dir.write_file("sub/deeper/e.md", "epsilon");
  dir.write_file("sub/c.md", "gamma ray");
  cache.note_changes("p1", {"sub"});
  EXPECT_EQ(found("epsilon"), Paths{"sub/deeper/e.md"});
  EXPECT_EQ(found("ray"), Paths{"sub/c.md"});
}

TEST_F(ContentCacheTest, ANewWatchOrOtherExclusionsReadAgain) {
  dir.write_file("a.md", "alpha");
  dir.write_file("old/x.md", "alpha");
  EXPECT_EQ(found("alpha"), (Paths{"a.md", "old/x.md"}));
  EXPECT_EQ(found("alpha", project({"old"})), Paths{"a.md"});

  // Changed while nothing watched: a new watch compares the listing.
  dir.write_file("a.md", "changed meanwhile");
  cache.note_watch_started(project({"old"}));
  EXPECT_EQ(found("meanwhile", project({"old"})), Paths{"a.md"});
}

}  // namespace
}  // namespace vorlin::quick_search
