/*
 * Checks how stack_at_hand narrows a CSS font-family list by asking a callback about its families,
 * and that the list the program starts from is the one the web UI declares. The first test is a
 * table whose callback answers from a set and records the names it was asked about. The second
 * reads the style sheet from the source tree, which it finds relative to VORLIN_TEST_DATA_DIR.
 */
#include "shell/font_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace vorlin::shell {
namespace {

TEST(FontStack, LeavesOutOnlyTheNamedFamiliesNotAtHand) {
  struct Case {
    const char* label;
    const char* stack;
    std::set<std::string> at_hand;
    const char* kept;
  };
  const Case cases[] = {
      {"none at hand",
       R"(-apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif)",
       {},
       "sans-serif"},
      {"a quoted family at hand, asked for without quotes",
       R"(-apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif)",
       {"Segoe UI"},
       R"("Segoe UI", sans-serif)"},
      {"all at hand",
       R"(-apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif)",
       {"-apple-system", "BlinkMacSystemFont", "Segoe UI"},
       R"(-apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif)"},
      {"the order stays", "B, A, monospace", {"A", "B"}, "B, A, monospace"},
      {"generic families stay whatever the fonts",
       "serif, system-ui, monospace",
       {},
       "serif, system-ui, monospace"},
      {"a comma inside quotes",
       R"('Odd, Family', X, sans-serif)",
       {"Odd, Family"},
       R"('Odd, Family', sans-serif)"},
      {"spacing and empty entries", "  A ,, B,sans-serif ", {"B"}, "B, sans-serif"},
      {"nothing left", "A, B", {}, ""},
  };
  for (const Case& c : cases) {
    std::set<std::string> asked;
    // The callback must get bare names: "Segoe UI" is asked for without its quotes, yet keeps them
    // in the narrowed stack.
    const std::string kept = stack_at_hand(c.stack, [&](std::string_view family) {
      asked.emplace(family);
      return c.at_hand.contains(std::string(family));
    });
    EXPECT_EQ(kept, c.kept) << c.label;
    for (const std::string& family : asked) {
      EXPECT_EQ(family.find_first_of("\"'"), std::string::npos) << c.label << ": " << family;
    }
  }
}

// The stack the program narrows is the one the web UI declares.
TEST(FontStack, IsTheWebUisBodyStack) {
  std::ifstream file(std::string(VORLIN_TEST_DATA_DIR) + "/../../client/src/app/styles.css");
  ASSERT_TRUE(file) << "client/src/app/styles.css";
  std::stringstream text;
  text << file.rdbuf();
  // CSS takes either quote; the formatter writes single ones.
  std::string css = text.str();
  // The search below is a plain text match, so both sides need the same quotes; kBodyFontStack has
  // to use double ones.
  std::ranges::replace(css, '\'', '"');
  const std::string declared = "--font-body: " + std::string(kBodyFontStack) + ";";
  // The semicolon is part of the match, so a declaration that only begins with the constant's
  // families fails too.
  EXPECT_NE(css.find(declared), std::string::npos) << declared;
}

}  // namespace
}  // namespace vorlin::shell
