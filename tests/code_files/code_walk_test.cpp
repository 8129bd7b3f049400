/*
 * Checks walk_code_files, which appends the relative paths of a tree's entries to a list, depth
 * first, leaving out links and tool folders. Directory order differs between file systems, so the
 * expected list comes from expected_walk, a plain recursive walk over the same tree. The other
 * tests cover what is skipped, bad starting points, invalid names, the limit on the list and a
 * very deep tree.
 */
#include "code_files/code_walk.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vorlin::code_files {
namespace {

namespace fs = std::filesystem;

// What the walk should give, from the directory iterator's own order.
void expected_walk(const fs::path& dir, const std::string& prefix, std::vector<std::string>& out) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const std::string relative = prefix.empty() ? name : prefix + "/" + name;
    // Links must be dropped before the directory test, because is_directory() follows them and a
    // linked folder would be entered.
    if (entry.is_symlink()) continue;
    if (entry.is_directory()) {
      // Asks the same function as the code under test, so this helper checks order and paths only.
      // The skipped names themselves are spelled out in SkipsToolFoldersAndLinks.
      if (!is_skipped_code_directory_name(name)) expected_walk(entry.path(), relative, out);
      continue;
    }
    out.push_back(relative);
  }
}

// Vendor, Node_Modules and vendorx are kept: names of tool folders match exactly, including their
// case. Hidden folders are walked too unless they are on the list.
TEST(CodeWalk, ListsFilesDepthFirstInDirectoryOrder) {
  testing_support::TempDir tree;
  for (const char* path :
       {"a.ts", "src/main.py", "src/lib/util.ts", "src/lib/deep/x.rs", "z.md", "docs/guide.md",
        "Vendor/kept.c", "Node_Modules/kept.js", "vendorx/kept.go", ".hidden/kept.txt", "noext"}) {
    tree.write_file(path, "x");
  }
  tree.fifo("src/pipe");
  std::vector<std::string> expected;
  expected_walk(tree.path(), "", expected);
  // Eleven files and the FIFO, which is listed because only links and directories are treated
  // apart. The count also keeps an empty expectation from passing unnoticed.
  ASSERT_EQ(expected.size(), 12u);

  std::vector<std::string> list;
  walk_code_files(tree.path(), "", list);
  EXPECT_EQ(list, expected);
}

TEST(CodeWalk, SkipsToolFoldersAndLinks) {
  testing_support::TempDir outside;
  outside.write_file("outside.ts", "x");
  testing_support::TempDir tree;
  tree.write_file("keep.ts", "x");
  // The last two entries show that tool folders are skipped below the top level too.
  for (const char* dir :
       {".git", ".tmp", "Pods", "dist", "build", ".idea", ".cache", ".gradle", ".vscode",
        "__pycache__", "node_modules", "vendor", "target", "src/node_modules", "src/target"}) {
    tree.write_file(std::string(dir) + "/hidden.ts", "x");
  }
  tree.symlink(outside.path(), "linked_dir");
  tree.symlink(tree / "keep.ts", "linked_file.ts");
  tree.symlink(tree / "missing", "dangling.ts");

  std::vector<std::string> list;
  walk_code_files(tree.path(), "", list);
  EXPECT_EQ(list, std::vector<std::string>{"keep.ts"});
}

// The walk adds to the list and does not clear it. A missing folder or a plain file as the
// starting point adds nothing and does not throw, so the single entry from the first call remains.
TEST(CodeWalk, PrefixAndUnreadableDirectory) {
  testing_support::TempDir tree;
  tree.write_file("one.ts", "x");
  std::vector<std::string> list;
  walk_code_files(tree.path(), "base", list);
  EXPECT_EQ(list, std::vector<std::string>{"base/one.ts"});
  walk_code_files(tree / "missing", "", list);
  walk_code_files(tree / "one.ts", "", list);
  EXPECT_EQ(list.size(), 1u);
}

// The lone byte \xe9 is not valid UTF-8. The listed path is therefore readable text, but no longer
// the exact name on disk.
TEST(CodeWalk, InvalidNamesBecomeReplacementCharacters) {
  testing_support::TempDir tree;
  tree.write_file("caf\xe9/x.ts", "x");
  std::vector<std::string> list;
  walk_code_files(tree.path(), "", list);
  EXPECT_EQ(list, std::vector<std::string>{"caf\xef\xbf\xbd/x.ts"});
}

TEST(CodeWalk, StopsAtTheLimit) {
  testing_support::TempDir tree;
  for (int i = 0; i < 10; ++i) tree.write_file("f" + std::to_string(i), "x");
  std::vector<std::string> list;
  // The limit applies to the whole list, including entries that were there before the call, which
  // is why the second call adds nothing.
  walk_code_files(tree.path(), "", list, 3);
  EXPECT_EQ(list.size(), 3u);

  // A full list is not walked at all.
  walk_code_files(tree.path(), "", list, 3);
  EXPECT_EQ(list.size(), 3u);
}

// Five levels hold five files each, 25 in all. With a limit of 7 the walk may overshoot, but by no
// more than one file for each of the four directories above the deepest, so 11 is the most.
TEST(CodeWalk, EachDirectoryAboveAddsAtMostOneMoreFile) {
  testing_support::TempDir tree;
  std::string dir;
  for (int depth = 0; depth < 4; ++depth) {
    for (int i = 0; i < 5; ++i) tree.write_file(dir + "f" + std::to_string(i), "x");
    dir += "d/";
  }
  for (int i = 0; i < 5; ++i) tree.write_file(dir + "f" + std::to_string(i), "x");
  std::vector<std::string> list;
  walk_code_files(tree.path(), "", list, 7);
  EXPECT_GE(list.size(), 7u);
  EXPECT_LE(list.size(), 7u + 4u);
  std::vector<std::string> all;
  expected_walk(tree.path(), "", all);
  // What it gathered is the start of the full walk, apart from the directories it cut short.
  for (const auto& path : list) EXPECT_NE(std::find(all.begin(), all.end(), path), all.end());
}

// Thread entry point with the signature pthread_create needs. The pair belongs to the test, which
// joins the thread before it reads the result.
void* walk_on_small_stack(void* arg) {
  auto* work = static_cast<std::pair<fs::path, std::vector<std::string>>*>(arg);
  walk_code_files(work->first, "", work->second);
  return nullptr;
}

// 1500 levels on 64 KiB leave about 43 bytes for each, too little for a call per level, so a walk
// that used recursion would overflow the stack.
TEST(CodeWalk, DeepTreeWalksOnASmallStack) {
  testing_support::TempDir tree;
  constexpr int kDepth = 1500;
  std::string dir;
  for (int i = 0; i < kDepth; ++i) {
    dir += "d/";
    // mkdir creates one level at a time, and each parent exists from the round before.
    ASSERT_EQ(::mkdir((tree / dir).c_str(), 0700), 0);
  }
  tree.write_file(dir + "leaf.ts", "x");

  std::pair<fs::path, std::vector<std::string>> work{tree.path(), {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 64 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, walk_on_small_stack, &work), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(work.second, std::vector<std::string>{dir + "leaf.ts"});
}

}  // namespace
}  // namespace vorlin::code_files
