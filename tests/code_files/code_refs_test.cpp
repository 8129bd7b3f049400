/*
 * Checks how a reference written in a document becomes the path of a project file, or null.
 * join_relative_path applies a relative path to a folder, candidate_ref_paths lists the direct
 * guesses from the referring folder up to the root, and resolve_code_refs_in tries such guesses
 * before it searches the tree for a file whose path ends in the reference. A reference that finds
 * nothing keeps its key with an empty value; only those beyond the item limit are left out of the
 * map. The later tests cover links, special files, that limit, absolute paths and zero bytes.
 */
#include "code_files/code_refs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace vorlin::code_files {
namespace {

using Segments = std::vector<std::string>;

// The base is a folder already split into pieces, with an empty list for the project root. An
// empty joined value means that no usable path remains.
struct JoinCase {
  Segments base;
  const char* relative;
  std::optional<std::string> joined;
};

class JoinRelativePath : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinRelativePath, AppliesPieces) {
  EXPECT_EQ(join_relative_path(GetParam().base, GetParam().relative), GetParam().joined)
      << GetParam().relative;
}

// Empty and "." pieces drop out, and ".." removes the last piece. From {"a"}, "x/../../.." goes
// a/x, a, root and then has nothing left to remove, so there is no path. A path that ends at the
// root itself, like ".." from {"a"}, gives none either, because it names no file.
INSTANTIATE_TEST_SUITE_P(Table, JoinRelativePath,
                         testing::Values(JoinCase{{}, "src/main.py", "src/main.py"},
                                         JoinCase{{"docs"}, "src/main.py", "docs/src/main.py"},
                                         JoinCase{{"docs"}, "./src//./main.py", "docs/src/main.py"},
                                         JoinCase{{"docs"}, "../src/main.py", "src/main.py"},
                                         JoinCase{{}, "../src/main.py", std::nullopt},
                                         JoinCase{{"a"}, "x/../../..", std::nullopt},
                                         JoinCase{{"a"}, "..", std::nullopt},
                                         JoinCase{{}, "./", std::nullopt},
                                         JoinCase{{}, "", std::nullopt}));

// The base loses its last folder with each step, so two folders give three candidates, ending at
// the root. "../src/main.py" from docs gives just one, since the same text applied at the root
// would climb out of the project.
TEST(CandidateRefPaths, DeepestDirectoryFirst) {
  EXPECT_EQ(candidate_ref_paths({"docs", "guide"}, "src/main.py"),
            (Segments{"docs/guide/src/main.py", "docs/src/main.py", "src/main.py"}));
  EXPECT_EQ(candidate_ref_paths({"docs"}, "../src/main.py"), (Segments{"src/main.py"}));
  EXPECT_EQ(candidate_ref_paths({}, "main.py"), (Segments{"main.py"}));
}

using Resolved = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The last piece of from is the document's own name and is dropped to get the referring folder.
// Neither the document nor its folder has to exist: most cases name one that is not among the
// files.
struct ResolveCase {
  const char* name;
  std::vector<std::string> files;
  std::string from;
  std::vector<std::string> refs;
  Resolved expected;  // in byte order of the references
};

void PrintTo(const ResolveCase& c, std::ostream* out) {
  *out << c.name;
}

class ResolveCodeRefs : public testing::TestWithParam<ResolveCase> {};

// The keys of the result are the references exactly as written, while the lookup works on a tidied
// form: outer whitespace is trimmed, backslashes count as slashes and a leading "./" is dropped.
// So "  ./src/main.py\n" stays a key with its padding and still maps to src/main.py. Texts with
// inner spaces, quotes, wildcards, angle brackets, a pipe or a leading "~" give null even if a
// file of that name exists.
TEST_P(ResolveCodeRefs, MapsEachReference) {
  const auto& c = GetParam();
  testing_support::TempDir tree;
  for (const auto& path : c.files) tree.write_file(path, "x");
  const CodeRefMap resolved = resolve_code_refs_in(tree.path().string(), c.from, c.refs);
  // The map is copied into a vector of pairs, so the comparison covers the order of the keys as
  // well as their values.
  EXPECT_EQ(Resolved(resolved.begin(), resolved.end()), c.expected);
}

