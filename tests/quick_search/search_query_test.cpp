#include "quick_search/search_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlin::quick_search {
namespace {

// A pasted text of 40,000 distinct words, each written twice: the terms keep the order of first
// appearance, once each, and the pattern tries the longest first, equal lengths in their order.
TEST(BuildSearchQuery, ManyDistinctTermsKeepTheirOrderAndLongestComeFirst) {
  constexpr std::size_t kTerms = 40'000;
  std::vector<std::string> words;
  std::string text;
  for (std::size_t i = 0; i < kTerms; ++i) {
    words.push_back("w" + std::to_string(i));
    text += words.back() + ", ";
  }
  for (std::size_t i = kTerms; i-- > 0;) text += "W" + std::to_string(i) + " ";

  const auto query = build_search_query(text, {});
  ASSERT_TRUE(query);
  EXPECT_EQ(query->terms, words);
  ASSERT_EQ(query->alternatives.size(), kTerms);
  // w10000…w39999 (six characters) first, then w1000…w9999, w100…w999, w10…w99 and w0…w9.
  const auto alternative = [&](std::size_t at) { return query->alternatives[at]; };
  EXPECT_EQ(alternative(0), U"w10000");
  EXPECT_EQ(alternative(29'999), U"w39999");
  EXPECT_EQ(alternative(30'000), U"w1000");
  EXPECT_EQ(alternative(kTerms - 10), U"w0");
  EXPECT_EQ(alternative(kTerms - 1), U"w9");

  const std::string document = "only w39999 here";
  const auto span = next_match(*query, document, 0);
  ASSERT_TRUE(span);
  EXPECT_EQ(document.substr(span->start, span->length), "w39999");
}

}  // namespace
}  // namespace vorlin::quick_search
