#pragma once

#include <optional>
#include <string>

#include "doc_graph/doc_graph.h"
#include "projects/app_state.h"
#include "shell/command_error.h"
#include "shell/command_routes.h"

namespace vorlin::doc_graph {

// get_doc_graph's body: the graph of the project the id picks.
shell::CommandResult<DocGraph> get_doc_graph(const projects::AppState& state,
                                             const std::optional<std::string>& project_id);

// get_doc_graph.
void add_doc_graph_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::doc_graph
