/*
 * Registers the command that stores whether there are unsaved changes in the shared UpdateState.
 * The update flow reads that flag from its own thread, hence the atomic exchange.
 */
#include "updater/unsaved_changes_commands.h"

#include "updater/update_state.h"

namespace vorlin::updater {

void add_unsaved_changes_commands(shell::CommandRoutes& routes) {
  routes.add("set_unsaved_changes", shell::CommandMode::sync,
             [](const shell::CommandCall& call) -> shell::Reply {
               VORLIN_TAKE(unsaved, call.args().boolean("unsaved"));
               VORLIN_TAKE(updates, call.managed<UpdateState>("updates"));
               updates->unsaved_changes.exchange(unsaved, std::memory_order_seq_cst);
               return Json(nullptr);
             });
}

}  // namespace vorlin::updater
