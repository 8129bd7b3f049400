/*
 * Runs one table of texts through the plain and the ordered JSON parser, both with a depth limit,
 * and requires them to agree on acceptance. An accepted text must equal what the unlimited
 * Json::parse builds; a refused one must carry a readable description and a flag that tells excess
 * depth from other faults. The last test covers key order and a limit given by the caller.
 */
#include "util/json_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlin::util {
namespace {

std::string nested(std::size_t depth, std::string_view inner = "1") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

TEST(ParseJsonLimited, RefusesDeepTextsBeforeBuildingThem) {
  struct Case {
    const char* name;
    std::string text;
    const char* fault;  // nullptr: parsed
    bool too_deep;
  };
  // Each opening adds an object level, so the 1 sits 300 levels deep with no array involved.
  const std::string deep_object = [] {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "{\"a\":";
    return text + "1" + std::string(300, '}');
  }();
  std::string siblings = "[";
  // Each sibling is 255 deep and the outer bracket makes 256, so a count that failed to drop at
  // closing brackets would refuse this text. The final [] follows the last comma and keeps the
  // array valid.
  for (int i = 0; i < 10000; ++i) siblings += nested(kMaxJsonDepth - 1) + ",";
  siblings += "[]]";
  const std::vector<Case> cases{
      {"at the limit", nested(kMaxJsonDepth), nullptr, false},
      {"scalars add no level", "{\"a\":" + nested(kMaxJsonDepth - 1, "\"[[[[\"") + "}", nullptr,
       false},
      {"one past the limit", nested(kMaxJsonDepth + 1), "nests deeper than 256 levels", true},
      {"objects count as arrays do", deep_object, "nests deeper than 256 levels", true},
      {"a million deep, unclosed", std::string(1'000'000, '['), "nests deeper than 256 levels",
       true},
      {"siblings add no level", siblings, nullptr, false},
      {"not JSON", "{\"a\":", "syntax error", false},
      {"text after the value", "[1] x", "syntax error", false},
      {"a number too large", "[1e400]", "number overflow", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = parse_json_limited(c.text);
    const auto ordered = parse_ordered_json_limited(c.text);
    EXPECT_EQ(parsed.has_value(), ordered.has_value());
    if (c.fault == nullptr) {
      ASSERT_TRUE(parsed) << parsed.error().description;
      EXPECT_EQ(*parsed, Json::parse(c.text));
      continue;
    }
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().too_deep, c.too_deep);
    EXPECT_NE(parsed.error().description.find(c.fault), std::string::npos)
        << parsed.error().description;
    // The library's own exception prefix must not reach the caller.
    EXPECT_FALSE(parsed.error().description.starts_with("[json.exception"));
  }
}

TEST(ParseJsonLimited, KeepsTheKeyOrderOfOrderedValues) {
  const auto parsed = parse_ordered_json_limited(R"({"b":1,"a":[2]})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->dump(), R"({"b":1,"a":[2]})");
  // With a limit of 1, [[1]] opens a second level and fails, while [1] just fits.
  EXPECT_EQ(parse_json_limited("[[1]]", 1).error().description, "nests deeper than 1 levels");
  EXPECT_TRUE(parse_json_limited("[1]", 1));
}

}  // namespace
}  // namespace vorlin::util
