#pragma once

#include <functional>
#include <string>

#include "shell/app_handle.h"
#include "shell/command_routes.h"
#include "shell/managed_state.h"
#include "shell/worker_pool.h"

namespace vorlin::shell {

// One call from the page: the name, the JSON argument object and the responder that settles the
// page's pending call. The responder is called exactly once, from any thread.
struct Invocation {
  std::string name;
  Json args;
  std::function<void(Reply)> respond;
  // When set, commands that write their own text answer through it instead of `respond`.
  // NOLINTNEXTLINE(readability-redundant-member-init): aggregates may leave it out (-Wextra)
  std::function<void(TextReply)> respond_text = {};
};

// The answer to a command that arrives while the program is closing.
inline constexpr const char* kClosingMessage = "The program is closing";

class Dispatcher {
 public:
  Dispatcher(CommandRoutes routes, ManagedState& state, AppHandle& app, WorkerPool& pool)
      : routes_(std::move(routes)), state_(state), app_(app), pool_(pool) {}

  // True when the name is a command: the call has been answered, or a worker task will answer
  // it. False leaves the invocation unanswered for the caller to reject as unknown.
  bool dispatch_command(Invocation& invocation);

 private:
  CommandRoutes routes_;
  ManagedState& state_;
  AppHandle& app_;
  WorkerPool& pool_;
};

// Runs a handler, turning any escaping exception into a 500 rejection.
Reply run_guarded(const CommandHandler& handler, const CommandCall& call);
TextReply run_guarded(const TextCommandHandler& handler, const CommandCall& call);

}  // namespace vorlin::shell
