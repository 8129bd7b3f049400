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

auto closing_error() {
  return std::unexpected(command_error_to_invoke_error(command_error(500, kClosingMessage)));
}

// Runs inline or as a worker task, as the command's mode says. A pool that no longer takes work
// (the program is closing) answers with the closing refusal.
template <class Handler, class Respond>
void run(CommandMode mode, WorkerPool& pool, Handler handler, std::shared_ptr<CommandCall> call,
         Respond respond) {
  if (mode == CommandMode::sync) return respond(guarded(handler, *call));
  auto shared_respond = std::make_shared<Respond>(std::move(respond));
  const bool queued = pool.submit([handler = std::move(handler), call = std::move(call),
                                   shared_respond] { (*shared_respond)(guarded(handler, *call)); });
  if (!queued) (*shared_respond)(closing_error());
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

  const bool as_text = route->text_handler && invocation.respond_text;
  // Once the program is closing no new work starts, so none outlives the window.
  if (pool_.closed()) {
    if (as_text) {
      invocation.respond_text(closing_error());
    } else {
      invocation.respond(closing_error());
    }
    return true;
  }
  auto call =
      std::make_shared<CommandCall>(invocation.name, std::move(invocation.args), state_, app_);
  if (as_text) {
    run(route->mode, pool_, route->text_handler, std::move(call),
        std::move(invocation.respond_text));
  } else {
    run(route->mode, pool_, route->handler, std::move(call), std::move(invocation.respond));
  }
  return true;
}

}  // namespace vorlin::shell