// Stands for a reference that was looked up without finding a file.
const std::optional<std::string> kNull;

INSTANTIATE_TEST_SUITE_P(
    Table, ResolveCodeRefs,
    testing::Values(
        ResolveCase{"empty_list", {"a.ts"}, "", {}, {}},
        ResolveCase{"duplicates_once_keys_in_byte_order",
                    {"src/main.py", "B.ts"},
                    "README.md",
                    {"src/main.py", "B.ts", "src/main.py", "a.ts"},
                    {{"B.ts", "B.ts"}, {"a.ts", kNull}, {"src/main.py", "src/main.py"}}},
        ResolveCase{"candidates_climbing_and_repeating_the_referring_folders",
                    {"a/b/x.ts", "a/b/c/y.ts", "a/b/z.ts", "a/b/c/w.ts", "a/b/c/d/v.ts", "a/u.ts",
                     "a/b/c/d/c/t.ts", "c/t.ts"},
                    "a/b/c/d/doc.md",
                    {"../../x.ts", "c/y.ts", "../../../b/z.ts", "x/../../w.ts", "./v.ts",
                     "../../../u.ts", "c/t.ts", "../../../../../u.ts", "a/b/c/d/v.ts"},
                    {{"../../../../../u.ts", kNull},
                     {"../../../b/z.ts", "a/b/z.ts"},
                     {"../../../u.ts", "a/u.ts"},
                     {"../../x.ts", "a/b/x.ts"},
                     {"./v.ts", "a/b/c/d/v.ts"},
                     {"a/b/c/d/v.ts", "a/b/c/d/v.ts"},
                     {"c/t.ts", "a/b/c/d/c/t.ts"},
                     {"c/y.ts", "a/b/c/y.ts"},
                     {"x/../../w.ts", "a/b/c/w.ts"}}},
        ResolveCase{"referring_folder_missing_or_odd",
                    {"q/z.cpp", "C:/k.ts"},
                    "gone/deeper/doc.md",
                    {"q/z.cpp", "k.ts"},
                    {{"k.ts", kNull}, {"q/z.cpp", "q/z.cpp"}}},
        ResolveCase{"blank_and_dot_slash_alone",
                    {"a.ts"},
                    "",
                    {" \t", "./", "././", ""},
                    {{"", kNull}, {" \t", kNull}, {"./", kNull}, {"././", kNull}}},
        ResolveCase{"backslashes_and_padding",
                    {"src/main.py"},
                    "docs\\a.md",
                    {"src\\main.py", "  ./src/main.py\n"},
                    {{"  ./src/main.py\n", "src/main.py"}, {"src\\main.py", "src/main.py"}}},
        ResolveCase{"unusable_texts_even_when_such_files_exist",
                    {"my file.ts", "~/notes.ts", "a|b.ts", "what?.ts", "q\"t.ts", "q't.ts",
                     "st*r.ts", "a<b.ts", "a>b.ts"},
                    "",
                    {"my file.ts", "~/notes.ts", "a|b.ts", "what?.ts", "q\"t.ts", "q't.ts",
                     "st*r.ts", "a<b.ts", "a>b.ts", "a\u3000b.ts"},
                    {{"a<b.ts", kNull},
                     {"a>b.ts", kNull},
                     {"a|b.ts", kNull},
                     {"a\u3000b.ts", kNull},
                     {"my file.ts", kNull},
                     {"q\"t.ts", kNull},
                     {"q't.ts", kNull},
                     {"st*r.ts", kNull},
                     {"what?.ts", kNull},
                     {"~/notes.ts", kNull}}},
        ResolveCase{"parent_reference_tries_its_candidate_only",
                    {"lib/src/main.py"},
                    "docs/a.md",
                    {"../src/main.py"},
                    {{"../src/main.py", kNull}}},
        ResolveCase{"parent_reference_found",
                    {"src/main.py"},
                    "docs/a.md",
                    {"../src/main.py"},
                    {{"../src/main.py", "src/main.py"}}},
        ResolveCase{"deepest_candidate_wins",
                    {"docs/api/util.ts", "docs/util.ts", "util.ts", "x/y.ts", "docs/x/y.ts"},
                    "docs/api/readme.md",
                    {"util.ts", "x/y.ts"},
                    {{"util.ts", "docs/api/util.ts"}, {"x/y.ts", "docs/x/y.ts"}}},
        ResolveCase{"suffix_prefers_shared_directory",
                    {"docs/lib/util.ts", "src/util.ts", "util/util.ts"},
                    "docs/api/readme.md",
                    {"util.ts"},
                    {{"util.ts", "docs/lib/util.ts"}}},
        ResolveCase{"suffix_prefers_fewer_pieces",
                    {"b/c/util.ts", "a/util.ts"},
                    "docs/api/readme.md",
                    {"util.ts"},
                    {{"util.ts", "a/util.ts"}}},
        ResolveCase{"suffix_prefers_byte_order",
                    {"b/util.ts", "a/util.ts", "B/util.ts"},
                    "",
                    {"util.ts"},
                    {{"util.ts", "B/util.ts"}}},
        ResolveCase{"suffix_matches_whole_pieces_only",
                    {"src/util.ts", "lib/a/b.ts"},
                    "",
                    {"til.ts", "a/b.ts", "b/b.ts"},
                    {{"a/b.ts", "lib/a/b.ts"}, {"b/b.ts", kNull}, {"til.ts", kNull}}},
        ResolveCase{
            "suffix_skips_tool_folders_not_exclusions",
            {"node_modules/p/m.ts", "vendor/v.go", "target/t.rs", "old/o.md", "src/target/t2.rs"},
            "",
            {"m.ts", "v.go", "t.rs", "o.md", "t2.rs", "node_modules/p/m.ts"},
            {{"m.ts", kNull},
             {"node_modules/p/m.ts", "node_modules/p/m.ts"},
             {"o.md", "old/o.md"},
             {"t.rs", kNull},
             {"t2.rs", kNull},
             {"v.go", kNull}}}),
    [](const auto& p) { return std::string(p.param.name); });

