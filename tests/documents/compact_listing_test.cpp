/*
 * Checks the compact JSON listing, where folders and times sit in tables and each file points into
 * them by index, and its two special cases: entries it cannot express, and no entries.
 */
#include "documents/compact_listing.h"

#include <gtest/gtest.h>

namespace vorlin::documents {
namespace {

// Makes an entry whose path agrees with its folder and name. The path is built before name and dir
// are moved from, and size is the path's length, so "a" and "x.md" give "a/x.md" and 6.
MarkdownFileEntry entry(std::string dir, std::string name, std::string time) {
  MarkdownFileEntry made;
  made.path = dir == "." ? name : dir + "/" + name;
  made.name = std::move(name);
  made.dir = std::move(dir);
  made.size = made.path.size();
  made.last_modified = std::move(time);
  return made;
}

// A folder's documents split by a subfolder's keep their places; folders and times are held once.
TEST(CompactListing, KeepsTheOrderAndHoldsFoldersAndTimesOnce) {
  const std::vector<MarkdownFileEntry> entries = {
      entry(".", "README.md", "t1"), entry("a", "x.md", "t1"), entry("a/b", "y.md", "t2"),
      entry("a", "z.md", "t1")};
  const Json compact = Json::parse(to_compact_json_text(entries));
  EXPECT_EQ(compact.at("dirs"), Json::parse(R"([".", "a", "a/b"])"));
  EXPECT_EQ(compact.at("times"), Json::parse(R"(["t1", "t2"])"));
  // z.md comes after "a/b" yet points back to index 1, with no second "a" in the table.
  EXPECT_EQ(compact.at("files"), Json::parse(R"([
    {"d": 0, "n": "README.md", "s": 9, "t": 0}, {"d": 1, "n": "x.md", "s": 6, "t": 0},
    {"d": 2, "n": "y.md", "s": 8, "t": 1}, {"d": 1, "n": "z.md", "s": 6, "t": 0}])"));
}

TEST(CompactListing, AListingItCannotRebuildIsWrittenInFull) {
  auto odd = entry("a", "x.md", "t");
  odd.path = "elsewhere/x.md";
  auto with_content = entry(".", "y.md", "t");
  with_content.content = "# Y";
  for (const auto& entries :
       {std::vector{odd}, std::vector{with_content}, std::vector<MarkdownFileEntry>{}}) {
    const std::string text = to_compact_json_text(entries);
    // An empty listing still takes the compact form, with an empty files array.
    if (entries.empty()) {
      EXPECT_EQ(Json::parse(text).at("files"), Json::array());
    } else {
      EXPECT_EQ(text, to_json_text(entries));
    }
  }
}

}  // namespace
}  // namespace vorlin::documents
