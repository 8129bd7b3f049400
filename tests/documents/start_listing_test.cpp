/*
 * Tests a listing that is prepared ahead from the project registry and handed over at most once.
 * The tests prepare it, wait for it to be ready and then take it for a project. It must equal a
 * fresh walk, or be withheld when the project asked for differs or a listed folder has changed
 * since. Waiting before any change is essential, as the change might otherwise already be part of
 * the prepared listing.
 */
#include "documents/start_listing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "documents/compact_listing.h"
#include "documents/document_tree.h"
#include "documents/markdown_listing.h"
#include "support/registry_file.h"

namespace vorlin::documents {
namespace {

// A registry whose first enabled project is the document tree, with guide/old excluded.
class StartListingTest : public ::testing::Test {
 protected:
  // The disabled project comes first, so choosing by position alone would pick a folder that does
  // not exist. The project built below repeats the id, folder and exclusions of the second entry,
  // since a difference in any of them makes the listing unusable.
  StartListingTest() {
    testing_support::write_registry(
        registry_path,
        OrderedJson::array(
            {{{"id", "off"}, {"name", "Off"}, {"folderPath", "/nonexistent"}, {"enabled", false}},
             {{"id", "docs"},
              {"name", "Docs"},
              {"folderPath", tree.root()},
              {"enabled", true},
              {"excludedMarkdownFolders", {"guide/old"}}}}));
    docs.id = "docs";
    docs.folder_path = tree.root();
    docs.excluded_markdown_folders = {"guide/old"};
  }

  // Walks the tree at the moment of the call, so after a change it gives the new state and not the
  // one that was prepared.
  std::string fresh_answer() const {
    return to_compact_json_text(collect_markdown_files(tree.root(), false, {"guide/old"}));
  }

  std::filesystem::path file(const std::string& relative) const {
    return std::filesystem::path(tree.root()) / relative;
  }

  testing::DocumentTree tree;
  testing_support::TempDir temp;
  // Members are initialised in order of declaration, so this must stay below temp, whose path it
  // uses.
  std::filesystem::path registry_path = temp.path() / "projects.json";
  projects::Project docs;
};

TEST_F(StartListingTest, HandsTheFirstEnabledProjectsListingOverOnce) {
  StartListing start;
  EXPECT_EQ(start.take(docs), std::nullopt);  // nothing prepared
  StartListing prepared;
  prepared.prepare(registry_path, 4);
  prepared.wait_until_prepared();
  EXPECT_EQ(prepared.take(docs), fresh_answer());
  // Handing the listing over uses it up; a second request gets nothing even though nothing has
  // changed.
  EXPECT_EQ(prepared.take(docs), std::nullopt);
}

TEST_F(StartListingTest, AnswersNothingForAnotherProjectFolderOrExclusions) {
  const std::vector<std::function<void(projects::Project&)>> changes = {
      [](projects::Project& p) { p.id = "other"; },
      [&](projects::Project& p) { p.folder_path = tree.root() + "/guide"; },
      [](projects::Project& p) { p.excluded_markdown_folders.clear(); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    StartListing start;
    start.prepare(registry_path, 2);
    start.wait_until_prepared();
    // Works on a copy, because the unchanged project is needed for the second request below.
    auto asked = docs;
    changes[i](asked);
    EXPECT_EQ(start.take(asked), std::nullopt) << i;
    // A request that does not match also discards the listing, so the right project gets nothing
    // afterwards.
    EXPECT_EQ(start.take(docs), std::nullopt) << i;  // let go meanwhile
  }
}

// Whatever a walk would list differently after the listing was written makes it unusable; a
// change where the walk does not look keeps it.
TEST_F(StartListingTest, IsNotHandedOverOnceAListedFolderChanged) {
  struct Case {
    const char* name;
    std::function<void()> change;
    bool kept;
  };
  // All cases share one tree and their changes add up, so the order matters: a.md is rewritten
  // before it is renamed to b.md. Every case prepares a new listing, which already contains the
  // earlier changes.
  const std::vector<Case> cases = {
      {"document created", [&] { tree.write("new.md", "new\n"); }, false},
      {"document created in a subfolder", [&] { tree.write("guide/new.md", "new\n"); }, false},
      {"folder with a document created", [&] { tree.write("fresh/doc.md", "doc\n"); }, false},
      {"document written", [&] { tree.write("a.md", "# A, longer\n"); }, false},
      {"document's time changed",
       [&] { ::utimensat(AT_FDCWD, file("guide/a.md").c_str(), nullptr, 0); }, false},
      {"document removed", [&] { std::filesystem::remove(file("guide/intro.md")); }, false},
      {"document renamed", [&] { std::filesystem::rename(file("a.md"), file("b.md")); }, false},
      {"folder removed", [&] { std::filesystem::remove_all(file("old")); }, false},
      {"excluded folder changed", [&] { tree.write("guide/old/new.md", "new\n"); }, true},
      {"skipped folder changed", [&] { tree.write("node_modules/pkg/new.md", "new\n"); }, true},
  };
  for (const auto& c : cases) {
    StartListing start;
    start.prepare(registry_path, 2);
    start.wait_until_prepared();
    c.change();
    const auto taken = start.take(docs);
    if (c.kept) {
      // The fresh walk runs after the change, so equality also shows that the change does not
      // affect what a walk lists.
      EXPECT_EQ(taken, fresh_answer()) << c.name;
    } else {
      EXPECT_EQ(taken, std::nullopt) << c.name;
    }
  }
}

}  // namespace
}  // namespace vorlin::documents
