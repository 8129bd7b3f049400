#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <re2/re2.h>

namespace vorlin::doc_graph {

// A Markdown link whose target names a ".md" file; group 1 is the target. The bracketed text
// stays on one line.
const re2::RE2& markdown_link_regex();

// A wiki link [[target]] or [[target|alias]]; group 1 is the target.
const re2::RE2& wiki_link_regex();

// The raw link targets of one document, in order: every Markdown link target as written, then
// every wiki target trimmed. A text without "](" or without "[[" costs no matching of that kind.
template <class OnMarkdown, class OnWiki>
void for_each_raw_target(std::string_view text, OnMarkdown on_markdown, OnWiki on_wiki);

// The same as texts: the wiki targets with ".md" added when they lack that ending.
std::vector<std::string> collect_raw_targets(std::string_view text);

namespace detail {
void for_each_match(const re2::RE2& pattern, std::string_view text,
                    const std::function<void(std::string_view)>& take);
}

template <class OnMarkdown, class OnWiki>
void for_each_raw_target(std::string_view text, OnMarkdown on_markdown, OnWiki on_wiki) {
  if (text.find("](") != std::string_view::npos) {
    detail::for_each_match(markdown_link_regex(), text, on_markdown);
  }
  if (text.find("[[") != std::string_view::npos) {
    detail::for_each_match(wiki_link_regex(), text, on_wiki);
  }
}

}  // namespace vorlin::doc_graph
