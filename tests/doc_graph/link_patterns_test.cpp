/*
 * Checks collect_raw_targets, which scans a document's text for Markdown and wiki links and
 * returns their targets before any fragment is cut. Markdown targets come first, wherever they
 * stand in the text. Two further tests feed it long runs of unclosed brackets, where a careless
 * matcher would backtrack for a very long time.
 */
#include "doc_graph/link_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlin::doc_graph {
namespace {

struct TargetCase {
  const char* name;
  std::string text;
  std::vector<std::string> targets;
};

void PrintTo(const TargetCase& c, std::ostream* out) {
  *out << c.name;
}

class RawTargets : public testing::TestWithParam<TargetCase> {};

TEST_P(RawTargets, FindsMarkdownThenWikiTargets) {
  EXPECT_EQ(collect_raw_targets(GetParam().text), GetParam().targets);
}

// A Markdown target counts only if it contains ".md", so notes.mdx passes and b.markdown does not.
// A wiki target is trimmed and gets ".md" unless it already ends in exactly that, so "B.MD"
// becomes "B.MD.md".
INSTANTIATE_TEST_SUITE_P(
    Table, RawTargets,
    testing::Values(
        TargetCase{"plain_link", "see [b](b.md).", {"b.md"}},
        TargetCase{"target_kept_as_written", "[x]( ./b.md#top )", {" ./b.md#top "}},
        TargetCase{
            "md_anywhere_in_target", "[x](b.md?v=2) [y](notes.mdx)", {"b.md?v=2", "notes.mdx"}},
        TargetCase{"no_md_no_link", "[x](b.markdown) [y](https://example.com) [z](b.txt)", {}},
        TargetCase{"bracket_text_stays_on_one_line", "[a\nb](c.md) [a\r\nb](d.md)", {}},
        TargetCase{"carriage_return_alone_also_breaks", "[a\rb](c.md)", {}},
        TargetCase{"target_may_span_lines", "[a](b\n.md)", {"b\n.md"}},
        TargetCase{"lazy_text_from_first_bracket", "[x] and [y](a.md) [z](b.md)", {"a.md", "b.md"}},
        TargetCase{"unicode_text_and_target", "[ünï](dösé.md)", {"dösé.md"}},
        TargetCase{"wiki_plain_and_alias", "[[b]] [[c|The C]]", {"b.md", "c.md"}},
        TargetCase{"wiki_trimmed_before_md_is_added", "[[ b\u00a0]] [[c.md]]", {"b.md", "c.md"}},
        TargetCase{"wiki_fragment_kept_for_later_cut", "[[b#Setup]]", {"b#Setup.md"}},
        TargetCase{"wiki_ending_in_MD_gets_md", "[[B.MD]]", {"B.MD.md"}},
        TargetCase{"wiki_empty_alias_is_no_alias", "[[b|]]", {}},
        TargetCase{"markdown_links_come_first", "[[w]] [m](m.md)", {"m.md", "w.md"}},
        TargetCase{"both_patterns_see_the_same_text", "[[a]](b.md)", {"b.md", "a.md"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RawTargets, CraftedNestingFinishes) {
  // Five characters at a time up to 5120 makes 1024 open links. None is closed yet, so the first
  // call must find nothing.
  std::string text;
  while (text.size() < 5 * 1024) text += "[a](x";
  EXPECT_TRUE(collect_raw_targets(text).empty());
  text += ".md)";
  // Every unclosed "(" before the first ")" belongs to one target.
  const auto targets = collect_raw_targets(text);
  // Fatal, because the next line reads the first element.
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_TRUE(targets[0].ends_with("x.md"));
}

TEST(RawTargets, CraftedWikiNestingFinishes) {
  // The aliases open new wiki links and no "]]" ever follows, so each start must be given up.
  std::string text;
  while (text.size() < 5 * 1024) text += "[[a|[[b";
  EXPECT_TRUE(collect_raw_targets(text).empty());
}

}  // namespace
}  // namespace vorlin::doc_graph
