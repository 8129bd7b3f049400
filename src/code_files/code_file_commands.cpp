/*
 * Offers two commands for viewing code: reading one project file and resolving a batch of
 * references. Each route takes the managed state and the arguments out of the call, runs the
 * function of the same name and turns its result into JSON or a rejection. Those functions resolve
 * the project to its folder and pass that on to read_code_preview or resolve_code_refs_in; they
 * need no CommandCall and can be used without a route.
 */
#include "code_files/code_file_commands.h"

#include "code_files/code_preview.h"
#include "projects/app_state.h"
#include "projects/registry.h"

namespace vorlin::code_files {
namespace {

shell::Reply rejection(shell::CommandError error) {
  return std::unexpected(shell::command_error_to_invoke_error(std::move(error)));
}

}  // namespace

shell::CommandResult<documents::FileRecord> read_code_file(
    const projects::AppState& state, const std::optional<std::string>& project_id,
    const std::string& path) {
  // An absent project_id is passed on as it is; which project it stands for is left to
  // resolve_project.
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  return read_code_preview(project->folder_path, path);
}

shell::CommandResult<CodeRefMap> resolve_code_refs(
    const projects::AppState& state, const std::optional<std::string>& project_id,
    const std::optional<std::string>& from, const std::optional<std::vector<std::string>>& refs) {
  // Only an absent list is an error. An empty one goes on and, once the project is resolved, gives
  // an empty map.
  if (!refs) {
    return std::unexpected(shell::command_error(400, "Request body must include a refs array"));
  }
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  // An absent from becomes an empty text, which has no folder segments, so relative references are
  // tried from the project root alone.
  return resolve_code_refs_in(project->folder_path, from.value_or(""), *refs);
}

void add_code_file_commands(shell::CommandRoutes& routes) {
  routes.add("read_code_file", shell::CommandMode::async,
             [](const shell::CommandCall& call) -> shell::Reply {
               VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
               VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
               VORLIN_TAKE(path, call.args().text("path"));
               auto record = read_code_file(*state, project_id, path);
               if (!record) return rejection(std::move(record.error()));
               return documents::to_json(std::move(*record));
             });
  routes.add("resolve_code_refs", shell::CommandMode::async,
             [](const shell::CommandCall& call) -> shell::Reply {
               VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
               VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
               VORLIN_TAKE(from, call.args().optional_text("from"));
               // Stays optional here, so that a missing list reaches resolve_code_refs and gets
               // its 400 message.
               VORLIN_TAKE(refs, call.args().optional_text_list("refs"));
               auto resolved = resolve_code_refs(*state, project_id, from, refs);
               if (!resolved) return rejection(std::move(resolved.error()));
               return to_json(*resolved);
             });
}

}  // namespace vorlin::code_files
