/*
 * Compares recursive listings of a document tree with expected paths and with each other. A table
 * fixes which documents are listed, and a single-threaded walk then serves as the reference for
 * walks on several threads, with a scan callback or with a folder callback. Table rows are sorted
 * before comparison, but the threaded tests compare whole vectors, so there the order counts as
 * well. Callbacks may run on several threads at once, which is why the tests keep their counters
 * and sets atomic or locked.
 */
#include "documents/markdown_listing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stop_token>

#include "documents/document_tree.h"

namespace vorlin::documents {

// gtest finds this by argument-dependent lookup, so it has to stand in the namespace of the entry
// type and not in the unnamed one below. Failed comparisons then print paths.
void PrintTo(const MarkdownFileEntry& entry, std::ostream* out) {
  *out << entry.path;
}

namespace {

// Makes table comparisons independent of the order in which the file system returns names.
// Duplicates are kept, so a document listed twice still fails.
std::vector<std::string> sorted_paths(const std::vector<MarkdownFileEntry>& entries) {
  std::vector<std::string> paths;
  for (const auto& entry : entries) paths.push_back(entry.path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

struct ListingCase {
  const char* name;
  bool include_content;
  std::vector<std::string> excluded;
  std::vector<std::string> expected;  // sorted
};

class CollectMarkdownFiles : public ::testing::TestWithParam<ListingCase> {
 protected:
  testing::DocumentTree tree;
};

TEST_P(CollectMarkdownFiles, ListsTheDocuments) {
  const auto& c = GetParam();
  const auto entries = collect_markdown_files(tree.root(), c.include_content, c.excluded);
  EXPECT_EQ(sorted_paths(entries), c.expected);
  for (const auto& entry : entries) {
    // Content must be present exactly when it was asked for; an empty document would still carry
    // an empty string.
    EXPECT_EQ(entry.content.has_value(), c.include_content) << entry.path;
    // Derives folder and name from the path: "guide/old/x.md" gives "guide/old" and "x.md", while
    // "a.md" has no slash and gives "." and "a.md".
    const auto slash = entry.path.rfind('/');
    EXPECT_EQ(entry.dir, slash == std::string::npos ? "." : entry.path.substr(0, slash));
    EXPECT_EQ(entry.name, slash == std::string::npos ? entry.path : entry.path.substr(slash + 1));
  }
  // Every text is UTF-8, so the answer can be written as JSON.
  EXPECT_NO_THROW((void)to_json(std::vector<MarkdownFileEntry>(entries)).dump());
}

// Must stay in byte order, because it is compared with sorted paths: a blank sorts before a dot,
// and upper case before lower case. Links such as link-in.md and the pipe fifo.md are absent
// although they end in .md. The folder dir.md appears only through the document inside it.
const std::vector<std::string> kAll = {
    " a.md",           ".md",        "Node_Modules/x.md", "a.md",           "bad\uFFFD.md",
    "dir.md/inner.md", "guide/a.md", "guide/intro.md",    "guide/old/x.md", "guide/older/y.md",
    "latin1.md",       "old/z.md"};

// Removing an element keeps the rest in order, so the result can be used directly as an expected
// list. A path that does not occur leaves the list unchanged.
std::vector<std::string> without(std::vector<std::string> paths, const std::string& gone) {
  paths.erase(std::remove(paths.begin(), paths.end(), gone), paths.end());
  return paths;
}

// Excluding "guide/old" must leave "guide/older/y.md" listed, so exclusions have to match whole
// folder names and not a text prefix.
INSTANTIATE_TEST_SUITE_P(
    Table, CollectMarkdownFiles,
    ::testing::Values(ListingCase{"without_content", false, {}, kAll},
                      // Latin-1 text cannot be given as content, so that document is left out.
                      ListingCase{"with_content", true, {}, without(kAll, "latin1.md")},
                      ListingCase{
                          "excluded_folder", false, {"guide/old"}, without(kAll, "guide/old/x.md")},
                      ListingCase{"exclusion_is_case_sensitive", false, {"Guide/Old"}, kAll},
                      ListingCase{"exclusion_of_root_level_folder",
                                  false,
                                  {"old", "dir.md"},
                                  without(without(kAll, "old/z.md"), "dir.md/inner.md")}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CollectMarkdownFilesDetail, EntriesCarryMetadataAndContent) {
  testing::DocumentTree tree;
  const auto entries = collect_markdown_files(tree.root(), true, {});
  // The entry is searched for by path because its position depends on the walk.
  const auto intro = std::find_if(entries.begin(), entries.end(),
                                  [](const auto& e) { return e.path == "guide/intro.md"; });
  ASSERT_NE(intro, entries.end());
  EXPECT_EQ(intro->dir, "guide");
  EXPECT_EQ(intro->content, "# Intro\n");
  // "# Intro\n" is 8 bytes, and a timestamp such as 2023-11-14T22:13:20.000Z has 24 characters.
  EXPECT_EQ(intro->size, 8u);
  EXPECT_EQ(intro->last_modified.size(), 24u);
  EXPECT_EQ(intro->last_modified.back(), 'Z');
}

TEST(CollectMarkdownFilesDetail, FolderDocumentsFollowEachOtherWhereTheFolderWasMet) {
  testing::DocumentTree tree;
  const auto entries = collect_markdown_files(tree.root(), false, {});
  // Maps each top-level folder to the indexes of its entries. Documents directly in the root have
  // no slash and are passed over.
  std::map<std::string, std::vector<std::size_t>> by_top_folder;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto slash = entries[i].path.find('/');
    if (slash != std::string::npos) by_top_folder[entries[i].path.substr(0, slash)].push_back(i);
  }
  for (const auto& [folder, positions] : by_top_folder) {
    // Indexes were added in rising order, so back minus front plus one is the span they cover.
    // Positions 3, 4, 5 span 3 and match their count; 3 and 5 also span 3 but count 2, which shows
    // a foreign entry between them.
    EXPECT_EQ(positions.back() - positions.front() + 1, positions.size()) << folder;
  }
}

TEST(CollectMarkdownFilesDetail, JsonLeavesContentOutUnlessAsked) {
  // With the optional empty, the key must be missing altogether, not written as null.
  MarkdownFileEntry entry{"guide/a.md", "a.md", "guide", 3, "2023-11-14T22:13:20.000Z", {}};
  EXPECT_EQ(to_json(entry).dump(), R"({"path":"guide/a.md","name":"a.md","dir":"guide","size":3,)"
                                   R"("lastModified":"2023-11-14T22:13:20.000Z"})");
  entry.content = "abc";
  EXPECT_EQ(to_json(entry).dump(), R"({"path":"guide/a.md","name":"a.md","dir":"guide","size":3,)"
                                   R"("lastModified":"2023-11-14T22:13:20.000Z","content":"abc"})");
}

// A root that cannot be walked gives an empty list, not an error. The pipe and the regular file
// show that merely existing is not enough.
TEST(CollectMarkdownFilesDetail, MissingOrNonFolderRootListsNothing) {
  testing::DocumentTree tree;
  EXPECT_TRUE(collect_markdown_files(tree.root() + "/nope", true, {}).empty());
  EXPECT_TRUE(collect_markdown_files(tree.root() + "/a.md", false, {}).empty());
  EXPECT_TRUE(collect_markdown_files(tree.root() + "/fifo.md", false, {}).empty());
  EXPECT_TRUE(collect_markdown_files("", false, {}).empty());
}

// The document tree and enough nested folders that several threads share the walk, one of them
// unlistable (a user other than root cannot enter it; root still can, and the walks must agree
// either way).
class ParallelListing : public ::testing::Test {
 protected:
  // Makes 12 times 6 folders with two listable documents each, plus 12 index files, which is 156
  // on top of the basic tree. Each doc.md holds its own folder's path, so content attached to the
  // wrong entry would show. The mode is removed last, since the document inside must be written
  // first.
  ParallelListing() {
    for (int top = 0; top < 12; ++top) {
      for (int sub = 0; sub < 6; ++sub) {
        const std::string folder = "many/t" + std::to_string(top) + "/s" + std::to_string(sub);
        tree.write(folder + "/doc.md", folder);
        tree.write(folder + "/deeper/node_modules/skip.md", "skipped");
        tree.write(folder + "/deeper/leaf.md", "leaf");
      }
      tree.write("many/t" + std::to_string(top) + "/index.md", "index");
    }
    tree.write("locked/inside.md", "locked");
    locked = tree.root() + "/locked";
    ::chmod(locked.c_str(), 0);
  }
  // A destructor's body runs before the members are destroyed, so the folder can be entered again
  // by the time the tree goes.
  ~ParallelListing() override { ::chmod(locked.c_str(), 0755); }

  testing::DocumentTree tree;
  std::string locked;
};

TEST_F(ParallelListing, EqualsTheSingleThreadedWalk) {
  const std::vector<std::vector<std::string>> exclusions = {
      {}, {"guide/old", "many/t3", "many/t5/s2/deeper"}};
  for (const auto& excluded : exclusions) {
    for (const bool content : {false, true}) {
      // One thread gives the reference for this combination of exclusions and content. The vectors
      // are compared unsorted, so the number of threads may not alter the order either.
      const auto single = collect_markdown_files(tree.root(), content, excluded, 1);
      // Guards against a comparison of two nearly empty lists: even the longer set of exclusions
      // removes just 15 documents.
      ASSERT_GT(single.size(), 100u);
      for (const std::size_t threads : {2u, 8u}) {
        EXPECT_EQ(collect_markdown_files(tree.root(), content, excluded, threads), single)
            << threads << " threads, content " << content << ", " << excluded.size()
            << " exclusions";
      }
    }
  }
}

TEST_F(ParallelListing, ScanSeesEachDocumentOnceAndListsLikeTheWalkWithoutContent) {
  // Atomic because the scan below runs on up to 8 threads.
  std::atomic<int> scans{0};
  // The returned string ends up as the entry's content. A null text means that the document could
  // not be given as text.
  const DocumentScan scan = [&](const MarkdownFileEntry& entry, const std::string* text) {
    ++scans;
    return entry.path + (text == nullptr ? " unreadable" : " " + *text);
  };
  const auto single = collect_markdown_files(tree.root(), false, {"guide/old"}, 1);
  std::map<std::string, std::string> texts;
  // Collects the expected texts from a plain walk with content. That walk leaves out unreadable
  // documents, so a path missing from this map must have reached the scan with a null text.
  for (auto& entry : collect_markdown_files(tree.root(), true, {"guide/old"}, 1)) {
    texts[entry.path] = *entry.content;
  }
  auto scanned = scan_markdown_files(tree.root(), {"guide/old"}, scan, 8);
  EXPECT_EQ(scans.load(), static_cast<int>(scanned.size()));
  ASSERT_EQ(scanned.size(), single.size());
  for (std::size_t i = 0; i < scanned.size(); ++i) {
    const auto text = texts.find(scanned[i].path);
    EXPECT_EQ(scanned[i].content,
              scanned[i].path + (text == texts.end() ? " unreadable" : " " + text->second));
    // Dropped after its check, so that the entry can equal one from the walk without content.
    scanned[i].content.reset();
    EXPECT_EQ(scanned[i], single[i]);
  }
}

// Each folder the walk reads is told of first, and only those: skipped, excluded and linked
// folders are not; a walk stopped before it began reads none.
TEST_F(ParallelListing, VisitSeesEachListedFolderAndListsLikeTheWalk) {
  // The callback is called from several threads, and std::set does not allow concurrent inserts.
  std::mutex lock;
  std::set<std::string> visited;
  const FolderVisit visit = [&](const std::string& path) {
    const std::lock_guard hold(lock);
    // insert reports false for a path already present, so a folder announced twice fails here.
    EXPECT_TRUE(visited.insert(path).second) << path;
  };
  const std::vector<std::string> excluded = {"guide/old"};
  const auto listed = collect_markdown_files_visiting(tree.root(), excluded, visit, {}, 8);
  EXPECT_EQ(listed, collect_markdown_files(tree.root(), false, excluded, 1));
  for (const auto& entry : listed) {
    // Entries in the root have "." as their folder, but the callback receives the root path
    // itself, without a "/." at the end.
    const auto folder = entry.dir == "." ? tree.root() : tree.root() + "/" + entry.dir;
    EXPECT_TRUE(visited.contains(folder)) << folder;
  }
  for (const char* unread : {"/guide/old", "/node_modules", "/dist", "/.git", "/guide-link",
                             "/link-out", "/many/t0/s0/deeper/node_modules"}) {
    EXPECT_FALSE(visited.contains(tree.root() + unread)) << unread;
  }
  // Announced even when its contents cannot be listed, so the callback must come before the
  // attempt to read.
  EXPECT_TRUE(visited.contains(tree.root() + "/locked"));

  // Emptied so that the last check speaks for the stopped walk alone.
  visited.clear();
  std::stop_source stop;
  stop.request_stop();
  EXPECT_TRUE(
      collect_markdown_files_visiting(tree.root(), excluded, visit, stop.get_token(), 8).empty());
  EXPECT_TRUE(visited.empty());
}

// Near misses matter here: "Node_Modules" is an ordinary folder, and its document appears in the
// expected listing above.
TEST(SkippedDirectoryNames, AreExactAndCaseSensitive) {
  EXPECT_TRUE(is_skipped_directory_name("node_modules"));
  EXPECT_TRUE(is_skipped_directory_name("Pods"));
  EXPECT_FALSE(is_skipped_directory_name("pods"));
  EXPECT_FALSE(is_skipped_directory_name("Node_Modules"));
  EXPECT_FALSE(is_skipped_directory_name("vendor"));
}

}  // namespace
}  // namespace vorlin::documents
