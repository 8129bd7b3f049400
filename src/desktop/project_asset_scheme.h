#pragma once

#include <webkit2/webkit2.h>

#include <optional>

#include "project_assets/asset_service.h"

namespace vorlin::desktop {

// The "project-asset" scheme; the service slot must outlive the web context.
void register_project_asset_scheme(WebKitWebContext* context,
                                   std::optional<project_assets::AssetService>& service);

}  // namespace vorlin::desktop
