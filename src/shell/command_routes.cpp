/*
 * Keeps the table from command name to handler; adding a name again replaces its earlier route,
 * and an unknown name is found as null.
 */
#include "shell/command_routes.h"

namespace vorlin::shell {

void CommandRoutes::add(std::string name, CommandMode mode, CommandHandler handler) {
  routes_.insert_or_assign(std::move(name), CommandRoute{mode, std::move(handler), {}});
}

void CommandRoutes::add_text(std::string name, CommandMode mode, TextCommandHandler handler) {
  // The lambda captures a copy because the original handler is moved into the route's
  // `text_handler` below.
  auto parsed = [handler](const CommandCall& call) -> Reply {
    auto text = handler(call);
    if (!text) return std::unexpected(std::move(text.error()));
    return OrderedJson::parse(*text);
  };
  routes_.insert_or_assign(std::move(name),
                           CommandRoute{mode, std::move(parsed), std::move(handler)});
}

const CommandRoute* CommandRoutes::find(std::string_view name) const {
  const auto found = routes_.find(name);
  return found == routes_.end() ? nullptr : &found->second;
}

}  // namespace vorlin::shell
