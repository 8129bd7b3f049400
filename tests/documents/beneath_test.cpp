/*
 * Checks opening files below a folder without leaving it, under two policies. open_beneath refuses
 * every symbolic link on the path, while open_project_file follows links as long as they end up
 * inside the project. The table cases run twice, once with openat2 and once with a walk over the
 * path's components, and must give the same result or the same error both ways. The parent lookups
 * are tested separately; they answer an open folder plus the last name, for callers that then act
 * on that name.
 */
#include "documents/beneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vorlin::documents {
namespace {

using testing_support::TempDir;

struct BeneathCase {
  const char* name;
  std::string path;
  int flags;
  int error;  // 0: opened
};

// Each case through openat2 and through the component walk the kernel may lack.
class OpenBeneath : public ::testing::TestWithParam<std::tuple<BeneathCase, bool>> {
 protected:
  // The root under test is proj, and "outside" is its sibling, so a link can leave the root while
  // everything still lies in the temporary tree. There is a link inward and a link outward for
  // both a file and a folder.
  OpenBeneath() {
    tree.write_file("proj/a.md", "a");
    tree.write_file("proj/guide/b.md", "b");
    tree.write_file("outside/secret.md", "secret");
    tree.symlink("guide/b.md", "proj/link-in.md");
    tree.symlink(tree / "outside", "proj/link-out");
    tree.symlink("guide", "proj/guide-link");
    tree.symlink("../outside/secret.md", "proj/guide/up.md");
  }
  TempDir tree;
};

TEST_P(OpenBeneath, OpensOnlyWhatLiesBelowWithoutALink) {
  const auto& [c, by_walk] = GetParam();
  const auto root = open_folder((tree / "proj").string());
  ASSERT_TRUE(root);
  // The walk is called directly here, so these cases do not touch the allow_openat2 switch that
  // the project tests need.
  const auto opened = by_walk ? open_beneath_by_walk(root->get(), c.path, c.flags)
                              : open_beneath(root->get(), c.path, c.flags);
  if (c.error == 0) {
    ASSERT_TRUE(opened) << opened.error().message();
    struct stat info {};
    ASSERT_EQ(::fstat(opened->get(), &info), 0);
    // With O_PATH a descriptor can refer to a link itself. The mode check makes sure that a file
    // or folder was opened.
    EXPECT_TRUE(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
  } else {
    ASSERT_FALSE(opened);
    // The exact error matters, since both ways of opening must report the same one.
    EXPECT_EQ(opened.error().value(), c.error) << opened.error().message();
  }
}

// Any link gives ELOOP, even one that stays inside. ".." gives EXDEV even where it would land
// inside, as guide/../a.md would. Backslashes count as separators, and empty or "." components are
// skipped, so the third case opens guide/b.md.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenBeneath,
    ::testing::Combine(
        ::testing::Values(
            BeneathCase{"plain", "a.md", O_RDONLY, 0},
            BeneathCase{"in_folder", "guide/b.md", O_RDONLY, 0},
            BeneathCase{"dots_backslash_and_doubled", "./guide\\\\./b.md", O_RDONLY, 0},
            BeneathCase{"folder_itself", ".", O_RDONLY | O_DIRECTORY, 0},
            BeneathCase{"path_only", "guide/b.md", O_PATH, 0},
            BeneathCase{"missing", "guide/none.md", O_RDONLY, ENOENT},
            BeneathCase{"link_inside", "link-in.md", O_RDONLY, ELOOP},
            BeneathCase{"link_inside_path_only", "link-in.md", O_PATH, ELOOP},
            BeneathCase{"link_leading_out", "guide/up.md", O_RDONLY, ELOOP},
            BeneathCase{"through_folder_link_out", "link-out/secret.md", O_RDONLY, ELOOP},
            BeneathCase{"through_folder_link_in", "guide-link/b.md", O_PATH, ELOOP},
            BeneathCase{"folder_link_as_folder", "guide-link", O_PATH | O_DIRECTORY, ELOOP},
            BeneathCase{"parent", "guide/../a.md", O_RDONLY, EXDEV},
            BeneathCase{"above", "../outside/secret.md", O_RDONLY, EXDEV}),
        ::testing::Bool()),
    [](const auto& p) {
      // The suffix keeps the two runs of a case apart, as gtest requires unique names.
      return std::string(std::get<0>(p.param).name) + (std::get<1>(p.param) ? "_walk" : "");
    });

TEST(OpenParentBeneath, AnswersTheFolderAndTheLastName) {
  TempDir tree;
  tree.write_file("guide/b.md", "b");
  tree.symlink(tree / "guide", "linked");
  const auto root = open_folder(tree.path().string());
  ASSERT_TRUE(root);
  auto parent = open_parent_beneath(root->get(), "./guide/b.md");
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->name, "b.md");
  struct stat info {};
  // Looks the name up through the returned descriptor, which shows that it belongs to the right
  // folder.
  EXPECT_EQ(::fstatat(parent->fd.get(), "b.md", &info, 0), 0);
  // The folder link leads to a folder inside the root and is refused all the same. "./" fails
  // because it holds no last name.
  EXPECT_FALSE(open_parent_beneath(root->get(), "linked/b.md"));
  EXPECT_FALSE(open_parent_beneath(root->get(), "./"));
}

}  // namespace
}  // namespace vorlin::documents

