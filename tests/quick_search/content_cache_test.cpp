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

  // Each result as its path and snippet.
  std::vector<std::string> found(const std::string& text, const projects::Project& record,
                                 SearchOptions options = {}) {
    std::vector<std::string> paths;
    cache.with_index(record, [&](SearchIndex& index) {
      for (const auto& hit : index.search(text, options, 2)) {
        paths.push_back(hit.document->entry.path + ": " + hit.match_snippet);
      }
    });
    return paths;
  }
  std::vector<std::string> found(const std::string& text, SearchOptions options = {}) {
    return found(text, project(), options);
  }

  testing_support::TempDir dir;
  ContentCache cache;
};

using Paths = std::vector<std::string>;
constexpr SearchOptions kExact{.exact = true, .case_sensitive = false};
constexpr SearchOptions kCased{.exact = false, .case_sensitive = true};

TEST_F(ContentCacheTest, ReadsOnceAndThenOnlyWhatTheWatcherReports) {
  dir.write_file("a.md", "alpha");
  dir.write_file("b.md", "beta");
  dir.write_file("sub/c.md", "gamma");
  dir.write_file("latin.md", "caf\xe9 alpha");  // not UTF-8: left out, as the listing does
  EXPECT_EQ(found("alpha"), Paths{"a.md: alpha"});

  // Unreported changes are not read: the texts are held.
  dir.write_file("a.md", "delta");
  EXPECT_EQ(found("delta"), Paths{});

  // A report for another project changes nothing.
  cache.note_changes("p2", {"a.md"});
  EXPECT_EQ(found("delta"), Paths{});

  dir.write_file("d.md", "beta too");
  fs::remove(dir / "b.md");
  cache.note_changes("p1", {"a.md", "b.md", "d.md"});
  EXPECT_EQ(found("delta"), Paths{"a.md: delta"});
  EXPECT_EQ(found("alpha"), Paths{});
  EXPECT_EQ(found("beta"), Paths{"d.md: beta too"});
  // The texts themselves are read again for what needs them: snippets, exact and cased matches.
  EXPECT_EQ(found("Beta", kExact), Paths{"d.md: beta too"});
  EXPECT_EQ(found("Beta", kCased), Paths{});
  EXPECT_EQ(found("beta too", kCased), Paths{"d.md: beta too"});

  // A folder named: the listing finds what changed inside it.
  dir.write_file("sub/deeper/e.md", "epsilon");
  dir.write_file("sub/c.md", "gamma ray");
  cache.note_changes("p1", {"sub"});
  EXPECT_EQ(found("epsilon"), Paths{"sub/deeper/e.md: epsilon"});
  EXPECT_EQ(found("ray"), Paths{"sub/c.md: gamma ray"});
}

TEST_F(ContentCacheTest, ANewWatchOrOtherExclusionsReadAgain) {
  dir.write_file("a.md", "alpha");
  dir.write_file("old/x.md", "alpha");
  EXPECT_EQ(found("alpha"), (Paths{"a.md: alpha", "old/x.md: alpha"}));
  EXPECT_EQ(found("alpha", project({"old"})), Paths{"a.md: alpha"});

  // Changed while nothing watched: a new watch compares the listing.
  dir.write_file("a.md", "changed meanwhile");
  cache.note_watch_started(project({"old"}));
  EXPECT_EQ(found("meanwhile", project({"old"})), Paths{"a.md: changed meanwhile"});
}

// A listing that differs in a few documents changes those in the index; one that differs in many
// builds it again. Either way the words found are the files' words now.
TEST_F(ContentCacheTest, ANewWatchFindsChangedAddedAndRemovedFilesFewOrMany) {
  for (int i = 0; i < 80; ++i) dir.write_file("d" + std::to_string(i) + ".md", "filler");
  dir.write_file("gone.md", "walrus");
  dir.write_file("kept.md", "walrus");
  EXPECT_EQ(found("walrus").size(), 2u);

  fs::remove(dir / "gone.md");
  dir.write_file("kept.md", "narwhal tusk");
  dir.write_file("new.md", "walrus again");
  cache.note_watch_started(project());
  EXPECT_EQ(found("walrus"), Paths{"new.md: walrus again"});
  EXPECT_EQ(found("narwhal"), Paths{"kept.md: narwhal tusk"});

  for (int i = 0; i < 40; ++i) dir.write_file("d" + std::to_string(i) + ".md", "dugong herd");
  fs::remove(dir / "new.md");
  cache.note_watch_started(project());
  EXPECT_EQ(found("dugong").size(), 40u);
  EXPECT_EQ(found("walrus"), Paths{});
  EXPECT_EQ(found("filler").size(), 40u);
}

TEST_F(ContentCacheTest, ASearchBegunStopsTheOneBeforeIt) {
  const auto first = cache.begin_search();
  EXPECT_FALSE(first.stop_requested());
  const auto second = cache.begin_search();
  EXPECT_TRUE(first.stop_requested());
  EXPECT_FALSE(second.stop_requested());
}

}  // namespace
}  // namespace vorlin::quick_search
