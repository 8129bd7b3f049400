/*
 * Finds Markdown and wiki links with two RE2 patterns and hands on the target each one captures.
 * The targets are views of the searched text, valid as long as it is; collect_raw_targets makes
 * copies.
 */
#include "doc_graph/link_patterns.h"

#include "util/unicode_space.h"

namespace vorlin::doc_graph {
namespace {

re2::RE2::Options pattern_options() {
  re2::RE2::Options options;
  options.set_encoding(re2::RE2::Options::EncodingUTF8);
  options.set_log_errors(false);
  return options;
}

bool ends_with_md(std::string_view text) {
  return text.ends_with(".md");
}

}  // namespace

namespace detail {

// Every group-1 match, left to right, non-overlapping.
void for_each_match(const re2::RE2& pattern, std::string_view text,
                    const std::function<void(std::string_view)>& take) {
  const re2::StringPiece input(text.data(), text.size());
  // The whole match, which tells where to search on, and the captured target.
  re2::StringPiece groups[2];
  std::size_t position = 0;
  while (position <= text.size() &&
         pattern.Match(input, position, text.size(), re2::RE2::UNANCHORED, groups, 2)) {
    take(std::string_view(groups[1].data(), groups[1].size()));
    const auto end = static_cast<std::size_t>(groups[0].data() - text.data()) + groups[0].size();
    // Neither pattern matches the empty text, so every match moves on.
    position = end > position ? end : position + 1;
  }
}

}  // namespace detail

const re2::RE2& markdown_link_regex() {
  // Compiled once, on the first call, even when threads arrive together. "[a](b.md#top)" gives
  // "b.md#top"; "[a](b.png)" does not match. The label must stay on one line.
  static const re2::RE2 pattern(R"(\[[^\r\n]*?\]\(([^)]+\.md[^)]*)\))", pattern_options());
  return pattern;
}

const re2::RE2& wiki_link_regex() {
  // "[[guide|The guide]]" gives "guide"; the part behind the bar is not captured.
  static const re2::RE2 pattern(R"(\[\[([^\]|]+?)(?:\|[^\]]+)?\]\])", pattern_options());
  return pattern;
}

std::vector<std::string> collect_raw_targets(std::string_view text) {
  std::vector<std::string> targets;
  for_each_raw_target(
      text, [&](std::string_view target) { targets.emplace_back(target); },
      [&](std::string_view target) {
        std::string wiki(util::trim_unicode_white_space(target));
        // A fragment is not cut here: "guide#setup" comes out as "guide#setup.md".
        if (!ends_with_md(wiki)) wiki += ".md";
        targets.push_back(std::move(wiki));
      });
  return targets;
}

}  // namespace vorlin::doc_graph
