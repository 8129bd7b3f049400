/*
 * Compiles typed text into a pattern of code points and scans UTF-8 text for it.
 * build_search_query folds the pattern once and fills a table of possible first bytes; the
 * scanners skip bytes outside that table and run the full comparison only at the rest. next_match
 * picks the whole-word scanner or the one for alternatives, and count_matches repeats it from the
 * end of each match. Spans are byte offsets into the text as passed in, which is not normalised
 * first.
 */
#include "quick_search/search_query.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "quick_search/search_text.h"

namespace vorlin::quick_search {
namespace {

// Folding here maps one code point to one, so pattern and text can be compared step by step
// without either side running ahead.
std::u32string code_points(std::string_view text, bool fold) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const char32_t c = decode_at(text, at, length);
    out.push_back(fold ? fold_case(c) : c);
    at += length;
  }
  return out;
}

// Matches a sequence of code points at `at`; a space in an exact body stands for one or more
// white space characters. The end of the match, or none.
std::optional<std::size_t> match_at(std::string_view text, std::size_t at,
                                    const std::u32string& pattern, bool fold, bool spaces) {
  for (const char32_t wanted : pattern) {
    if (at >= text.size()) return std::nullopt;
    std::size_t length = 1;
    const auto byte = static_cast<unsigned char>(text[at]);
    char32_t c = byte < 0x80 ? byte : decode_at(text, at, length);
    // With the phrase "a b" and the text "a\n\tb", this one pattern space takes both the line
    // break and the tab, and the next round compares 'b'.
    if (spaces && wanted == U' ') {
      if (!is_script_space(c)) return std::nullopt;
      // Greedy is exact here: the phrase never has a space before another space or its end.
      do {
        at += length;
        if (at >= text.size()) break;
        length = 1;
        c = decode_at(text, at, length);
      } while (is_script_space(c));
      continue;
    }
    if ((fold ? fold_case(c) : c) != wanted) return std::nullopt;
    at += length;
  }
  return at;
}

// Which lead bytes may start a character that matches the code point: itself and, with case
// folding, every character that folds to what it folds to.
using LeadBytes = std::array<bool, 256>;

// The inverse of fold_case: under a folded character stand the others that fold to it, so 'k'
// lists 'K' and the Kelvin sign U+212A. The first call walks all of Unicode, and later calls share
// the result.
const std::unordered_map<char32_t, std::u32string>& folding_classes() {
  static const auto classes = [] {
    std::unordered_map<char32_t, std::u32string> map;
    for (char32_t c = 0x80; c < 0x110000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      if (const char32_t folded = fold_case(c); folded != c) map[folded].push_back(c);
    }
    for (char32_t c = 'A'; c <= 'Z'; ++c) map[c + 0x20].push_back(c);
    return map;
  }();
  return classes;
}

// With `fold`, `first` must already be folded, as the classes are keyed that way. For 's' the
// table gets 0x73, 0x53 and 0xC5, the last being the first byte of the long s.
LeadBytes lead_bytes_of(char32_t first, bool fold) {
  LeadBytes leads{};
  const auto add = [&](char32_t c) {
    std::string bytes;
    append_utf8(bytes, c);
    leads[static_cast<unsigned char>(bytes[0])] = true;
  };
  if (!fold) {
    add(first);
    return leads;
  }
  const auto& classes = folding_classes();
  if (const auto found = classes.find(first); found != classes.end()) {
    for (const char32_t c : found->second) add(c);
  }
  add(first);
  return leads;
}

LeadBytes all_bytes() {
  LeadBytes leads{};
  leads.fill(true);
  return leads;
}

// Steps back a whole character, since the last byte of a multi-byte letter says nothing about its
// class. The start of the text counts as a boundary.
bool word_before(std::string_view text, std::size_t at, bool fold) {
  if (at == 0) return false;
  const std::size_t start = previous_start(text, at);
  std::size_t length = 1;
  return is_word_character(decode_at(text, start, length), fold);
}

bool word_at(std::string_view text, std::size_t at, bool fold) {
  if (at >= text.size()) return false;
  std::size_t length = 1;
  return is_word_character(decode_at(text, at, length), fold);
}

std::size_t next_character(std::string_view text, std::size_t at) {
  std::size_t length = 1;
  decode_at(text, at, length);
  return at + length;
}

// Both neighbours must be non-word characters, so "cat" is found in neither "concat" nor "cats".
// The rule also holds for a phrase that starts with punctuation: "#x" is not found in "a#x".
std::optional<Span> next_exact(const SearchQuery& query, std::string_view text, std::size_t from) {
  const bool fold = !query.case_sensitive;
  const auto& body = query.exact_body;
  const auto& leads = query.lead_bytes;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = from; at < text.size();) {
    while (at < text.size() && !leads[bytes[at]]) ++at;
    if (at >= text.size()) break;
    if (const auto end = match_at(text, at, body, fold, true);
        end && !word_at(text, *end, fold) && !word_before(text, at, fold)) {
      return Span{at, *end - at};
    }
    // Moves on by one character, not past the rejected match. For the phrase "a a" in "aa a a",
    // the match at byte 1 fails the word test, and the good one at byte 3 overlaps it.
    at = next_character(text, at);
  }
  return std::nullopt;
}

