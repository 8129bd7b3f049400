#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlin::quick_search {

struct SearchOptions {
  bool exact = false;
  bool case_sensitive = false;
};

// A match's place in a text, in bytes.
struct Span {
  std::size_t start = 0;
  std::size_t length = 0;
};

// The web UI's query: in the normal mode its pattern is the terms, longest first; in the exact
// mode the phrase as whole words, its spaces standing for runs of white space.
struct SearchQuery {
  bool exact = false;
  bool case_sensitive = false;
  std::string phrase;
  std::vector<std::string> terms;
  // Exact mode: what the normalised fields must hold for the phrase to match; none when nothing
  // can be said.
  std::optional<std::string> content_hint;
  // The pattern's pieces as code points, folded unless case-sensitive: the alternatives in the
  // order they are tried, or the exact phrase.
  std::vector<std::u32string> alternatives;
  std::u32string exact_body;
  // The first bytes of the characters a match may begin with: the phrase's in the exact mode,
  // any alternative's in the normal mode.
  std::array<bool, 256> lead_bytes{};
};

// buildSearchQuery: none for a text with nothing to look for.
std::optional<SearchQuery> build_search_query(std::string_view text, SearchOptions options);

// The first match of the query's pattern at or after `from` (a character start).
std::optional<Span> next_match(const SearchQuery& query, std::string_view text, std::size_t from);

// Matches of the pattern, not overlapping, counting at most `limit`.
std::size_t count_matches(const SearchQuery& query, std::string_view text, std::size_t limit);

// The first place the literal text stands, compared as a Unicode pattern would with or without
// case.
std::optional<Span> find_literal(std::string_view text, std::string_view needle,
                                 bool case_sensitive);

}  // namespace vorlin::quick_search
