/*
 * Checks that PreviewState keeps one page per id: storing again replaces it, and removing an
 * unknown id changes nothing.
 */
#include "export/preview_state.h"

#include <gtest/gtest.h>

namespace vorlin::exports {
namespace {

TEST(PreviewState, StoresFetchesReplacesAndRemovesById) {
  PreviewState previews;
  EXPECT_FALSE(previews.fetch("a").has_value());
  ASSERT_TRUE(previews.store("a", "<p>one</p>"));
  ASSERT_TRUE(previews.store("b", "<p>two</p>"));
  EXPECT_EQ(previews.fetch("a"), "<p>one</p>");
  // Fetching copies: the page stays for a reload.
  EXPECT_EQ(previews.fetch("a"), "<p>one</p>");

  ASSERT_TRUE(previews.store("a", "<p>again</p>"));
  EXPECT_EQ(previews.fetch("a"), "<p>again</p>");
  // Storing "a" a second time replaced its page, so there are two entries and not three.
  EXPECT_EQ(previews.size(), 2U);

  previews.remove("a");
  previews.remove("never stored");
  EXPECT_FALSE(previews.fetch("a").has_value());
  EXPECT_EQ(previews.fetch("b"), "<p>two</p>");
  EXPECT_EQ(previews.size(), 1U);
}

TEST(PreviewState, KeepsAnEmptyPage) {
  PreviewState previews;
  ASSERT_TRUE(previews.store("id", ""));
  // An empty page is a present value, distinct from the empty optional of an unknown id.
  EXPECT_EQ(previews.fetch("id"), "");
}

}  // namespace
}  // namespace vorlin::exports
