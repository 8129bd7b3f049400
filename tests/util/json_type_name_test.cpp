/*
 * Checks that a text gets the same type name from Json and OrderedJson, and that negative,
 * unsigned and floating values, which nlohmann stores as separate kinds, share one name.
 */
#include <gtest/gtest.h>

#include "util/json.h"

namespace vorlin::util {
namespace {

TEST(JsonTypeName, NamesEachParsedKindAlikeForBothJsonForms) {
  const std::pair<const char*, const char*> cases[] = {
      {"null", "null"},    {"true", "a boolean"}, {"-3", "a number"},  {"3", "a number"},
      {"2.5", "a number"}, {"\"x\"", "a string"}, {"[1]", "an array"}, {"{}", "an object"},
  };
  for (const auto& [text, name] : cases) {
    EXPECT_EQ(json_type_name(Json::parse(text)), name) << text;
    EXPECT_EQ(json_type_name(OrderedJson::parse(text)), name) << text;
  }
}

}  // namespace
}  // namespace vorlin::util