// The search by path ending does not follow links: outside.ts is reachable only through a linked
// folder, and alias.ts is itself a link, so both give null. x.ts is found under its real folder.
TEST(ResolveCodeRefsLinks, NeverFoundThroughLinks) {
  testing_support::TempDir outside;
  outside.write_file("outside.ts", "x");
  testing_support::TempDir tree;
  tree.write_file("real/x.ts", "x");
  tree.symlink(outside.path(), "ext");
  tree.symlink(tree / "real/x.ts", "lib/alias.ts");
  const auto resolved =
      resolve_code_refs_in(tree.path().string(), "docs/a.md", {"outside.ts", "alias.ts", "x.ts"});
  EXPECT_EQ(Resolved(resolved.begin(), resolved.end()),
            (Resolved{{"alias.ts", kNull}, {"outside.ts", kNull}, {"x.ts", "real/x.ts"}}));
  // A direct candidate through a link that stays inside the project still counts.
  EXPECT_EQ(resolve_code_refs_in(tree.path().string(), "", {"lib/alias.ts"}).at("lib/alias.ts"),
            "lib/alias.ts");
  // One that leaves it does not.
  EXPECT_EQ(resolve_code_refs_in(tree.path().string(), "", {"ext/outside.ts"}).at("ext/outside.ts"),
            kNull);
}

TEST(ResolveCodeRefsLinks, CandidatesBelowAReferringFolderLinkInsideCount) {
  testing_support::TempDir tree;
  tree.write_file("docs/x.ts", "x");
  tree.write_file("docs/sub/y.ts", "y");
  tree.symlink(tree / "docs", "docs-link");
  const auto resolved =
      resolve_code_refs_in(tree.path().string(), "docs-link/a.md", {"x.ts", "sub/y.ts"});
  EXPECT_EQ(Resolved(resolved.begin(), resolved.end()),
            (Resolved{{"sub/y.ts", "docs-link/sub/y.ts"}, {"x.ts", "docs-link/x.ts"}}));
}

