/*
 * Runs each request on the service's pool; the resolver captures the service, which must therefore
 * outlive the queued work.
 */
#include "project_assets/asset_service.h"

namespace vorlin::project_assets {

void AssetService::handle(std::string request_path, AssetResponder respond) {
  handle_project_asset_request(
      [this](const std::optional<std::string>& id) { return registry_.resolve(id); },
      std::move(request_path), std::move(respond),
      [this](std::function<void()> work) { return pool_.submit(std::move(work)); });
}

}  // namespace vorlin::project_assets