namespace vorlin::documents {
namespace {

struct ProjectFileCase {
  const char* name;
  std::string path;
  std::string content;  // empty: fails with `error`
  int error = 0;
};

// Links that stay inside the project are followed, by openat2 and by the walk alike.
class OpenProjectFile : public ::testing::TestWithParam<std::tuple<ProjectFileCase, bool>> {
 protected:
  // chain.md reaches guide/b.md through link-in.md, so one case needs two links resolved in turn.
  // up.md starts in guide, hence the two steps up to reach "outside".
  OpenProjectFile() {
    tree.write_file("proj/guide/b.md", "b");
    tree.write_file("outside/secret.md", "secret");
    tree.symlink("guide/b.md", "proj/link-in.md");
    tree.symlink("link-in.md", "proj/chain.md");
    tree.symlink("guide", "proj/guide-link");
    tree.symlink(tree / "outside", "proj/link-out");
    tree.symlink("../../outside/secret.md", "proj/guide/up.md");
  }
  // The switch outlasts a single case, so it is put back here, where gtest gets to it even after a
  // fatal assertion. Otherwise later tests would stay on the walk.
  void TearDown() override { allow_openat2(true); }
  TempDir tree;
};

TEST_P(OpenProjectFile, FollowsOnlyLinksThatStayInside) {
  const auto& [c, by_walk] = GetParam();
  // Must come before the open, as open_project_file takes no argument that selects the way.
  allow_openat2(!by_walk);
  const auto opened = open_project_file((tree / "proj").string(), c.path, O_RDONLY);
  if (c.content.empty()) {
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().value(), c.error) << opened.error().message();
    return;
  }
  ASSERT_TRUE(opened) << opened.error().message();
  char buffer[16] = {};
  EXPECT_EQ(std::string(buffer, ::read(opened->get(), buffer, sizeof buffer)), c.content);
}

// Here leaving the project gives EXDEV, not ELOOP. A missing file behind the outward link still
// answers ENOENT, and ".." is refused even though guide/../guide/b.md would stay inside.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenProjectFile,
    ::testing::Combine(
        ::testing::Values(
            ProjectFileCase{"plain", "guide/b.md", "b"},
            ProjectFileCase{"link_inside", "link-in.md", "b"},
            ProjectFileCase{"chain_of_links_inside", "chain.md", "b"},
            ProjectFileCase{"folder_link_inside", "guide-link\\b.md", "b"},
            ProjectFileCase{"missing", "guide/none.md", "", ENOENT},
            ProjectFileCase{"link_leading_out", "guide/up.md", "", EXDEV},
            ProjectFileCase{"through_folder_link_out", "link-out/secret.md", "", EXDEV},
            ProjectFileCase{"missing_through_folder_link_out", "link-out/none.md", "", ENOENT},
            ProjectFileCase{"parent", "guide/../guide/b.md", "", EXDEV}),
        ::testing::Bool()),
    [](const auto& p) {
      return std::string(std::get<0>(p.param).name) + (std::get<1>(p.param) ? "_walk" : "");
    });

TEST(OpenProjectParent, AnswersTheFolderOfTheLinksTarget) {
  TempDir tree;
  tree.write_file("guide/b.md", "b");
  tree.symlink("guide/b.md", "link-in.md");
  auto parent = open_project_parent(tree.path().string(), "link-in.md");
  ASSERT_TRUE(parent);
  // The link is resolved first, so the name is that of its target and not link-in.md.
  EXPECT_EQ(parent->name, "b.md");
  struct stat info {};
  // Without following links, the mode describes the entry itself and proves that it is the real
  // file.
  EXPECT_EQ(::fstatat(parent->fd.get(), "b.md", &info, AT_SYMLINK_NOFOLLOW), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  // A name that is not there yet is answered in its folder; no folder is made for it.
  parent = open_project_parent(tree.path().string(), "guide/new.md");
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->name, "new.md");
  // Only the last name may be missing. A missing folder is an error, and the check after it
  // confirms that the failed call did not create one.
  EXPECT_FALSE(open_project_parent(tree.path().string(), "gone/new.md"));
  EXPECT_FALSE(std::filesystem::exists(tree / "gone"));
}

}  // namespace
}  // namespace vorlin::documents
