/*
 * Parses JSON text into a value while counting how deeply arrays and objects nest. The library's
 * parser reports each token to a handler, which passes it on to the library's DOM builder unless
 * an opening bracket exceeds the limit. Either kind of failure leaves a fault in the handler, and
 * the caller gets that fault in place of the partly built value.
 */
#include "util/json_limits.h"

#include <optional>

namespace vorlin::util {
namespace {

// nlohmann prefixes its own category tag, "[json.exception.parse_error.101] ".
std::string without_category(std::string text) {
  if (text.starts_with("[json.exception.")) {
    const std::size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  return text;
}

// The library's own DOM builder, with a depth check in front: parsing stops at the first
// opening bracket too deep, so nothing deeper is ever built.
template <typename BasicJson>
class DepthLimitedSax {
 public:
  using number_integer_t = typename BasicJson::number_integer_t;
  using number_unsigned_t = typename BasicJson::number_unsigned_t;
  using number_float_t = typename BasicJson::number_float_t;
  using string_t = typename BasicJson::string_t;
  using binary_t = typename BasicJson::binary_t;

  // The false turns off the builder's exceptions, so a syntax error comes back as a false result
  // from parse_error.
  DepthLimitedSax(BasicJson& result, std::size_t max_depth)
      : dom_(result, false), max_depth_(max_depth) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(number_float_t value, const string_t& text) {
    return dom_.number_float(value, text);
  }
  bool string(string_t& value) { return dom_.string(value); }
  bool binary(binary_t& value) { return dom_.binary(value); }
  bool key(string_t& value) { return dom_.key(value); }
  bool start_object(std::size_t size) { return enter() && dom_.start_object(size); }
  // Leaving a container frees its level, so siblings do not add up: [[],[]] reaches depth 2, not
  // 3.
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t size) { return enter() && dom_.start_array(size); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& last_token,
                   const nlohmann::detail::exception& failure) {
    fault_ = JsonFault{false, without_category(failure.what())};
    return dom_.parse_error(position, last_token, failure);
  }

  const std::optional<JsonFault>& fault() const { return fault_; }

 private:
  // Runs before the builder sees the bracket. With a limit of 2, the third bracket of [[[ raises
  // the depth to 3, and the false returned here makes the parser stop without calling parse_error,
  // so the fault has to be recorded here.
  bool enter() {
    if (++depth_ <= max_depth_) return true;
    fault_ = JsonFault{true, "nests deeper than " + std::to_string(max_depth_) + " levels"};
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<BasicJson> dom_;
  std::size_t max_depth_;
  std::size_t depth_ = 0;
  std::optional<JsonFault> fault_;
};

template <typename BasicJson>
std::expected<BasicJson, JsonFault> parse_limited(std::string_view text, std::size_t max_depth) {
  // Declared before the handler, whose builder keeps a reference to it and fills it during the
  // parse.
  BasicJson result;
  DepthLimitedSax<BasicJson> sax(result, max_depth);
  const bool parsed = BasicJson::sax_parse(text, &sax);
  if (!parsed || sax.fault()) {
    // The fallback text covers a parse that failed without recording a fault.
    return std::unexpected(sax.fault().value_or(JsonFault{false, "the text is not JSON"}));
  }
  return result;
}

}  // namespace

std::expected<Json, JsonFault> parse_json_limited(std::string_view text, std::size_t max_depth) {
  return parse_limited<Json>(text, max_depth);
}

std::expected<OrderedJson, JsonFault> parse_ordered_json_limited(std::string_view text,
                                                                 std::size_t max_depth) {
  return parse_limited<OrderedJson>(text, max_depth);
}

}  // namespace vorlin::util
