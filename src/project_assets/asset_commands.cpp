#include "project_assets/asset_commands.h"

namespace vorlin::project_assets {

void add_asset_commands(shell::CommandRoutes& /*routes*/) {}

}  // namespace vorlin::project_assets
