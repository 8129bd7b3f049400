#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "project_assets/asset_reader.h"
#include "projects/project.h"
#include "shell/command_error.h"

namespace vorlin::project_assets {

inline constexpr std::string_view kProjectAssetScheme = "project-asset";

// One answer of the "project-asset" scheme, free of any toolkit type.
struct AssetResponse {
  std::uint16_t status = 200;
  std::string content_type;
  // Sent besides the content type: Cache-Control on every answer.
  std::vector<std::pair<std::string, std::string>> headers;
  // A short JSON error text, or the opened file to stream in chunks.
  std::variant<std::string, AssetFile> body;
};

// Answers one request from its path ("/" + the percent-encoded "<project id>/<asset path>"):
// decoded exactly once, the first segment names the project. Never fails: every failure is an
// answer with its status and a {"error": message} body.
AssetResponse serve_project_asset(const std::filesystem::path& registry_path,
                                  std::string_view request_path);

// The same, with the project picked by the resolver (resolve_project's rule and answers).
using ProjectResolver = std::function<shell::CommandResult<projects::Project>(
    const std::optional<std::string>& project_id)>;
AssetResponse serve_project_asset(const ProjectResolver& resolve, std::string_view request_path);

// The error answer of the scheme for a status and message.
AssetResponse asset_error_response(std::uint16_t status, std::string_view message);

// Hands a request's answer back; called exactly once, from the request's thread (or from the
// caller's thread when that thread could not be started).
using AssetResponder = std::function<void(AssetResponse)>;
// Runs the work on another thread; false when it is refused (the program is closing); throws
// std::system_error when no thread can be started.
using RequestThreadStarter = std::function<bool(std::function<void()>)>;

// The scheme handler's body: copies what the request needs, answers on another thread and
// returns at once. A request that cannot start is answered with 500 instead.
void handle_project_asset_request(ProjectResolver resolve, std::string request_path,
                                  AssetResponder respond, const RequestThreadStarter& start);

}  // namespace vorlin::project_assets
