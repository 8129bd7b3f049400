/*
 * Checks small text conversions: percent coding in a strict and a lenient form, RFC 3339 times and
 * random UUIDs. Strict decoding gives no value for a malformed sequence, while lenient decoding
 * copies it through and goes on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "util/percent.h"
#include "util/time.h"
#include "util/uuid.h"

namespace vorlin::util {
namespace {

TEST(PercentDecode, DecodesAndRefusesMalformedSequences) {
  EXPECT_EQ(percent_decode("a%20b%2Fc"), "a b/c");
  // Decoding is a single pass: %25 becomes a percent sign, and the 41 after it is not read again
  // as an escape.
  EXPECT_EQ(percent_decode("%2541"), "%41");
  EXPECT_EQ(percent_decode("caf%C3%A9"), "caf\xC3\xA9");
  EXPECT_EQ(percent_decode("a+b"), "a+b");
  EXPECT_EQ(percent_decode("100%"), std::nullopt);
  EXPECT_EQ(percent_decode("%4"), std::nullopt);
  EXPECT_EQ(percent_decode("%zz"), std::nullopt);
}

TEST(PercentDecodeLenient, DecodesAndKeepsMalformedSequences) {
  EXPECT_EQ(percent_decode_lenient("a%20b%2Fc"), "a b/c");
  EXPECT_EQ(percent_decode_lenient("%2541"), "%41");
  EXPECT_EQ(percent_decode_lenient("caf%C3%a9"), "caf\xC3\xA9");
  EXPECT_EQ(percent_decode_lenient("a+b"), "a+b");
  EXPECT_EQ(percent_decode_lenient("100%"), "100%");
  EXPECT_EQ(percent_decode_lenient("%4"), "%4");
  EXPECT_EQ(percent_decode_lenient("%zz%41"), "%zzA");
  // The first percent sign is kept alone and scanning resumes at the next character, so %41 still
  // decodes to A.
  EXPECT_EQ(percent_decode_lenient("%%41"), "%A");
}

TEST(PercentEncode, KeepsUnreservedAndOptionallySlashes) {
  EXPECT_EQ(percent_encode("a b/c~"), "a%20b%2Fc~");
  EXPECT_EQ(percent_encode("a b/c", true), "a%20b/c");
  // Encoding must survive a round trip through the strict decoder, even for a bare percent sign.
  EXPECT_EQ(percent_decode(percent_encode("x%y\xC3\xA9/z")), "x%y\xC3\xA9/z");
}

TEST(Rfc3339, HasMillisecondsAndZ) {
  using namespace std::chrono;
  const sys_days day = 2026y / 12 / 16;
  // The 123456 microseconds are cut to 123 milliseconds.
  EXPECT_EQ(format_rfc3339_millis(day + 5h + 28min + 37s + 123456us), "2026-12-16T05:28:37.123Z");
  EXPECT_EQ(format_rfc3339_millis(day), "2026-12-16T00:00:00.000Z");
}

TEST(Uuid, IsRandomVersionFour) {
  // The fixed 4 is the version digit, and 8, 9, a or b marks the variant.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string a = random_uuid_v4();
  EXPECT_TRUE(std::regex_match(a, form)) << a;
  EXPECT_NE(a, random_uuid_v4());
}

}  // namespace
}  // namespace vorlin::util
