#include "shell/command_error.h"

namespace vorlin::shell {

CommandError command_error_from_io(const std::error_code& error) {
  return CommandError{error.message() + " (os error " + std::to_string(error.value()) + ")", 500};
}

Json command_error_to_value(CommandError error) {
  // Json keeps its keys sorted, so the text lists "error" before "status".
  Json value = Json::object();
  value["status"] = error.status;
  value["error"] = std::move(error.message);
  return value;
}

Json command_error_to_invoke_error(CommandError error) {
  try {
    return command_error_to_value(std::move(error));
  } catch (const std::exception& failure) {
    return Json(failure.what());
  }
}

}  // namespace vorlin::shell
