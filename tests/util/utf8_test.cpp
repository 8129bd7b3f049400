/*
 * Checks that malformed UTF-8 is replaced by U+FFFD while valid text passes unchanged, and that
 * the validity test agrees with the replacement. One table drives both functions, with rows longer
 * than a machine word for the fast path over ASCII.
 */
#include "util/utf8.h"

#include <gtest/gtest.h>

namespace vorlin::util {
namespace {

struct LossyCase {
  const char* name;
  std::string input;
  std::string expected;
};

class LossyUtf8 : public testing::TestWithParam<LossyCase> {};

TEST_P(LossyUtf8, ReplacesEachMaximalInvalidSubpart) {
  const auto& c = GetParam();
  EXPECT_EQ(lossy_utf8(c.input), c.expected);
  // Validity needs no column of its own: a text is valid exactly when the replacement leaves it as
  // it was.
  EXPECT_EQ(is_valid_utf8(c.input), c.input == c.expected);
}

// U+FFFD, the replacement character, as UTF-8.
const std::string R = "\xEF\xBF\xBD";

// The number of replacements follows how far a sequence could still have been valid. E2 80 is a
// proper start that was cut, so it gives one. C0 can never start a sequence, so C0 AF gives two.
// ED does not allow A0 after it, so ED A0 80 gives three, and F4 90 80 80 gives four in the same
// way.
INSTANTIATE_TEST_SUITE_P(
    Cases, LossyUtf8,
    testing::Values(LossyCase{"ascii", "plain", "plain"},
                    LossyCase{"multibyte", "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80",
                              "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80"},
                    LossyCase{"latin1", "caf\xE9!", "caf" + R + "!"},
                    LossyCase{"truncated_three_byte", "a\xE2\x80", "a" + R},
                    LossyCase{"truncated_then_ascii", "\xE2\x80z", R + "z"},
                    LossyCase{"overlong", "\xC0\xAF", R + R},
                    LossyCase{"surrogate", "\xED\xA0\x80", R + R + R},
                    LossyCase{"above_max", "\xF4\x90\x80\x80", R + R + R + R},
                    LossyCase{"lone_continuation", "\x80x", R + "x"}, LossyCase{"empty", "", ""},
                    // Past the first eight bytes, where ASCII is skipped a word at a time.
                    LossyCase{"ascii_words", "0123456789abcdefgh", "0123456789abcdefgh"},
                    LossyCase{"multibyte_between_words", "abcdefgh\xC3\xA9ijklmnop",
                              "abcdefgh\xC3\xA9ijklmnop"},
                    LossyCase{"invalid_inside_a_word",
                              "abcdefghab\xFF"
                              "defgh",
                              "abcdefghab" + R + "defgh"},
                    LossyCase{"truncated_after_words", "abcdefghijklmnop\xF0\x9F\x98",
                              "abcdefghijklmnop" + R}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vorlin::util
