#pragma once

#include "shell/command_routes.h"

namespace vorlin::doc_graph {

// get_doc_graph.
void add_doc_graph_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::doc_graph
