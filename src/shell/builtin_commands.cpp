/*
 * Maps command names to handlers and supplies the two event commands, which check their "event"
 * argument before answering.
 */
#include "shell/builtin_commands.h"

#include <atomic>
#include <cstdint>

#include "shell/command_args.h"

namespace vorlin::shell {

// Adding a name again replaces its earlier handler.
void BuiltinCommands::add(std::string name, BuiltinHandler handler) {
  handlers_.insert_or_assign(std::move(name), std::move(handler));
}

// The pointer leads into the map and survives later additions of other names.
const BuiltinHandler* BuiltinCommands::find(std::string_view name) const {
  const auto found = handlers_.find(name);
  return found == handlers_.end() ? nullptr : &found->second;
}

void add_event_builtins(BuiltinCommands& builtins) {
  // One counter serves every registry, starting at 1. Relaxed order is enough, as only the
  // uniqueness of ids matters.
  static std::atomic<std::uint64_t> next_id{1};
  builtins.add("plugin:event|listen", [](const Json& args, const BuiltinResponder& respond) {
    const CommandArgs taken("plugin:event|listen", args);
    auto event = taken.text("event");
    if (!event) return respond(std::unexpected(event.error()));
    respond(Json(next_id.fetch_add(1, std::memory_order_relaxed)));
  });
  builtins.add("plugin:event|unlisten", [](const Json& args, const BuiltinResponder& respond) {
    const CommandArgs taken("plugin:event|unlisten", args);
    auto event = taken.text("event");
    if (!event) return respond(std::unexpected(event.error()));
    respond(Json(nullptr));
  });
}

}  // namespace vorlin::shell