// For x.ts the best match is a/x.ts, which has fewer pieces than b/c/x.ts. It is a FIFO, so the
// answer is null: the file type is checked after the choice, and the second best is not tried.
// Naming the FIFO directly fails too, and a directory called dir.ts is no match.
TEST(ResolveCodeRefsLinks, BestMatchMustBeARegularFile) {
  testing_support::TempDir tree;
  tree.fifo("a/x.ts");
  tree.write_file("b/c/x.ts", "x");
  tree.make_dir("d/dir.ts");
  EXPECT_EQ(resolve_code_refs_in(tree.path().string(), "", {"x.ts"}).at("x.ts"), kNull);
  EXPECT_EQ(resolve_code_refs_in(tree.path().string(), "", {"a/x.ts"}).at("a/x.ts"), kNull);
  EXPECT_EQ(resolve_code_refs_in(tree.path().string(), "", {"dir.ts"}).at("dir.ts"), kNull);
}

// The limit counts items, repeats included, not distinct references. Items 1 to 499 give 499 keys
// and item 500 repeats one of them, so the map holds 499. None of these files exist, so the test
// looks at which keys are present rather than at their values.
TEST(ResolveCodeRefsLimits, OnlyTheFirst500ItemsCount) {
  testing_support::TempDir tree;
  std::vector<std::string> refs;
  for (int i = 0; i < 499; ++i) refs.push_back("r" + std::to_string(i) + ".ts");
  refs.push_back("r0.ts");    // item 500, a repeat
  refs.push_back("late.ts");  // item 501
  refs.push_back("r1.ts");    // item 502, seen before
  const auto resolved = resolve_code_refs_in(tree.path().string(), "", refs);
  EXPECT_EQ(resolved.size(), 499u);
  EXPECT_FALSE(resolved.contains("late.ts"));
  // r1.ts is there because of its earlier place in the list, not because of item 502.
  EXPECT_TRUE(resolved.contains("r1.ts"));
}

// An absolute reference counts only below the project folder, and the rest of it is then read as a
// relative path. The folder name followed directly by "x" shares the text but is a different
// folder, and "/src/main.py" is not taken as relative to the project.
TEST(ResolveCodeRefsAbsolute, MustBeginWithTheProjectFolder) {
  testing_support::TempDir tree;
  tree.write_file("src/main.py", "x");
  const std::string root = tree.path().string();
  const std::vector<std::string> refs = {
      root + "/src/main.py",  root + "//src/./main.py", root + "/",     root + "/../x",
      root + "x/src/main.py", "/elsewhere/src/main.py", "/src/main.py", root + "/missing.py"};
  // The root is passed with a trailing slash here, which must not stop the prefix from matching.
  const auto resolved = resolve_code_refs_in(root + "/", "docs/a.md", refs);
  // Equal sizes show that every reference got its own key, so the at() calls below cannot throw.
  ASSERT_EQ(resolved.size(), refs.size());
  EXPECT_EQ(resolved.at(root + "/src/main.py"), "src/main.py");
  EXPECT_EQ(resolved.at(root + "//src/./main.py"), "src/main.py");
  // The first two references are the ones that resolve; from index 2 on, each must be null.
  for (std::size_t i = 2; i < refs.size(); ++i) EXPECT_EQ(resolved.at(refs[i]), kNull) << refs[i];
}

TEST(ResolveCodeRefsMend, NulByteIsNull) {
  testing_support::TempDir tree;
  tree.write_file("src/main.py", "x");
  // The explicit length of 16 keeps the part after the zero byte: 11 characters, the zero and
  // ".png". Without it the string would end early and name the real file src/main.py, which is
  // also how a system call would read it.
  const std::string with_nul("src/main.py\0.png", 16);
  // The document path has a zero byte as well, but this does not spoil the other references:
  // main.py is still found by its path ending.
  const auto resolved = resolve_code_refs_in(tree.path().string(), std::string("docs\0/a.md", 10),
                                             {with_nul, "main.py"});
  EXPECT_EQ(resolved.at(with_nul), kNull);
  EXPECT_EQ(resolved.at("main.py"), "src/main.py");
  EXPECT_FALSE(is_project_file(tree.path().string(), with_nul));
}

}  // namespace
}  // namespace vorlin::code_files
