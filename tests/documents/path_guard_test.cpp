/*
 * Checks how a request path is joined to the project root or refused, and how the last name of a
 * path is taken. Blank paths give 400, while paths that could leave the project give 403, whether
 * by their text or through a link. The guard does not test that a document exists: a missing file
 * passes and is left for the caller to find. Accepted paths are compared as exact text, so the
 * tests also fix which parts are left as sent.
 */
#include "documents/path_guard.h"

#include <gtest/gtest.h>

#include "documents/document_tree.h"

namespace vorlin::documents {
namespace {

using namespace std::string_literals;

struct GuardCase {
  const char* name;
  std::string path;
  int status;            // 0: accepted
  std::string resolved;  // accepted: what follows "<root>/"
};

class ResolveProjectPath : public ::testing::TestWithParam<GuardCase> {
 protected:
  testing::DocumentTree tree;
};

TEST_P(ResolveProjectPath, Answers) {
  const auto& c = GetParam();
  const auto result = resolve_project_path(tree.root(), c.path);
  if (c.status == 0) {
    ASSERT_TRUE(result.has_value()) << result.error().message;
    // native() compares the raw text. Comparing path objects works component by component and
    // would treat "guide//a.md" and "guide/a.md" as equal.
    EXPECT_EQ(result->native(), tree.root() + "/" + c.resolved);
  } else {
    ASSERT_FALSE(result.has_value()) << result->native();
    EXPECT_EQ(result.error().status, c.status);
    // The message follows from the status because this table has just two kinds of refusal.
    EXPECT_EQ(result.error().message, c.status == 400 ? "No file path provided" : "Access denied");
  }
}

// A ".." component is refused wherever it stands, even in "guide/..", which would end at the root
// itself, but "...md" is an ordinary name. A drive prefix counts only at the start, so
// "guide/C:x.md" passes. Backslashes become slashes, while dots and doubled slashes are kept. The
// s suffix keeps NUL bytes in the string: without it, the lone NUL would be an empty path and give
// 400. A missing file behind an outward link passes, whereas an existing one is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveProjectPath,
    ::testing::Values(GuardCase{"empty", "", 400, ""}, GuardCase{"blanks", "   ", 400, ""},
                      GuardCase{"tabs_and_newline", "\t\t\n", 400, ""},
                      GuardCase{"unicode_blanks", "\u00A0\u3000", 400, ""},
                      GuardCase{"parent", "../x.md", 403, ""},
                      GuardCase{"parent_inside", "guide/../x.md", 403, ""},
                      GuardCase{"parent_backslash", "guide\\..\\x.md", 403, ""},
                      GuardCase{"parent_at_end", "guide/..", 403, ""},
                      GuardCase{"root", "/x.md", 403, ""},
                      GuardCase{"backslash_root", "\\x.md", 403, ""},
                      GuardCase{"drive_relative", "C:x.md", 403, ""},
                      GuardCase{"drive_root", "C:\\x.md", 403, ""},
                      GuardCase{"network", "//server/share/x.md", 403, ""},
                      GuardCase{"network_backslash", "\\\\server\\share\\x.md", 403, ""},
                      GuardCase{"nul_cuts_to_other_file", "x.sh\0.md"s, 403, ""},
                      GuardCase{"nul_alone", "\0"s, 403, ""}, GuardCase{"plain", "a.md", 0, "a.md"},
                      GuardCase{"leading_blank_kept", " a.md", 0, " a.md"},
                      GuardCase{"leading_dot", "./guide/a.md", 0, "./guide/a.md"},
                      GuardCase{"inner_dot", "guide/./a.md", 0, "guide/./a.md"},
                      GuardCase{"backslash_separates", "guide\\a.md", 0, "guide/a.md"},
                      GuardCase{"doubled_separators", "guide//a.md", 0, "guide//a.md"},
                      GuardCase{"three_dots_is_a_name", "...md", 0, "...md"},
                      GuardCase{"colon_later_is_a_name", "guide/C:x.md", 0, "guide/C:x.md"},
                      GuardCase{"missing_passes", "missing.md", 0, "missing.md"},
                      GuardCase{"link_inside_passes", "link-in.md", 0, "link-in.md"},
                      GuardCase{"dir_link_inside_passes", "guide-link/a.md", 0, "guide-link/a.md"},
                      GuardCase{"link_out_to_existing_file", "link-outfile.md", 403, ""},
                      GuardCase{"through_dir_link_out", "link-out/secret.md", 403, ""},
                      GuardCase{"through_dir_link_out_backslash", "link-out\\secret.md", 403, ""},
                      GuardCase{"through_dir_link_out_missing", "link-out/missing.md", 0,
                                "link-out/missing.md"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ResolveProjectPathRoot, RootWithTrailingSlashIsJoinedOnce) {
  testing::DocumentTree tree;
  // The root already ends in a slash, so joining must not add a second one.
  const auto result = resolve_project_path(tree.root() + "/", "a.md");
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->native(), tree.root() + "/a.md");
}

TEST(ResolveProjectPathRoot, SiblingFolderWithSamePrefixIsOutside) {
  testing::DocumentTree tree;
  tree.write("../proj-old/a.md", "x");
  // A relative link target is resolved from the folder that holds the link, so this leads to the
  // folder beside the root. Containment must be judged by whole components: /t/proj-old/a.md
  // begins with the text /t/proj but does not lie inside it.
  std::filesystem::create_symlink("../proj-old", tree.root() + "/old-link");
  const auto result = resolve_project_path(tree.root(), "old-link/a.md");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().status, 403);
}

TEST(ResolveProjectPathRoot, MissingProjectFolderMakesNoContainmentTest) {
  // With no project folder on disk there is no real location to compare against, so the result is
  // the plain join of root and path.
  const auto result = resolve_project_path("/nonexistent/vorlin/project", "a.md");
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->native(), "/nonexistent/vorlin/project/a.md");
}

struct NameCase {
  const char* path;
  const char* name;
};

// Needs no tree, since the function works on the text of a path alone.
class FinalComponent : public ::testing::TestWithParam<NameCase> {};

TEST_P(FinalComponent, IsTheLastName) {
  EXPECT_EQ(final_component_text(GetParam().path), GetParam().name);
}

// A trailing slash or "." is ignored, so "/p/guide/" and "/p/guide/." both give "guide". The root
// and a final ".." have no name to offer and give an empty text. A byte that is not UTF-8 becomes
// U+FFFD.
INSTANTIATE_TEST_SUITE_P(Table, FinalComponent,
                         ::testing::Values(NameCase{"/p/guide/a.md", "a.md"},
                                           NameCase{"/p/guide/", "guide"},
                                           NameCase{"/p/./a.md", "a.md"},
                                           NameCase{"/p/guide/.", "guide"}, NameCase{"/", ""},
                                           NameCase{"/p/..", ""},
                                           NameCase{"/p/bad\xFF.md", "bad\uFFFD.md"}));

}  // namespace
}  // namespace vorlin::documents
