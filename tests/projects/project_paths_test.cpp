/*
 * Checks the path helpers as pure text functions: no folder is created, and the expected results
 * follow from the strings alone. Tables of cases drive the parameterised tests, with one run for
 * each row, while short plain tests cover comparison, joining and list clean-up. Absolute paths
 * and entries relative to a project folder go through different functions, and the rows pin down
 * where their rules differ.
 */
#include "projects/project_paths.h"

#include <gtest/gtest.h>

namespace vorlin::projects {
namespace {

struct NormalizeCase {
  const char* path;
  const char* normalized;
};

class NormalizePath : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizePath, RebuildsFromComponents) {
  EXPECT_EQ(normalize_path_lexically(GetParam().path), GetParam().normalized);
}

// A ".." removes the component before it and is dropped when none is left. "/a/b/../../../c" loses
// b, then a, ignores the third "..", and ends as "/c". Relative input follows the same rule, so
// "../a" becomes "a" and "a/.." becomes empty.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizePath,
    testing::Values(NormalizeCase{"/work/docs/./guide/../", "/work/docs"},
                    NormalizeCase{"//work///docs//", "/work/docs"}, NormalizeCase{"/", "/"},
                    NormalizeCase{"///", "/"}, NormalizeCase{"/..", "/"},
                    NormalizeCase{"/../work/..", "/"}, NormalizeCase{"/a/b/../../../c", "/c"},
                    NormalizeCase{"a/./b/", "a/b"}, NormalizeCase{"../a", "a"},
                    NormalizeCase{"a/..", ""}, NormalizeCase{"", ""},
                    // Only "/" separates on Linux; a backslash is part of a name.
                    NormalizeCase{"/work\\docs/", "/work\\docs"},
                    NormalizeCase{"/a/.../b", "/a/.../b"}));

TEST(SamePath, ComparesComponentsByteForByte) {
  EXPECT_TRUE(is_same_path("/work/docs/", "//work/./docs"));
  EXPECT_FALSE(is_same_path("/work/Docs", "/work/docs"));
  EXPECT_FALSE(is_same_path("/work", "work"));
}

struct BelowCase {
  const char* path;
  const char* root;
  // An empty string means the path is the root itself; nullopt means it lies outside.
  std::optional<std::string> below;
};

class PathBelow : public testing::TestWithParam<BelowCase> {};

TEST_P(PathBelow, ComparesWholeComponents) {
  EXPECT_EQ(path_below(GetParam().path, GetParam().root), GetParam().below);
}

INSTANTIATE_TEST_SUITE_P(Table, PathBelow,
                         testing::Values(BelowCase{"/proj/docs/a", "/proj", "docs/a"},
                                         BelowCase{"/proj", "/proj/", ""},
                                         BelowCase{"/proj-old/docs", "/proj", std::nullopt},
                                         BelowCase{"/pro", "/proj", std::nullopt},
                                         BelowCase{"/etc", "/", "etc"},
                                         BelowCase{"proj/a", "/proj", std::nullopt}));

TEST(JoinPath, AppendsOrReplaces) {
  EXPECT_EQ(join_path("/proj", "docs"), "/proj/docs");
  EXPECT_EQ(join_path("/", "docs"), "/docs");
  EXPECT_EQ(join_path("/proj", "/elsewhere"), "/elsewhere");
}

struct EntryCase {
  const char* entry;
  std::optional<std::string> normalized;
};

class FolderEntry : public testing::TestWithParam<EntryCase> {};

TEST_P(FolderEntry, TrimsThenStripsSlashes) {
  EXPECT_EQ(normalize_folder_entry(GetParam().entry), GetParam().normalized);
}

// Backslashes count as separators here, unlike in normalize_path_lexically. " / " trims to "/",
// then loses its slash, and the empty remainder gives nullopt.
INSTANTIATE_TEST_SUITE_P(Table, FolderEntry,
                         testing::Values(EntryCase{"docs/archive", "docs/archive"},
                                         EntryCase{" \\docs\\archive\\", "docs/archive"},
                                         EntryCase{"//docs//", "docs"}, EntryCase{"", std::nullopt},
                                         EntryCase{" / ", std::nullopt},
                                         // Blanks enclosed by slashes survive the trim.
                                         EntryCase{"/ name /", " name "}, EntryCase{".", "."}));

// Both "a/" and " \\a" reduce to "a", and the empty entry disappears. Byte order puts "B" ahead of
// "a".
TEST(ExcludedFolders, NormalisesSortsAndDropsDuplicates) {
  EXPECT_EQ(normalize_excluded_folders({"b", "a", "a/", "", " \\a", "B"}),
            (std::vector<std::string>{"B", "a", "b"}));
}

}  // namespace
}  // namespace vorlin::projects
