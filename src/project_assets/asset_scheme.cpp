#include "project_assets/asset_scheme.h"

#include <exception>
#include <memory>
#include <optional>

#include "projects/registry.h"
#include "util/json.h"
#include "util/percent.h"
#include "util/utf8.h"

namespace vorlin::project_assets {
namespace {

struct AssetRequest {
  std::optional<std::string> project_id;
  std::string asset_path;
};

AssetRequest parse_request_path(std::string_view request_path) {
  while (!request_path.empty() && request_path.front() == '/') request_path.remove_prefix(1);
  // Leniently: a stray "%" in a name must not turn the request into an error of its own.
  std::string decoded = util::lossy_utf8(util::percent_decode_lenient(request_path));
  const std::size_t slash = decoded.find('/');
  if (slash == std::string::npos) return {std::nullopt, std::move(decoded)};
  return {decoded.substr(0, slash), decoded.substr(slash + 1)};
}

AssetResponse with_cache_control(AssetResponse response) {
  // The page must see a changed image the next time it renders the document.
  response.headers.emplace_back("Cache-Control", "no-cache");
  return response;
}

}  // namespace

AssetResponse asset_error_response(std::uint16_t status, std::string_view message) {
  OrderedJson body = OrderedJson::object();
  body["error"] = message;
  return with_cache_control(
      AssetResponse{status,
                    "application/json",
                    {},
                    body.dump(-1, ' ', false, OrderedJson::error_handler_t::replace)});
}

AssetResponse serve_project_asset(const std::filesystem::path& registry_path,
                                  std::string_view request_path) {
  return serve_project_asset(
      [&](const std::optional<std::string>& id) {
        return projects::resolve_project(registry_path, id);
      },
      request_path);
}

AssetResponse serve_project_asset(const ProjectResolver& resolve, std::string_view request_path) {
  try {
    const AssetRequest request = parse_request_path(request_path);
    auto project = resolve(request.project_id);
    if (!project) return asset_error_response(project.error().status, project.error().message);
    auto file = read_asset(project->folder_path, request.asset_path);
    if (!file) return asset_error_response(file.error().status, file.error().message);
    std::string content_type(file->mime);
    return with_cache_control(AssetResponse{200, std::move(content_type), {}, std::move(*file)});
  } catch (const std::exception& failure) {
    return asset_error_response(500, failure.what());
  }
}

void handle_project_asset_request(ProjectResolver resolve, std::string request_path,
                                  AssetResponder respond, const RequestThreadStarter& start) {
  auto responder = std::make_shared<AssetResponder>(std::move(respond));
  try {
    const bool started =
        start([resolve = std::move(resolve), request_path = std::move(request_path), responder] {
          AssetResponse response = serve_project_asset(resolve, request_path);
          try {
            (*responder)(std::move(response));
          } catch (...) {  // NOLINT(bugprone-empty-catch): nothing is left to do
            // A worker thread must not end the program; the desktop answers a dropped request.
          }
        });
    if (!started) (*responder)(asset_error_response(500, "The program is closing"));
  } catch (const std::exception&) {
    // Out of threads (std::system_error) or memory: this one request fails, the program goes on.
    (*responder)(asset_error_response(500, "failed to spawn thread"));
  }
}

}  // namespace vorlin::project_assets
