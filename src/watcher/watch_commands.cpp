#include "watcher/watch_commands.h"

namespace vorlin::watcher {

void add_watch_commands(shell::CommandRoutes& /*routes*/) {}

}  // namespace vorlin::watcher
