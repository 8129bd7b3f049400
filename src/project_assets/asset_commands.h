#pragma once

#include "shell/command_routes.h"

namespace vorlin::project_assets {

// read_markdown_asset.
void add_asset_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::project_assets
