/*
 * Runs parse_semantic_version over a table of texts and compares the whole optional result, so a
 * wrong number, pre-release text or build text fails as surely as a wrong verdict. Valid and
 * invalid texts are two instantiations of the same test, and an invalid one expects nullopt.
 */
#include "config/semantic_version.h"

#include <gtest/gtest.h>

namespace vorlin::config {
namespace {

struct VersionCase {
  const char* text;
  std::optional<SemanticVersion> version;
};

// gtest finds this overload by argument-dependent lookup. The quotes make a blank at either end of
// the text visible in a failure message.
void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ParseSemanticVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(ParseSemanticVersion, AcceptsOnlyWholeValidVersions) {
  EXPECT_EQ(parse_semantic_version(GetParam().text), GetParam().version) << GetParam().text;
}

// Build identifiers may start with a zero, as in "build.01", and the largest 64-bit number still
// fits.
INSTANTIATE_TEST_SUITE_P(
    Valid, ParseSemanticVersion,
    testing::Values(VersionCase{"0.1.3", SemanticVersion{0, 1, 3, "", ""}},
                    VersionCase{"10.20.30", SemanticVersion{10, 20, 30, "", ""}},
                    VersionCase{"1.0.0-alpha.1", SemanticVersion{1, 0, 0, "alpha.1", ""}},
                    VersionCase{"1.0.0-0.3.7", SemanticVersion{1, 0, 0, "0.3.7", ""}},
                    VersionCase{"1.0.0+build.01", SemanticVersion{1, 0, 0, "", "build.01"}},
                    VersionCase{"1.0.0-rc-1+sha.5114f85",
                                SemanticVersion{1, 0, 0, "rc-1", "sha.5114f85"}},
                    VersionCase{"18446744073709551615.0.0",
                                SemanticVersion{18446744073709551615ULL, 0, 0, "", ""}}));

// A leading zero is refused in the three numbers and in a numeric pre-release identifier such as
// "01". 18446744073709551616 is one above the 64-bit maximum and must be rejected, not wrapped to
// 0.
INSTANTIATE_TEST_SUITE_P(
    Invalid, ParseSemanticVersion,
    testing::Values(VersionCase{"", std::nullopt}, VersionCase{"1.2", std::nullopt},
                    VersionCase{"1.2.3.4", std::nullopt}, VersionCase{"v1.2.3", std::nullopt},
                    VersionCase{"01.2.3", std::nullopt}, VersionCase{"1.02.3", std::nullopt},
                    VersionCase{"1..3", std::nullopt}, VersionCase{"1.2.3-", std::nullopt},
                    VersionCase{"1.2.3+", std::nullopt}, VersionCase{"1.2.3-01", std::nullopt},
                    VersionCase{"1.2.3-a..b", std::nullopt}, VersionCase{"1.2.3-a_b", std::nullopt},
                    VersionCase{" 1.2.3", std::nullopt}, VersionCase{"1.2.3 ", std::nullopt},
                    VersionCase{"1.2.-3", std::nullopt},
                    VersionCase{"18446744073709551616.0.0", std::nullopt}));

}  // namespace
}  // namespace vorlin::config
