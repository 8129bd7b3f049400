#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <system_error>

#include "util/json.h"

namespace vorlin::shell {

// The one error type of the backend's commands: a fixed English message and an HTTP-like status.
struct CommandError {
  std::string message;
  std::uint16_t status = 500;
};

template <class T>
using CommandResult = std::expected<T, CommandError>;

inline CommandError command_error(std::uint16_t status, std::string message) {
  return CommandError{std::move(message), status};
}

// An input/output failure: status 500 with the platform's own description.
CommandError command_error_from_io(const std::error_code& error);

// {"error": message, "status": status}; "error" comes first in the text.
Json command_error_to_value(CommandError error);

// The rejection value every failed command answers with.
Json command_error_to_invoke_error(CommandError error);

}  // namespace vorlin::shell
