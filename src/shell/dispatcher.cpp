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

  auto respond = std::move(invocation.respond);
  // Once the program is closing no new work starts, so none outlives the window.
  if (pool_.closed()) {
    respond(std::unexpected(command_error_to_invoke_error(command_error(500, kClosingMessage))));
    return true;
  }
  auto call =
      std::make_shared<CommandCall>(invocation.name, std::move(invocation.args), state_, app_);
  if (route->mode == CommandMode::sync) {
    respond(run_guarded(route->handler, *call));
    return true;
  }
  auto shared_respond = std::make_shared<std::function<void(Reply)>>(std::move(respond));
  const bool queued = pool_.submit([handler = route->handler, call, shared_respond] {
    (*shared_respond)(run_guarded(handler, *call));
  });
  if (!queued) {
    (*shared_respond)(
        std::unexpected(command_error_to_invoke_error(command_error(500, kClosingMessage))));
  }
  return true;
}

}  // namespace vorlin::shell
