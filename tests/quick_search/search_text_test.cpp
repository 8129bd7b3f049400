#include "quick_search/search_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlin::quick_search {
namespace {

struct LowerCase {
  const char* name;
  std::string text;
  std::string lowered;
};

// Texts whose lower case is as long as they are, longer (dotted capital I) or shorter (capital
// sharp s), short and long enough to be held outside the string itself.
TEST(SearchText, LowerCaseIsExactAndHoldsNoSlack) {
  const std::string body(400, 'x');
  const LowerCase cases[] = {
      {"ascii", "Get-ADComputer " + body, "get-adcomputer " + body},
      {"same length", "\xC3\x84rger " + body, "\xC3\xA4rger " + body},
      {"longer", "\xC4\xB0stanbul " + body, "i\xCC\x87stanbul " + body},
      {"shorter", "GRO\xE1\xBA\x9E " + body, "gro\xC3\x9F " + body},
      {"short longer", "\xC4\xB0\xC4\xB0", "i\xCC\x87i\xCC\x87"},
      {"empty", "", ""},
  };
  for (const auto& [name, text, lowered] : cases) {
    const std::string out = to_lower_case(text);
    EXPECT_EQ(out, lowered) << name;
    if (out.size() > 15) EXPECT_EQ(out.capacity(), out.size()) << name;
  }
}

}  // namespace
}  // namespace vorlin::quick_search
