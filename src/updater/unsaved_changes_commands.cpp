#include "updater/unsaved_changes_commands.h"

#include "updater/update_state.h"

namespace vorlin::shell {

void add_shell_commands(CommandRoutes& routes) {
  routes.add("set_unsaved_changes", CommandMode::sync, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(unsaved, call.args().boolean("unsaved"));
    VORLIN_TAKE(updates, call.managed<updater::UpdateState>("updates"));
    updates->unsaved_changes.exchange(unsaved, std::memory_order_seq_cst);
    return Json(nullptr);
  });
}

}  // namespace vorlin::shell