// The earliest position wins, whichever term matches there. Order matters only at a shared
// position: with "foo" and "foobar", the text "foobar" yields six bytes because the longer term is
// tried first.
std::optional<Span> next_alternative(const SearchQuery& query, std::string_view text,
                                     std::size_t from) {
  const bool fold = !query.case_sensitive;
  const auto& leads = query.lead_bytes;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = from; at < text.size(); at = next_character(text, at)) {
    // Lead bytes only start characters, so this stops at a character start.
    while (at < text.size() && !leads[bytes[at]]) ++at;
    if (at >= text.size()) break;
    for (const auto& alternative : query.alternatives) {
      if (const auto end = match_at(text, at, alternative, fold, false)) {
        return Span{at, *end - at};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// An input of "---" gives a query in exact mode, which keeps punctuation, but none in normal mode,
// where it normalises to nothing.
std::optional<SearchQuery> build_search_query(std::string_view text, SearchOptions options) {
  SearchQuery query;
  query.exact = options.exact;
  query.case_sensitive = options.case_sensitive;
  const bool fold = !options.case_sensitive;
  if (options.exact) {
    query.phrase = collapse_white_space(text);
    if (query.phrase.empty()) return std::nullopt;
    query.terms = {query.phrase};
    query.exact_body = code_points(query.phrase, fold);
    query.lead_bytes = lead_bytes_of(query.exact_body.front(), fold);
    // Folding never turns a character into a space, so spaces still mark the gaps.
    if (is_ascii(query.phrase)) {
      // Beyond ASCII, lower-casing and folding can differ, so a hint could rule out a text the
      // pattern matches. "Foo: bar" gives "foo bar"; "***" normalises to nothing and leaves the
      // hint unset.
      auto hint = normalize_search_text(query.phrase, false);
      if (!hint.empty()) query.content_hint = std::move(hint);
    }
    return query;
  }
  query.phrase = normalize_search_text(text, options.case_sensitive);
  if (query.phrase.empty()) return std::nullopt;
  // A pasted text can hold tens of thousands of words: distinct by hashing, not by search.
  std::unordered_set<std::string_view> seen;
  const std::string_view phrase = query.phrase;
  // Normalising leaves no outer or double spaces, so each term is non-empty. For "ab cd", `at`
  // goes 0, 3, 6, and 6 is past the size of 5, which ends the loop.
  for (std::size_t at = 0; at <= phrase.size();) {
    const std::size_t space = std::min(phrase.find(' ', at), phrase.size());
    const std::string_view term = phrase.substr(at, space - at);
    if (seen.insert(term).second) query.terms.emplace_back(term);
    at = space + 1;
  }
  std::vector<std::pair<std::size_t, const std::string*>> ordered;
  ordered.reserve(query.terms.size());
  // These pointers stay valid because query.terms no longer grows from here on.
  for (const auto& term : query.terms) ordered.emplace_back(utf16_length(term), &term);
  std::ranges::stable_sort(ordered, std::greater<>{},
                           [](const auto& sized) { return sized.first; });
  for (const auto& [length, term] : ordered) {
    query.alternatives.push_back(code_points(*term, fold));
    const auto& alternative = query.alternatives.back();
    // An empty term would match anywhere.
    const auto leads = alternative.empty() ? all_bytes() : lead_bytes_of(alternative.front(), fold);
    // One table serves all the alternatives, so a hit says only that some term may begin there.
    for (std::size_t byte = 0; byte < leads.size(); ++byte) query.lead_bytes[byte] |= leads[byte];
  }
  return query;
}

std::optional<Span> next_match(const SearchQuery& query, std::string_view text, std::size_t from) {
  if (query.exact) return next_exact(query, text, from);
  return next_alternative(query, text, from);
}

// Resuming at the end of a match keeps matches apart: "aa" counts twice in "aaaa", not three
// times.
std::size_t count_matches(const SearchQuery& query, std::string_view text, std::size_t limit) {
  std::size_t count = 0;
  for (auto span = next_match(query, text, 0); span && count < limit;
       span = next_match(query, text, span->start + span->length)) {
    ++count;
  }
  return count;
}

// White space and punctuation must stand exactly as in the needle, with no word boundaries asked
// for, and an empty needle finds nothing. Without case, the span has the length of the text found:
// "k" on a Kelvin sign gives three bytes.
std::optional<Span> find_literal(std::string_view text, std::string_view needle,
                                 bool case_sensitive) {
  if (needle.empty()) return std::nullopt;
  if (case_sensitive) {
    const auto at = text.find(needle);
    if (at == std::string_view::npos) return std::nullopt;
    return Span{at, needle.size()};
  }
  const auto pattern = code_points(needle, true);
  const auto leads = lead_bytes_of(pattern.front(), true);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = 0; at < text.size();) {
    while (at < text.size() && !leads[bytes[at]]) ++at;
    if (at >= text.size()) break;
    if (const auto end = match_at(text, at, pattern, true, false)) return Span{at, *end - at};
    at = next_character(text, at);
  }
  return std::nullopt;
}

}  // namespace vorlin::quick_search
