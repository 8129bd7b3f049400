/*
 * Holds write_json to the exact bytes of nlohmann's own compact dump, which serves as the
 * reference for scalars, escapes, invalid UTF-8, nesting and key order. The later tests repeat the
 * comparison on a text of several megabytes and on long arrays, where the writer takes other paths
 * than for small values.
 */
#include "util/json_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vorlin::util {
namespace {

// The reference is compact (indent -1), leaves non-ASCII characters unescaped, and replaces
// invalid UTF-8. The default strict handler would throw on the malformed strings below instead of
// giving a text to compare.
std::string nlohmann_text(const OrderedJson& value) {
  return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

TEST(JsonWriter, WritesWhatNlohmannWrites) {
  std::string controls;
  // Covers all 32 control characters, including NUL, which push_back keeps as an ordinary
  // character.
  for (int c = 0; c < 0x20; ++c) controls.push_back(static_cast<char>(c));
  controls += "\x7f \"quote\" back\\slash /slash";
  const std::vector<OrderedJson> values = {
      nullptr,
      true,
      false,
      0,
      -1,
      std::numeric_limits<std::int64_t>::min(),
      std::numeric_limits<std::int64_t>::max(),
      std::numeric_limits<std::uint64_t>::max(),
      1.5,
      0.1,
      1e300,
      -0.0,
      std::numeric_limits<double>::quiet_NaN(),
      "",
      controls,
      "C:\\Users\\a\\u00e9 \\\\u001F",
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBB\xBF",
      // Invalid UTF-8: a lone continuation, a cut sequence, an overlong form, a surrogate, a
      // sequence cut at the very end.
      "a\x80z \xE2\x82z \xC0\xAFz \xED\xA0\x80z \xF0\x9F\x98",
      "\xFF",
      OrderedJson::array(),
      OrderedJson::object(),
      OrderedJson::array({OrderedJson::array(), OrderedJson::object(), OrderedJson::array({1})}),
      OrderedJson::binary({1, 2, 3}),
  };
  for (const auto& value : values) {
    EXPECT_EQ(write_json(value), nlohmann_text(value)) << nlohmann_text(value);
    // Writing the value twice inside an array also checks the comma and that nothing is left over
    // from the first copy.
    EXPECT_EQ(write_json(OrderedJson::array({value, value})),
              nlohmann_text(OrderedJson::array({value, value})));
  }
}

TEST(JsonWriter, KeepsTheKeyOrderOfOrderedValuesAndSortsPlainOnes) {
  OrderedJson record = OrderedJson::object();
  // The empty key, the newline and the invalid byte show that keys go through the same escaping
  // and replacement as values.
  for (const char* key : {"path", "name", "content", "size", "lastModified", "", "\n", "a\xFFz"}) {
    record[key] = key;
  }
  record["nested"] = {{"z", 1}, {"a", {{"y", OrderedJson::object()}, {"b", OrderedJson::array()}}}};
  EXPECT_EQ(write_json(record), nlohmann_text(record));
  EXPECT_TRUE(write_json(record).starts_with(R"({"path":"path","name":"name","content")"));

  // Json keeps its keys sorted, so error comes before status although it was inserted second.
  const Json sorted = {{"status", 404}, {"error", "File not found"}};
  EXPECT_EQ(write_json(sorted), sorted.dump());
  EXPECT_EQ(write_json(sorted), R"({"error":"File not found","status":404})");
}

TEST(JsonWriter, WritesALargeTextUnchanged) {
  // Escapes sit near the start and on the very last character, so the long plain run between them
  // and the end of the text are both checked.
  std::string text(3 * 1024 * 1024 + 7, 'x');
  text[1000] = '\x01';
  text[text.size() - 1] = '"';
  const OrderedJson value = {{"content", text}};
  EXPECT_EQ(write_json(value), nlohmann_text(value));
}

// Long arrays are written in slices on several threads; the joins must not show.
TEST(JsonWriter, LongArraysWrittenInSlicesJoinUnchanged) {
  OrderedJson nodes = OrderedJson::array();
  OrderedJson edges = OrderedJson::array();
  for (int i = 0; i < 5000; ++i) {
    // The label runs through the 32 control characters and adds a backslash and an invalid byte,
    // so elements differ in written length and a misplaced join would change the text.
    nodes.push_back({{"id", "dir/" + std::to_string(i) + ".md"},
                     {"label", std::string(1, static_cast<char>(i % 0x20)) + "\\x\xFF"},
                     {"linkCount", i}});
    edges.push_back(OrderedJson::array({i, OrderedJson::object(), OrderedJson::array()}));
  }
  const OrderedJson graph = {{"nodes", nodes}, {"edges", edges}, {"empty", OrderedJson::array()}};
  EXPECT_EQ(write_json(graph), nlohmann_text(graph));
  // The array is written once inside an object and once as the top-level value.
  EXPECT_EQ(write_json(nodes), nlohmann_text(nodes));
}

}  // namespace
}  // namespace vorlin::util
