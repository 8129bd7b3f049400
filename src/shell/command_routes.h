#pragma once

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "shell/app_handle.h"
#include "shell/command_args.h"
#include "shell/command_error.h"
#include "shell/managed_state.h"
#include "util/json.h"

namespace vorlin::shell {

// A command's outcome: the JSON result, or the rejection value. Results keep their records'
// key order.
using Reply = std::expected<OrderedJson, Rejection>;

enum class CommandMode { sync, async };

// What a command body is handed: its JSON arguments, the managed values and the application.
class CommandCall {
 public:
  CommandCall(std::string name, Json args, ManagedState& state, AppHandle& app)
      : name_(std::move(name)), args_(std::move(args)), state_(state), app_(app) {}

  const std::string& name() const { return name_; }
  CommandArgs args() const { return CommandArgs(name_, args_); }
  AppHandle& app() const { return app_; }

  // A managed value by type; `parameter` names it in the rejection when it is missing.
  template <class T>
  std::expected<std::shared_ptr<T>, Rejection> managed(std::string_view parameter) const {
    auto value = state_.get<T>();
    if (!value) return std::unexpected(unmanaged_state(name_, parameter));
    return value;
  }

 private:
  std::string name_;
  Json args_;
  ManagedState& state_;
  AppHandle& app_;
};

using CommandHandler = std::function<Reply(const CommandCall&)>;

// A large result as its JSON text, written by the command without a JSON value in between, or
// the rejection value.
using TextReply = std::expected<std::string, Rejection>;
using TextCommandHandler = std::function<TextReply(const CommandCall&)>;

struct CommandRoute {
  CommandMode mode;
  CommandHandler handler;
  TextCommandHandler text_handler;  // set for the commands that write their own text
};

// The commands the dispatcher knows, by exact name.
class CommandRoutes {
 public:
  void add(std::string name, CommandMode mode, CommandHandler handler);
  // A command that writes its result's text; its `handler` parses that text, for callers that
  // want the value.
  void add_text(std::string name, CommandMode mode, TextCommandHandler handler);
  const CommandRoute* find(std::string_view name) const;

 private:
  std::map<std::string, CommandRoute, std::less<>> routes_;
};

// A command body's result as a reply: the value, or the error's rejection.
template <class T>
Reply reply_from(CommandResult<T> result) {
  if (!result) return std::unexpected(command_error_to_invoke_error(std::move(result.error())));
  return OrderedJson(std::move(*result));
}

inline Reply reply_from(CommandResult<void> result) {
  if (!result) return std::unexpected(command_error_to_invoke_error(std::move(result.error())));
  return OrderedJson(nullptr);
}

}  // namespace vorlin::shell

// Lets a handler take its arguments in order and stop at the first that fails:
//   VORLIN_TAKE(path, call.args().text("path"));
// NOLINTBEGIN(bugprone-macro-parentheses): `name` names the variable it declares
#define VORLIN_TAKE(name, expr)                                               \
  auto name##_taken = (expr);                                                 \
  if (!name##_taken) return std::unexpected(std::move(name##_taken.error())); \
  auto name = std::move(*name##_taken)
// NOLINTEND(bugprone-macro-parentheses)
