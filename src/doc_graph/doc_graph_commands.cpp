/*
 * Answers the get_doc_graph command: the project id is resolved to a folder and its excluded
 * folders, the graph is built from the documents anew on each call, and the reply is its JSON
 * text.
 */
#include "doc_graph/doc_graph_commands.h"

#include "projects/app_state.h"
#include "projects/registry.h"

namespace vorlin::doc_graph {

shell::CommandResult<DocGraph> get_doc_graph(const projects::AppState& state,
                                             const std::optional<std::string>& project_id) {
  auto project = projects::resolve_project(state.registry_path, project_id);
  // The one error this function returns; documents that cannot be read do not make it fail.
  if (!project) return std::unexpected(std::move(project.error()));
  return build_doc_graph(project->folder_path, project->excluded_markdown_folders);
}

void add_doc_graph_commands(shell::CommandRoutes& routes) {
  routes.add_text(
      "get_doc_graph", shell::CommandMode::async,
      [](const shell::CommandCall& call) -> shell::TextReply {
        VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
        VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
        auto graph = get_doc_graph(*state, project_id);
        if (!graph) {
          return std::unexpected(shell::command_error_to_invoke_error(std::move(graph.error())));
        }
        // Already JSON text, so no JSON value is built for a large graph.
        return to_json_text(*graph);
      });
}

}  // namespace vorlin::doc_graph
