#include "shell/dispatcher.h"

#include <memory>

namespace vorlin::shell {

Reply run_guarded(const CommandHandler& handler, const CommandCall& call) {
  try {
    return handler(call);
  } catch (const std::exception& failure) {
    return std::unexpected(command_error_to_invoke_error(command_error(500, failure.what())));
  } catch (...) {
    return std::unexpected(
        command_error_to_invoke_error(command_error(500, "Command failed unexpectedly")));
  }
}

bool Dispatcher::dispatch_command(Invocation& invocation) {
  const CommandRoute* route = routes_.find(invocation.name);
  if (route == nullptr) return false;

  auto call =
      std::make_shared<CommandCall>(invocation.name, std::move(invocation.args), state_, app_);
  auto respond = std::move(invocation.respond);
  if (route->mode == CommandMode::sync) {
    respond(run_guarded(route->handler, *call));
    return true;
  }
  pool_.submit([handler = route->handler, call, respond = std::move(respond)] {
    respond(run_guarded(handler, *call));
  });
  return true;
}

}  // namespace vorlin::shell
