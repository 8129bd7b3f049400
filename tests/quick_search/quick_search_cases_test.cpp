/*
 * Runs the searches of a JSON case table against an index built from the table's own files, and
 * compares results, snippets and locations as JSON. The typing test keeps one index through a
 * series of prefixes and sets each answer beside that of a new index, so nothing kept from earlier
 * searches may change a result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quick_search/search_index.h"
#include "quick_search/search_text.h"
#include "util/json.h"

// The case table the web UI's search runs too: both must give these results, snippets and
// located matches exactly.
namespace vorlin::quick_search {
namespace {

// If the file cannot be opened the text stays empty, and Json::parse throws on it, so the tests
// cannot pass without their table.
Json load_cases() {
  std::ifstream in(std::string(VORLIN_TEST_DATA_DIR) + "/quick_search/cases.json");
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// Parsed on the first call and kept until the program ends, so references into it stay valid.
const Json& cases() {
  static const Json loaded = load_cases();
  return loaded;
}

SearchIndex case_index() {
  std::vector<IndexedDocument> documents;
  for (const auto& file : cases()["files"]) {
    documents::MarkdownFileEntry entry;
    entry.path = file["path"].get<std::string>();
    // "sub/c.md" gives the name c.md and the folder sub; a path without a slash gets the folder
    // ".".
    const auto slash = entry.path.rfind('/');
    entry.name = slash == std::string::npos ? entry.path : entry.path.substr(slash + 1);
    entry.dir = slash == std::string::npos ? "." : entry.path.substr(0, slash);
    entry.content = file["content"].get<std::string>();
    documents.push_back(index_document(std::move(entry)));
  }
  return SearchIndex(std::move(documents));
}

SearchOptions options_of(const Json& item) {
  return {item["exact"].get<bool>(), item["caseSensitive"].get<bool>()};
}

// Keeps the order of the hits, so comparing the arrays checks the ranking too.
Json shown(const std::vector<SearchHit>& hits) {
  Json out = Json::array();
  for (const auto& hit : hits) {
    out.push_back({{"path", hit.document->entry.path}, {"matchSnippet", hit.match_snippet}});
  }
  return out;
}

std::string describe(const Json& item) {
  return item["text"].get<std::string>() + (item["exact"].get<bool>() ? " exact" : "") +
         (item["caseSensitive"].get<bool>() ? " match case" : "");
}

TEST(QuickSearchCases, GiveTheTablesResultsSnippetsAndLocations) {
  auto index = case_index();
  for (const auto& search : cases()["searches"]) {
    SCOPED_TRACE(describe(search));
    const auto text = search["text"].get<std::string>();
    Json expected = Json::array();
    for (const auto& result : search["results"]) {
      expected.push_back({{"path", result["path"]}, {"matchSnippet", result["matchSnippet"]}});
    }
    EXPECT_EQ(shown(index.search(text, options_of(search), 2)), expected);
    for (const auto& result : search["results"]) {
      const auto location =
          index.locate(result["path"].get<std::string>(), text, options_of(search));
      // No location becomes JSON null, so that it can be compared with the table's entry.
      const Json got = location
                           ? Json{{"query", location->query}, {"occurrence", location->occurrence}}
                           : Json(nullptr);
      EXPECT_EQ(got, result["location"]) << result["path"];
    }
  }
}

// Each prefix of a typed text, with what the earlier keystrokes taught the index, gives what a
// fresh index gives; so does deleting back in the other mode.
TEST(QuickSearchCases, TypingGivesWhatAFreshSearchGives) {
  for (const auto& typed : cases()["typed"]) {
    SCOPED_TRACE(describe(typed));
    const auto text = typed["text"].get<std::string>();
    std::vector<std::size_t> ends;
    // Steps by whole characters so that no prefix ends inside a UTF-8 sequence: "né" gives the
    // ends 1 and 3, not 2.
    for (std::size_t at = 0; at < text.size();) {
      std::size_t length = 1;
      decode_at(text, at, length);
      at += length;
      ends.push_back(at);
    }
    auto typing = case_index();
    const auto options = options_of(typed);
    for (const auto end : ends) {
      const auto prefix = text.substr(0, end);
      auto fresh = case_index();
      EXPECT_EQ(shown(typing.search(prefix, options, 2)), shown(fresh.search(prefix, options, 1)))
          << prefix;
    }
    // Flips exact but keeps the case setting. The index still holds what the forward pass left in
    // it, now met by ever shorter prefixes.
    const SearchOptions other{!options.exact, options.case_sensitive};
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
      const auto prefix = text.substr(0, *end);
      auto fresh = case_index();
      EXPECT_EQ(shown(typing.search(prefix, other, 2)), shown(fresh.search(prefix, other, 1)))
          << prefix;
    }
  }
}

// Content made only of white space counts as empty.
TEST(QuickSearchCases, EmptyContentHasNoPreview) {
  EXPECT_EQ(search_snippet(" \n\t ", nullptr), NO_PREVIEW_TEXT);
}

}  // namespace
}  // namespace vorlin::quick_search
