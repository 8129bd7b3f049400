#include "shell/dispatcher.h"

#include <memory>

namespace vorlin::shell {

namespace {

template <class Handler>
auto guarded(const Handler& handler, const CommandCall& call) -> decltype(handler(call)) {
  try {
    return handler(call);
  } catch (const std::exception& failure) {
    return std::unexpected(command_error_to_invoke_error(command_error(500, failure.what())));
  } catch (...) {
    return std::unexpected(
        command_error_to_invoke_error(command_error(500, "Command failed unexpectedly")));
  }
}

// Runs inline or as a worker task, as the command's mode says.
template <class Handler, class Respond>
void run(CommandMode mode, WorkerPool& pool, Handler handler, std::shared_ptr<CommandCall> call,
         Respond respond) {
  if (mode == CommandMode::sync) return respond(guarded(handler, *call));
  pool.submit([handler = std::move(handler), call = std::move(call), respond = std::move(respond)] {
    respond(guarded(handler, *call));
  });
}

}  // namespace

Reply run_guarded(const CommandHandler& handler, const CommandCall& call) {
  return guarded(handler, call);
}

TextReply run_guarded(const TextCommandHandler& handler, const CommandCall& call) {
  return guarded(handler, call);
}

bool Dispatcher::dispatch_command(Invocation& invocation) {
  const CommandRoute* route = routes_.find(invocation.name);
  if (route == nullptr) return false;

  auto call =
      std::make_shared<CommandCall>(invocation.name, std::move(invocation.args), state_, app_);
  if (route->text_handler && invocation.respond_text) {
    run(route->mode, pool_, route->text_handler, std::move(call),
        std::move(invocation.respond_text));
  } else {
    run(route->mode, pool_, route->handler, std::move(call), std::move(invocation.respond));
  }
  return true;
}

}  // namespace vorlin::shell
