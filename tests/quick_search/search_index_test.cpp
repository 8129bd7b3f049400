#include "quick_search/search_index.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace vorlin::quick_search {
namespace {

// More documents than one thread's share of the ranking, their texts read when needed (as the
// content cache serves them), so that a search can be stopped halfway through.
class StoppedSearch {
 public:
  static constexpr std::size_t kDocuments = 700;

  StoppedSearch() {
    std::vector<IndexedDocument> documents;
    for (std::size_t i = 0; i < kDocuments; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "d%03zu.md", i);
      documents::MarkdownFileEntry entry;
      entry.path = entry.name = name;
      entry.dir = ".";
      entry.content = i % 7 == 0 ? "Run Remove-Computer to remove computer accounts" : "other text";
      texts_[entry.path] = *entry.content;
      documents.push_back(index_document(std::move(entry), false));
    }
    index_ = SearchIndex(std::move(documents), [this](const documents::MarkdownFileEntry& entry) {
      // The ranking reads from several threads at once.
      if (reads_left_.fetch_sub(1) == 0) stopper_.request_stop();
      return std::optional<std::string>(texts_.at(entry.path));
    });
  }

  // Stops the next search once it has read `reads` texts.
  void stop_after_reads(std::size_t reads) {
    stopper_ = std::stop_source();
    reads_left_ = static_cast<std::int64_t>(reads);
    if (reads == 0) stopper_.request_stop();
  }

  std::optional<std::vector<std::string>> search(const std::string& text, SearchOptions options) {
    const auto hits = index_.search(build_search_query(text, options), 2, stopper_.get_token());
    reads_left_ = kNoStop;
    stopper_ = std::stop_source();
    if (!hits) return std::nullopt;
    std::vector<std::string> shown;
    for (const auto& hit : *hits)
      shown.push_back(hit.document->entry.path + ": " + hit.match_snippet);
    return shown;
  }

 private:
  std::map<std::string, std::string> texts_;
  SearchIndex index_;
  std::stop_source stopper_;
  static constexpr std::int64_t kNoStop = std::numeric_limits<std::int64_t>::max();
  std::atomic<std::int64_t> reads_left_{kNoStop};
};

constexpr SearchOptions kNormal{};
constexpr SearchOptions kExact{.exact = true, .case_sensitive = false};
constexpr SearchOptions kCased{.exact = false, .case_sensitive = true};

// A search typed over stops with no answer, and what it learnt before it stopped leaves the
// searches after it as right as a fresh index's.
TEST(SearchIndexStop, AStoppedSearchAnswersNothingAndMisleadsNoLaterOne) {
  struct Case {
    const char* stopped;
    std::size_t reads;
    const char* next;
    SearchOptions options;
  };
  const Case cases[] = {
      {"", 0, "", kNormal},
      {"remove", 0, "remove computer", kNormal},
      {"Remove", 1, "Remove", kCased},
      {"Remov", 1, "Remove", kCased},
      {"Remove Comp", 3, "Remove Computer", kCased},
      {"remove", 1, "remove computer", kExact},
  };
  for (const auto& [stopped, reads, next, options] : cases) {
    SCOPED_TRACE(std::string(stopped) + " then " + next);
    StoppedSearch typing;
    typing.stop_after_reads(reads);
    EXPECT_EQ(typing.search(stopped, options), std::nullopt);
    const auto expected = StoppedSearch().search(next, options);
    ASSERT_TRUE(expected.has_value());
    EXPECT_FALSE(expected->empty());
    EXPECT_EQ(typing.search(next, options), expected);
  }
}

}  // namespace
}  // namespace vorlin::quick_search
