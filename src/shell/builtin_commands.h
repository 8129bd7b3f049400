#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "shell/command_routes.h"
#include "util/json.h"

namespace vorlin::shell {

// Answers a built-in command once, from any thread.
using BuiltinResponder = std::function<void(Reply)>;
using BuiltinHandler = std::function<void(const Json& args, BuiltinResponder respond)>;

// The built-in commands ("plugin:" + group + "|" + command) this program carries out. The
// permission table decides who may call them; a granted name without a handler here is answered
// as not available.
class BuiltinCommands {
 public:
  void add(std::string name, BuiltinHandler handler);
  const BuiltinHandler* find(std::string_view name) const;

 private:
  std::map<std::string, BuiltinHandler, std::less<>> handlers_;
};

// "plugin:event|listen" and "plugin:event|unlisten": the page keeps its own handlers and the
// backend pushes every event to it, so the backend only hands out subscription ids.
void add_event_builtins(BuiltinCommands& builtins);

}  // namespace vorlin::shell
