#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "project_assets/asset_reader.h"
#include "projects/app_state.h"
#include "shell/command_routes.h"
#include "util/json.h"

namespace vorlin::project_assets {

// A project file for the export to inline: its content type and its bytes in standard Base64.
struct AssetData {
  std::string mime;
  std::string base64;
};

// {"mime", "base64"}, in that order.
OrderedJson to_json(AssetData data);

// The bytes of an opened asset in standard Base64 with padding, encoded while reading.
shell::CommandResult<std::string> encode_asset_base64(const AssetFile& file);

// The project by id (or the first enabled one), then the asset at the path exactly as sent.
shell::CommandResult<AssetData> read_markdown_asset(const projects::AppState& state,
                                                    const std::optional<std::string>& project_id,
                                                    std::string_view path);

// read_markdown_asset.
void add_asset_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::project_assets
