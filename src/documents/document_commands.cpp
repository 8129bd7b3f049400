#include "documents/document_commands.h"

namespace vorlin::documents {

void add_document_commands(shell::CommandRoutes& /*routes*/) {}

}  // namespace vorlin::documents
