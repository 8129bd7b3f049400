/*
 * Checks trimming and searching for Unicode white space in UTF-8 text. Both must work on whole
 * code points: bytes that merely resemble part of a space are left alone, and spaces inside the
 * text survive a trim.
 */
#include "util/unicode_space.h"

#include <gtest/gtest.h>

namespace vorlin::util {
namespace {

TEST(UnicodeSpace, TrimsEveryWhiteSpaceCodePoint) {
  EXPECT_EQ(trim_unicode_white_space(" \t\r\n a b \v\f"), "a b");
  EXPECT_EQ(
      trim_unicode_white_space("\u00a0\u1680\u2000\u200a\u2028\u2029x\u202f\u205f\u3000\u0085"),
      "x");
  EXPECT_EQ(trim_unicode_white_space("   "), "");
  EXPECT_EQ(trim_unicode_white_space(""), "");
  // Zero-width space and BOM are not White_Space.
  EXPECT_EQ(trim_unicode_white_space("\u200bx\ufeff"), "\u200bx\ufeff");
}

TEST(UnicodeSpace, StrayBytesAreNeverSpace) {
  // As code points, 0x85 and 0xA0 are white space, but as single bytes they are malformed UTF-8
  // and stay.
  EXPECT_EQ(trim_unicode_white_space("\x85x\xa0"), "\x85x\xa0");
  // E2 80 begins the encoding of U+2028, yet without its third byte it is no space; the ordinary
  // spaces around it still go.
  EXPECT_EQ(trim_unicode_white_space(" \xe2\x80 "), "\xe2\x80");
  EXPECT_FALSE(contains_unicode_white_space("a\xc2"));
}

TEST(UnicodeSpace, FindsSpaceInside) {
  EXPECT_TRUE(contains_unicode_white_space("my file.ts"));
  EXPECT_TRUE(contains_unicode_white_space("a\u3000b"));
  EXPECT_FALSE(contains_unicode_white_space("src/main.py"));
}

struct TrimCase {
  const char* text;
  const char* trimmed;
};

class WhiteSpace : public testing::TestWithParam<TrimCase> {};

TEST_P(WhiteSpace, TrimsUnicodeWhiteSpaceAtBothEnds) {
  EXPECT_EQ(trim_unicode_white_space(GetParam().text), GetParam().trimmed);
}

// The last row shows that invalid bytes at the ends stop the trim, so the spaces next to them
// stay.
INSTANTIATE_TEST_SUITE_P(
    Table, WhiteSpace,
    testing::Values(TrimCase{"  word\t\n", "word"}, TrimCase{"\u3000\u00a0word\u2029", "word"},
                    TrimCase{" a b ", "a b"}, TrimCase{"   ", ""},
                    TrimCase{"\u200bword", "\u200bword"},  // zero width space is no white space
                    TrimCase{"\xff word \xff", "\xff word \xff"}));

}  // namespace
}  // namespace vorlin::util
