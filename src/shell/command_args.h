#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.h"

namespace vorlin::shell {

// A rejection value: the JSON the page's pending call is rejected with.
using Rejection = Json;

template <class T>
using Arg = std::expected<T, Rejection>;

// Reads one command's JSON arguments by camelCase key. Keys it is not asked for are ignored;
// absent and null count the same for optional arguments. Failures are the plain-text rejections
// that name the command and the key.
class CommandArgs {
 public:
  CommandArgs(std::string_view command, const Json& args);

  Arg<std::string> text(std::string_view key) const;
  Arg<std::optional<std::string>> optional_text(std::string_view key) const;
  Arg<bool> boolean(std::string_view key) const;
  Arg<std::optional<bool>> optional_boolean(std::string_view key) const;
  // Any JSON value; absent or null give none.
  Arg<std::optional<Json>> any(std::string_view key) const;
  Arg<std::optional<std::vector<std::string>>> optional_text_list(std::string_view key) const;

  std::string_view command() const { return command_; }

 private:
  const Json* find(std::string_view key) const;
  Rejection missing(std::string_view key) const;
  Rejection wrong_type(std::string_view key, std::string_view expected, const Json& found) const;

  std::string command_;
  const Json& args_;
};

// The rejection for a managed value that is not registered.
Rejection unmanaged_state(std::string_view command, std::string_view parameter);

}  // namespace vorlin::shell
