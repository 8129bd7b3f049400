#include "doc_graph/doc_graph_commands.h"

namespace vorlin::doc_graph {

void add_doc_graph_commands(shell::CommandRoutes& /*routes*/) {}

}  // namespace vorlin::doc_graph
