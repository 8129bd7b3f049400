/*
 * Checks the text steps between a raw link target and a folded path, none of which needs a file on
 * disk. They cut off fragment and query, unwrap and decode a Markdown target, take the folder of
 * the linking document, join the two, and fold the segments. Each step is tested alone, so a
 * failure points at one function.
 */
#include "doc_graph/link_paths.h"

#include <gtest/gtest.h>

namespace vorlin::doc_graph {
namespace {

struct PathCase {
  const char* in;
  const char* out;
};

class NormalizeLinkPath : public testing::TestWithParam<PathCase> {};

TEST_P(NormalizeLinkPath, FoldsSegments) {
  EXPECT_EQ(normalize_link_path(GetParam().in), GetParam().out) << GetParam().in;
}

// ".." removes the segment before it. With none left it is kept in a relative path, so
// "a/../../b.md" gives "../b.md", but dropped at an absolute root, so "/a/../../b.md" gives
// "/b.md". A relative path that folds away entirely becomes ".", never an empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizeLinkPath,
    testing::Values(PathCase{"docs/b.md", "docs/b.md"}, PathCase{"docs/./b.md", "docs/b.md"},
                    PathCase{"docs//b.md", "docs/b.md"}, PathCase{"docs/../c.md", "c.md"},
                    PathCase{"../b.md", "../b.md"}, PathCase{"a/../../b.md", "../b.md"},
                    PathCase{"../../b.md", "../../b.md"}, PathCase{"/b.md", "/b.md"},
                    PathCase{"/../b.md", "/b.md"}, PathCase{"/a/../../b.md", "/b.md"},
                    PathCase{"a/..", "."}, PathCase{".", "."}, PathCase{"", "."},
                    PathCase{"/", "/"}, PathCase{"/./", "/"}, PathCase{"a/b/", "a/b"}));

struct CutCase {
  const char* raw;
  const char* cut;
};

class CutLinkTarget : public testing::TestWithParam<CutCase> {};

TEST_P(CutLinkTarget, DropsFragmentQueryAndBlanks) {
  EXPECT_EQ(cut_link_target(GetParam().raw), GetParam().cut) << GetParam().raw;
}

// Everything from the first "#" or "?" goes, even a later ".md", so "b#Setup.md" becomes "b".
// Blanks around the rest are trimmed, including Unicode ones such as U+3000. A target that is only
// a fragment or query ends up empty.
INSTANTIATE_TEST_SUITE_P(Table, CutLinkTarget,
                         testing::Values(CutCase{"b.md", "b.md"}, CutCase{"b.md#top", "b.md"},
                                         CutCase{"b.md?v=2", "b.md"}, CutCase{"b.md?v=2#x", "b.md"},
                                         CutCase{"b#Setup.md", "b"}, CutCase{" b.md ", "b.md"},
                                         CutCase{"#top", ""}, CutCase{" ?q", ""},
                                         CutCase{"\u3000b.md\u2003", "b.md"}));

class MarkdownLinkTarget : public testing::TestWithParam<CutCase> {};

// The targets the viewer follows, as the renderer resolves them.
TEST_P(MarkdownLinkTarget, UnwrapsAngleBracketsAndDecodesOnce) {
  std::string scratch;
  EXPECT_EQ(markdown_link_target(GetParam().raw, scratch), GetParam().cut) << GetParam().raw;
}

// The cut comes before the decoding. "a%23b.md#top" loses "#top" first and then becomes "a#b.md";
// decoding first would cut it down to "a". A "<" without its ">" is left alone, and "+" is not
// turned into a blank.
INSTANTIATE_TEST_SUITE_P(
    Table, MarkdownLinkTarget,
    testing::Values(CutCase{"with%20space/my%20doc.md", "with space/my doc.md"},
                    CutCase{"<with space/my doc.md>", "with space/my doc.md"},
                    CutCase{"<with%20space/my%20doc.md>", "with space/my doc.md"},
                    CutCase{" <b.md#top> ", "b.md"}, CutCase{"<b.md> \"Title\"", "b.md"},
                    CutCase{"<>", ""}, CutCase{"<b.md", "<b.md"},
                    // Decoded once: an escaped "%" stays an escape.
                    CutCase{"a%2520b.md", "a%20b.md"},
                    // A "#" or "?" written as an escape is part of the name, as in the viewer.
                    CutCase{"a%23b.md#top", "a#b.md"}, CutCase{"a%3Fb.md?v=1", "a?b.md"},
                    CutCase{"sub%2Fb.md", "sub/b.md"}, CutCase{"caf%C3%A9.md", "caf\u00e9.md"},
                    // Malformed escapes or bytes that are not UTF-8 leave the text as written.
                    CutCase{"100%.md", "100%.md"}, CutCase{"a%zzb.md", "a%zzb.md"},
                    CutCase{"caf%E9.md", "caf%E9.md"}, CutCase{"a+b.md", "a+b.md"},
                    CutCase{"b.md", "b.md"}, CutCase{"#top", ""}));

// "." adds no prefix, so a leading slash survives at the root and the path stays absolute. Below a
// folder the parts are joined with a slash and not folded, which leaves "docs//b.md" for
// normalize_link_path to clean up.
TEST(LinkPaths, SourceDirectoryAndCombination) {
  EXPECT_EQ(source_directory("a.md"), ".");
  EXPECT_EQ(source_directory("docs/api/a.md"), "docs/api");
  EXPECT_EQ(combine_link_path(".", "b.md"), "b.md");
  EXPECT_EQ(combine_link_path(".", "/b.md"), "/b.md");
  EXPECT_EQ(combine_link_path("docs", "/b.md"), "docs//b.md");
}

}  // namespace
}  // namespace vorlin::doc_graph
